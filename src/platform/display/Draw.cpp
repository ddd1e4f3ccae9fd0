/*
 * Draws a flat coloured box with a small caption for a display object, and holds the scale, font
 * and path helpers this needs. The caption texture lives in the caller's labelCache: it is
 * rendered when the cache is empty and reused afterwards, either ahead of time through
 * preparePlaceholder or on the first draw. Once it is cached, a changed label alters the box
 * colour but not the caption, unless the caller clears the cache.
 */
#include "platform/display/Draw.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/display/BoxDraw.h"
#include "platform/display/Display.h"

#ifndef ORV_FONT_DIR
#define ORV_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace platform {

double drawPixelScale(const RenderContext& ctx) {
    // The display's scale takes precedence over the renderer's. The result stays above zero
    // because drawPlaceholder divides by it.
    const double s = ctx.display ? ctx.display->contentScale() : ctx.renderer.contentScale();
    return s > 0 ? s : 1;
}

std::string defaultFontFile() { return std::string(ORV_FONT_DIR) + "/DejaVuSans.ttf"; }

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    // Both separators count, so "a/b\c.png" gives "c.png"; a path ending in a separator gives an
    // empty string.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {
// A steady, mid-dark colour per label, so that neighbouring placeholders differ.
Color labelColour(const std::string& label) {
    const std::size_t h = std::hash<std::string>{}(label);
    const double hue = static_cast<double>(h % 360);
    // Hue to RGB with chroma c, the second-largest channel xx and a floor m. Hue 90 gives xx =
    // 0.225 and case 1, so the colour is (0.425, 0.65, 0.2).
    const double c = 0.45, xx = c * (1 - std::abs(std::fmod(hue / 60.0, 2) - 1)), m = 0.2;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60)) {
        case 0: r = c; g = xx; break;
        case 1: r = xx; g = c; break;
        case 2: g = c; b = xx; break;
        case 3: g = xx; b = c; break;
        case 4: r = xx; b = c; break;
        default: r = c; b = xx; break;
    }
    return {float(r + m), float(g + m), float(b + m), 1};
}
}  // namespace

void preparePlaceholder(RenderContext& ctx, double w, double h, const std::string& label, TexturePtr& labelCache) {
    if (labelCache || w <= 0 || h <= 0) return;
    const double scale = drawPixelScale(ctx);
    // A small caption: the values drawn on a placeholder stay readable.
    const int px = std::max(6, static_cast<int>(std::min(9.0, h / 4) * scale));
    labelCache = ctx.renderer.renderText(label, defaultFontFile(), px, static_cast<int>(w * scale), "left");
}

void drawPlaceholder(RenderContext& ctx, const DisplayObject& object, const Matrix& world, double w, double h,
                     double alpha, const std::string& label, TexturePtr& labelCache) {
    if (w <= 0 || h <= 0) return;
    Color box = labelColour(label);
    box.a = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    ctx.renderer.drawQuad(nullptr, object.boxQuad(world, w, h, box), object.blendMode, nullptr, ctx.mask);
    const double scale = drawPixelScale(ctx);
    preparePlaceholder(ctx, w, h, label, labelCache);
    if (!labelCache || labelCache->width() <= 0 || labelCache->height() <= 0) return;
    // The caption in points, shrunk to fit a quarter of the box's height, in its top-left corner.
    double lw = labelCache->width() / scale, lh = labelCache->height() / scale;
    // The leading 1.0 means the caption is only ever shrunk. A width of 2 or less makes fit zero
    // or negative, which the size test below turns into a box without caption.
    const double fit = std::min({1.0, (w - 2) / lw, std::max(h / 4, 6.0) / lh});
    lw *= fit;
    lh *= fit;
    if (lw <= 0 || lh <= 0 || lw > w || lh > h) return;
    // Insets of at most 2 points from the left and 1 from the top, as fractions of the box; a
    // tight fit halves the spare room instead.
    const double s0 = std::min(2.0, (w - lw) / 2) / w, t0 = std::min(1.0, (h - lh) / 2) / h;
    const Color caption{1, 1, 1, static_cast<float>(box.a * 0.7)};
    ctx.renderer.drawQuad(labelCache, object.boxQuad(world, w, h, caption, {0, 0, 1, 1}, {s0, t0, s0 + lw / w, t0 + lh / h}),
                          object.blendMode, nullptr, ctx.mask);
}

bool drawSheetFrame(RenderContext& ctx, const DisplayObject& object, const Matrix& world, double w, double h,
                    double alpha, ImageSheet& sheet, int index) {
    return drawSheetFrameOf(ctx, object, world, w, h, alpha, sheet, index);
}

}  // namespace platform
