#pragma once
// Image files through SDL2_image, without GL.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ImageData {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

// A PNG or JPEG as RGBA, top row first; premultiplied when `premultiply`. Nothing when the file is
// missing or unreadable.
std::optional<ImageData> loadImage(const std::string& path, bool premultiply = true);

// Multiplies the colour channels by alpha in place.
void premultiplyAlpha(std::vector<std::uint8_t>& rgba);

}  // namespace platform
