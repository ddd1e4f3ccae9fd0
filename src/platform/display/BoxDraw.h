#pragma once
// The steps of the draw walk that run for every box drawn, inline for the classes that draw most
// (internal to the display layer).
#include <array>
#include <bit>
#include <cstdint>

#include "platform/display/DisplayObject.h"
#include "platform/display/ImageSheet.h"

namespace platform {

// path.isZero() without a branch per corner: every offset is +0 or -0.
inline bool zeroPath(const QuadPath& p) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(p.x1) | std::bit_cast<std::uint64_t>(p.y1) |
                               std::bit_cast<std::uint64_t>(p.x2) | std::bit_cast<std::uint64_t>(p.y2) |
                               std::bit_cast<std::uint64_t>(p.x3) | std::bit_cast<std::uint64_t>(p.y3) |
                               std::bit_cast<std::uint64_t>(p.x4) | std::bit_cast<std::uint64_t>(p.y4);
    return (bits << 1) == 0;
}

// DisplayObject::drawBox: undistorted boxes go to the renderer as rectangles.
[[gnu::always_inline]] inline void drawBoxOf(const DisplayObject& o, RenderContext& ctx, const TexturePtr& tex,
                                             const Matrix& world, double w, double h, const Color& color,
                                             const std::array<float, 4>& uv, const std::array<double, 4>& part) {
    if (!zeroPath(o.path)) {
        ctx.renderer.drawQuad(tex, o.boxQuad(world, w, h, color, uv, part), o.blendMode, o.drawFilter(), ctx.mask);
        return;
    }
    const double xMin = -o.anchorX * w, yMin = -o.anchorY * h;  // sizedBox(w, h)
    ctx.renderer.drawRect(tex, DisplayObject::affineOf(world), xMin + part[0] * w, yMin + part[1] * h,
                          xMin + part[2] * w, yMin + part[3] * h, uv, color, o.blendMode, o.drawFilter(), ctx.mask);
}

// drawSheetFrame (Draw.h).
[[gnu::always_inline]] inline bool drawSheetFrameOf(RenderContext& ctx, const DisplayObject& object,
                                                    const Matrix& world, double w, double h, double alpha,
                                                    ImageSheet& sheet, int index) {
    const SheetFrame* f = sheet.frame(index);
    if (!f) return true;
    const TexturePtr& tex = sheet.texture(ctx.renderer, ctx.display);
    if (!tex) return false;
    const double fw = f->fullWidth(), fh = f->fullHeight();
    if (fw <= 0 || fh <= 0) return true;
    std::array<double, 4> part{0, 0, 1, 1};
    if (f->trimmed()) {
        const double sx = f->sourceX.value_or(0), sy = f->sourceY.value_or(0);
        part = {sx / fw, sy / fh, (sx + f->width) / fw, (sy + f->height) / fh};
    }
    drawBoxOf(object, ctx, tex, world, w, h, object.drawColor(alpha), sheet.frameUv(index, *tex), part);
    return true;
}

}  // namespace platform
