/*
 * Draws a picture that comes either from its own file or from a frame of a shared sheet; a set
 * sheet_ decides which. For a file, prepareSelf loads the texture once per renderer and drawSelf
 * calls it again before drawing, so a draw does not depend on an earlier prepare. When there is no
 * texture, both paths fall back to a placeholder whose label is kept in label_.
 */
#include "platform/display/Image.h"

#include <stdexcept>

#include "platform/display/BoxDraw.h"
#include "platform/display/Display.h"
#include "platform/display/Draw.h"

namespace platform {

std::shared_ptr<Image> Image::create(const std::string& path, double width, double height) {
    return makeDisplayObject<Image>(path, width, height);
}

std::shared_ptr<Image> Image::create(ImageSheetPtr sheet, int frameIndex) {
    if (!sheet || !sheet->frame(frameIndex)) throw std::out_of_range("Image: the sheet has no frame " + std::to_string(frameIndex));
    // Frame sizes come from the sheet, so the index has to be checked before `f` is read.
    const SheetFrame* f = sheet->frame(frameIndex);
    return makeDisplayObject<Image>(std::move(sheet), frameIndex, f->fullWidth(), f->fullHeight());
}

std::shared_ptr<Image> Image::create(ImageSheetPtr sheet, int frameIndex, double width, double height) {
    if (!sheet || !sheet->frame(frameIndex)) throw std::out_of_range("Image: the sheet has no frame " + std::to_string(frameIndex));
    return makeDisplayObject<Image>(std::move(sheet), frameIndex, width, height);
}

Image::Image(std::string path, double width, double height) : path_(std::move(path)), width_(width), height_(height) {}

Image::Image(ImageSheetPtr sheet, int frameIndex, double width, double height)
    : sheet_(std::move(sheet)), frame_(frameIndex), width_(width), height_(height) {}

void Image::prefetch() const {
    if (path_.empty() || !Display::exists()) return;
    const auto& display = Display::current();
    // Resolves the path just as prepareSelf does with a display, so both name the same file.
    if (display.renderer()) display.renderer()->prefetchTexture(display.resolveImagePath(path_));
}

void Image::prepareSelf(RenderContext& ctx) {
    if (sheet_) {
        if (!label_ && !sheet_->texture(ctx.renderer, ctx.display))
            preparePlaceholder(ctx, width_, height_, fileNameOf(sheet_->path()), label_);
        return;
    }
    if (!path_.empty() && loadedBy_ != &ctx.renderer) {
        // Set before the load and kept even if it fails, so a missing file is not tried again on
        // each draw.
        loadedBy_ = &ctx.renderer;
        texture_ = ctx.renderer.loadTexture(ctx.display ? ctx.display->resolveImagePath(path_) : path_);
        placeholder_ = !texture_;
        // The old label was made for the previous load; a new one follows below if the texture is
        // missing.
        label_.reset();
    }
    if (!texture_ && !label_ && !path_.empty()) preparePlaceholder(ctx, width_, height_, fileNameOf(path_), label_);
}

void Image::drawSelf(RenderContext& ctx, const Matrix& world, double a) {
    if (sheet_) {
        if (!drawSheetFrameOf(ctx, *this, world, width_, height_, a, *sheet_, frame_)) {
            placeholder_ = true;
            // Only the alpha of the draw colour reaches the placeholder, not its tint.
            drawPlaceholder(ctx, *this, world, width_, height_, drawColor(a).a, fileNameOf(sheet_->path()), label_);
        }
        return;
    }
    prepareSelf(ctx);
    if (texture_) {
        drawBoxOf(*this, ctx, texture_, world, width_, height_, drawColor(a), {0, 0, 1, 1}, {0, 0, 1, 1});
    } else if (!path_.empty()) {
        drawPlaceholder(ctx, *this, world, width_, height_, drawColor(a).a, fileNameOf(path_), label_);
    }
}

void Image::onRemove() {
    label_.reset();
    texture_.reset();
    // Forgetting the renderer makes a later prepareSelf load the file again, instead of taking the
    // null texture for a missing file.
    loadedBy_ = nullptr;
}

}  // namespace platform
