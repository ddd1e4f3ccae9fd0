/*
 * Decodes image files into tightly packed RGBA bytes and writes such bytes out as PNG, using SDL
 * surfaces in between. Both directions first run the one-time decoder setup. Saving doesn't undo
 * premultiplication, so pixels loaded with it would be written still premultiplied.
 */
#include "platform/render/Images.h"

#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

void initImageLoaders() {
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        done = true;
    }
}

}  // namespace

void premultiplyAlpha(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to nearest: 150 at alpha 100 gives 15127 / 255 = 59, where truncation
        // would give 58.
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}

std::optional<ImageData> loadImage(const std::string& path, bool premultiply) {
    initImageLoaders();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    // RGBA32 means bytes in R, G, B, A order on either endianness, as premultiplyAlpha expects.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    ImageData img;
    img.width = s->w;
    img.height = s->h;
    img.rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    // Copied row by row because pitch may exceed width * 4, and the padding must not reach the
    // result.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(img.rgba.data() + static_cast<std::size_t>(y) * s->w * 4,
                    static_cast<const Uint8*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    if (premultiply) premultiplyAlpha(img.rgba);
    return img;
}

bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    initImageLoaders();
    // The surface borrows the caller's pixels without copying, so freeing it leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // Written beside the target and renamed over it: a reader sees the old file or the new one,
    // never a part (two processes may write the same screenshot).
    static std::atomic<unsigned> serial{0};
    // The process id separates processes, the counter separates calls within one.
    const std::string part = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    bool ok = IMG_SavePNG(s, part.c_str()) == 0;
    SDL_FreeSurface(s);
    std::error_code ec;
    if (ok) std::filesystem::rename(part, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace platform
