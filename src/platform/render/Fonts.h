#pragma once
// Text layout and rasterisation with SDL2_ttf, without GL: the display tree measures texts with
// no renderer, and the renderer uploads what rasterizeText gives. Fonts are opened once per
// (file, pixel size) and kept for the life of the program.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct TextSize {
    int w = 0, h = 0;  // pixels
    bool operator==(const TextSize&) const = default;
};

enum class TextAlign { Left, Center, Right };
// "left", "center", "right"; anything else is Left.
TextAlign textAlignFromName(const std::string& name);

// The size of the rasterised text. wrapWidth <= 0: lines break at '\n' only. Text that takes
// several lines with wrapWidth > 0 is wrapWidth wide (its lines aligned inside); a single line
// keeps its own width. An empty text has width 0 and the height of one line. A font that cannot be
// opened throws std::runtime_error.
TextSize measureText(const std::string& utf8, const std::string& fontFile, int pixelSize, int wrapWidth = 0);

struct TextBitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // premultiplied white: every channel holds the coverage
};
// Empty bitmap (0 x 0) for an empty text. Throws like measureText.
TextBitmap rasterizeText(const std::string& utf8, const std::string& fontFile, int pixelSize, int wrapWidth = 0,
                         TextAlign align = TextAlign::Left);

}  // namespace platform
