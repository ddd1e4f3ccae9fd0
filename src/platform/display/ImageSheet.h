#pragma once
// An image sheet: one picture holding many frames, each a rectangle in points. Frames count from 1.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/Renderer.h"

namespace platform {

class Display;

struct SheetFrame {
    double x = 0, y = 0, width = 0, height = 0;  // the frame's rectangle on the sheet
    // A trimmed frame: its place (sourceX, sourceY) inside its untrimmed size.
    std::optional<double> sourceX{}, sourceY{}, sourceWidth{}, sourceHeight{};
    std::string name{};

    bool trimmed() const { return sourceWidth.has_value() && sourceHeight.has_value(); }
    double fullWidth() const { return sourceWidth.value_or(width); }
    double fullHeight() const { return sourceHeight.value_or(height); }
};

struct SheetOptions {
    std::vector<SheetFrame> frames{};
    // The sheet's size in points; without it the picture's size in pixels over its scale (2 for
    // an "@2x" picture) counts.
    std::optional<double> sheetContentWidth{}, sheetContentHeight{};
};

class ImageSheet {
public:
    static std::shared_ptr<ImageSheet> create(std::string path, SheetOptions options);
    // From a record {frames: [{x, y, width, height, sourceX?, sourceY?, sourceWidth?, sourceHeight?,
    // name?}], sheetContentWidth?, sheetContentHeight?}. Throws std::invalid_argument on a record
    // of another shape.
    static std::shared_ptr<ImageSheet> fromJson(std::string path, const nlohmann::json& sheet);

    ImageSheet(std::string path, SheetOptions options);

    const std::string& path() const { return path_; }
    int frameCount() const { return static_cast<int>(options_.frames.size()); }
    const SheetFrame* frame(int index) const;  // from 1; null when out of range
    std::optional<int> frameIndex(const std::string& frameName) const;
    const SheetOptions& options() const { return options_; }

    // The picture, loaded through the renderer on first use (the "@2x" choice applies). Null when
    // the file is missing.
    const TexturePtr& texture(Renderer& renderer, const Display* display) {
        return loadedBy_ == &renderer ? texture_ : load(renderer, display);
    }
    // Texture coordinates of a frame: u0, v0, u1, v1.
    std::array<float, 4> frameUv(int index, const Texture& texture) const {
        if (&texture == texture_.get() && index >= 1 && static_cast<std::size_t>(index) <= uvs_.size())
            return uvs_[static_cast<std::size_t>(index - 1)];
        return computeUv(index, texture);
    }

private:
    const TexturePtr& load(Renderer& renderer, const Display* display);
    std::array<float, 4> computeUv(int index, const Texture& texture) const;

    std::string path_;
    SheetOptions options_;
    TexturePtr texture_;
    Renderer* loadedBy_ = nullptr;
    bool missing_ = false;
    double pixelsPerPoint_ = 1;
    std::vector<std::array<float, 4>> uvs_;  // frameUv of every frame in texture_
};
using ImageSheetPtr = std::shared_ptr<ImageSheet>;

}  // namespace platform
