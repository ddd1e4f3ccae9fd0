/*
 * Turns a string into a cached texture and draws it as part of a box. Two caches work side by
 * side: the measured size, taken in unscaled units and dropped by setters that can change it, and
 * the texture, rendered at the current pixel scale and replaced when its key or the renderer
 * differs. Size queries fill the first on demand. Drawing fills the second, divides the texture's
 * size by the scale and places it in the box.
 */
#include "platform/display/Text.h"

#include <cmath>
#include <filesystem>

#include "platform/display/Draw.h"
#include "platform/render/Fonts.h"

#ifndef ORV_FONT_DIR
#define ORV_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace platform {

std::shared_ptr<Text> Text::create(TextOptions options) { return makeDisplayObject<Text>(std::move(options)); }

Text::Text(TextOptions options) : options_(std::move(options)) {}

void Text::setText(std::string text) {
    if (text == options_.text) return;
    options_.text = std::move(text);
    measured_ = false;
    invalidateContent();
}

void Text::setFont(std::string font) {
    if (font == options_.font) return;
    options_.font = std::move(font);
    measured_ = false;
    invalidateContent();
}

void Text::setFontSize(double size) {
    if (size == options_.fontSize) return;
    options_.fontSize = size;
    measured_ = false;
    invalidateContent();
}

// The measured size stays valid, as the alignment is no input to measuring; it is part of the
// texture key, so the next draw renders anew.
void Text::setAlign(std::string align) {
    options_.align = std::move(align);
    invalidateContent();
}

std::string Text::fontPath() const {
    if (options_.font.empty()) return defaultFontFile();
    // A bare name that exists relative to the working directory wins over the font directory.
    if (options_.font.find('/') == std::string::npos && !std::filesystem::exists(options_.font))
        return std::string(ORV_FONT_DIR) + "/" + options_.font;
    return options_.font;
}

void Text::measure() const {
    if (measured_) return;
    // Set before the attempt, so a font that fails is not opened again at each size query; the
    // size stays zero until a setter clears the flag.
    measured_ = true;
    measuredWidth_ = measuredHeight_ = 0;
    const int px = static_cast<int>(std::lround(options_.fontSize));
    if (px <= 0) return;
    try {
        const TextSize s = measureText(options_.text, fontPath(), px, static_cast<int>(std::lround(options_.width)));
        measuredWidth_ = s.w;
        measuredHeight_ = s.h;
    } catch (const std::exception&) {
        // A font that cannot be opened measures as nothing and draws nothing.
    }
}

double Text::measuredWidth() const { measure(); return measuredWidth_; }
double Text::measuredHeight() const { measure(); return measuredHeight_; }
double Text::width() const { return options_.width > 0 ? options_.width : measuredWidth(); }
double Text::height() const { return options_.height > 0 ? options_.height : measuredHeight(); }

void Text::prepareSelf(RenderContext& ctx) {
    if (options_.text.empty() || options_.fontSize <= 0) return;
    const double scale = drawPixelScale(ctx);
    const int px = static_cast<int>(std::lround(options_.fontSize * scale));
    const int wrap = options_.width > 0 ? static_cast<int>(std::lround(options_.width * scale)) : 0;
    // Holds what the pixels depend on, so a new scale alone also renders again. The text comes
    // last because it may contain the separator itself.
    const std::string key = fontPath() + '\n' + std::to_string(px) + '\n' + std::to_string(wrap) + '\n' + options_.align +
                            '\n' + options_.text;
    if (renderedBy_ != &ctx.renderer || key != renderedKey_) {
        renderedBy_ = &ctx.renderer;
        // Stored before rendering: after a failure the texture stays null and the same key is not
        // tried again each frame.
        renderedKey_ = key;
        texture_.reset();
        try {
            texture_ = ctx.renderer.renderText(options_.text, fontPath(), px, wrap, options_.align);
        } catch (const std::exception&) {
        }
    }
}

void Text::drawSelf(RenderContext& ctx, const Matrix& world, double a) {
    if (options_.text.empty() || options_.fontSize <= 0) return;
    prepareSelf(ctx);
    const double scale = drawPixelScale(ctx);
    if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return;
    const double w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    // The rasterised text at its own size, placed in the box by the alignment, from the top, or
    // centred vertically in a box of a given height.
    const double tw = texture_->width() / scale, th = texture_->height() / scale;
    double left = 0;
    if (options_.align == "center") left = (w - tw) / 2;
    else if (options_.align == "right") left = w - tw;
    const double top = options_.height > 0 ? (h - th) / 2 : 0;
    // The text's rectangle as fractions of the box: a 50 wide text centred in 200 has left 75 and
    // spans 0.375 to 0.625. Text wider than the box gives values outside 0 to 1.
    const std::array<double, 4> part{left / w, top / h, (left + tw) / w, (top + th) / h};
    drawBox(ctx, texture_, world, w, h, drawColor(a), {0, 0, 1, 1}, part);
}

void Text::onRemove() {
    texture_.reset();
    // Makes the next prepareSelf render again although the key is unchanged.
    renderedBy_ = nullptr;
}

}  // namespace platform
