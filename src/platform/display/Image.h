#pragma once
// A picture of a given size: a file (loaded at draw time through the renderer) or a frame of an
// image sheet. A missing file draws a placeholder: its file name on a coloured box of the size.
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/ImageSheet.h"

namespace platform {

class Image : public DisplayObject {
public:
    static std::shared_ptr<Image> create(const std::string& path, double width, double height);
    // A sheet frame (from 1) at its own size (its untrimmed size for a trimmed frame), or scaled to
    // the given size. An index the sheet lacks throws std::out_of_range.
    static std::shared_ptr<Image> create(ImageSheetPtr sheet, int frameIndex);
    static std::shared_ptr<Image> create(ImageSheetPtr sheet, int frameIndex, double width, double height);

    Image(std::string path, double width, double height);
    Image(ImageSheetPtr sheet, int frameIndex, double width, double height);

    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override { setDrawn(width_, w); }
    void setHeight(double h) override { setDrawn(height_, h); }

    const std::string& filePath() const { return path_; }
    const ImageSheetPtr& sheet() const { return sheet_; }
    int frameIndex() const { return frame_; }
    // True once a draw found the file missing.
    bool isPlaceholder() const { return placeholder_; }
    // Has the current display's renderer decode the picture ahead of its first draw
    // (Renderer::prefetchTexture); nothing for a sheet frame or without a renderer.
    void prefetch() const;

    Bounds boundsInNode() const override { return sizedBox(width_, height_); }
    const char* typeName() const override { return "Image"; }

protected:
    void drawSelf(RenderContext& ctx, const Matrix& world, double alpha) override;
    void prepareSelf(RenderContext& ctx) override;
    void onRemove() override;

private:
    std::string path_;
    ImageSheetPtr sheet_;
    int frame_ = 0;
    double width_, height_;
    TexturePtr texture_;
    TexturePtr label_;
    Renderer* loadedBy_ = nullptr;
    bool placeholder_ = false;
};

}  // namespace platform
