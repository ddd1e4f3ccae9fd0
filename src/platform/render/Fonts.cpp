/*
 * Turns UTF-8 strings into pixel sizes or premultiplied coverage bitmaps. Both public text
 * functions first get a font from a process-wide cache, then lay the text out with SDL_ttf;
 * measuring stops at the surface's dimensions, while rasterising goes on to copy its alpha.
 * SDL_ttf starts on the first font request, and failures surface as exceptions.
 */
#include "platform/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace platform {
namespace {

struct FontCache {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    ~FontCache() {
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
    }
};

FontCache& cache() {
    static FontCache c;
    return c;
}

// The returned font belongs to the cache, so callers must not close it. A failed open stores
// nothing, so the next request tries the file again.
TTF_Font* openFont(const std::string& file, int pixelSize) {
    if (pixelSize <= 0) throw std::invalid_argument("font size must be positive: " + std::to_string(pixelSize));
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init failed: ") + TTF_GetError());
    auto key = std::make_pair(file, pixelSize);
    auto& fonts = cache().fonts;
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) throw std::runtime_error("cannot open font " + file + ": " + TTF_GetError());
    fonts.emplace(key, font);
    return font;
}

int wrappedAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_LEFT;
    }
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Every layout goes through the wrapped renderer (wrap length 0 breaks at '\n' only), so that
// measuring and drawing agree.
SurfacePtr render(TTF_Font* font, const std::string& utf8, int wrapWidth, TextAlign align) {
    // Alignment is state of the shared cached font, so it is set before each rendering; otherwise
    // the previous caller's choice would carry over.
    TTF_SetFontWrappedAlign(font, wrappedAlign(align));
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    if (!s) throw std::runtime_error(std::string("text rendering failed: ") + TTF_GetError());
    return SurfacePtr(s);
}

}  // namespace

TextAlign textAlignFromName(const std::string& name) {
    if (name == "center") return TextAlign::Center;
    if (name == "right") return TextAlign::Right;
    return TextAlign::Left;
}

TextSize measureText(const std::string& utf8, const std::string& fontFile, int pixelSize, int wrapWidth) {
    TTF_Font* font = openFont(fontFile, pixelSize);
    // Handled apart because SDL_ttf refuses to render text of zero width.
    if (utf8.empty()) return {0, TTF_FontHeight(font)};
    if (wrapWidth <= 0 && utf8.find('\n') == std::string::npos) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0)
            throw std::runtime_error(std::string("text measuring failed: ") + TTF_GetError());
        return {w, h};
    }
    // Alignment only shifts lines inside the surface, so Left gives the same size as the others.
    SurfacePtr s = render(font, utf8, wrapWidth, TextAlign::Left);
    return {s->w, s->h};
}

TextBitmap rasterizeText(const std::string& utf8, const std::string& fontFile, int pixelSize, int wrapWidth,
                         TextAlign align) {
    // Opened before the empty check, so a bad font or size throws even for an empty text.
    TTF_Font* font = openFont(fontFile, pixelSize);
    TextBitmap out;
    if (utf8.empty()) return out;
    SurfacePtr s = render(font, utf8, wrapWidth, align);
    SurfacePtr argb(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) throw std::runtime_error(std::string("text conversion failed: ") + SDL_GetError());
    out.width = argb->w;
    out.height = argb->h;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    SDL_LockSurface(argb.get());
    for (int y = 0; y < out.height; ++y) {
        // Rows are stepped by pitch, in bytes, since a surface may pad them beyond width * 4; the
        // output is packed tightly.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4;
        for (int x = 0; x < out.width; ++x) {
            // The text is drawn in white, so its coverage is the alpha, the top byte of a packed
            // ARGB8888 value. Premultiplied white equals alpha in every channel: 0x80FFFFFF
            // becomes 128, 128, 128, 128.
            auto a = static_cast<std::uint8_t>(row[x] >> 24);
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = dst[x * 4 + 3] = a;
        }
    }
    SDL_UnlockSurface(argb.get());
    return out;
}

}  // namespace platform
