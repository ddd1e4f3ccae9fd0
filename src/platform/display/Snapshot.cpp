/*
 * Renders a private group into a texture and draws that texture as a box. drawSelf calls refresh
 * first, which redraws everything when dirty_ is set, adds just the canvas when canvasDirty_ is
 * set, and otherwise leaves the texture alone.
 */
#include "platform/display/Snapshot.h"

#include <cmath>

#include "platform/display/Draw.h"

namespace platform {

std::shared_ptr<Snapshot> Snapshot::create(double width, double height) {
    return makeDisplayObject<Snapshot>(width, height);
}

Snapshot::Snapshot(double width, double height)
    : width_(width), height_(height), group_(std::make_shared<Group>()), canvas_(std::make_shared<Group>()) {
    group_->owner_ = this;
    canvas_->owner_ = this;
}

Snapshot::~Snapshot() {
    // The groups are shared and may outlive the snapshot, so their raw pointers back to it have to
    // be cleared.
    group_->owner_ = nullptr;
    canvas_->owner_ = nullptr;
}

void Snapshot::setWidth(double w) {
    if (w == width_) return;
    width_ = w;
    invalidate();
}

void Snapshot::setHeight(double h) {
    if (h == height_) return;
    height_ = h;
    invalidate();
}

void Snapshot::refresh(RenderContext& ctx) {
    const double scale = drawPixelScale(ctx);
    // Rounded up to whole pixels and at least 1: a width of 33.3 at scale 2 gives 67.
    const int pw = std::max(1, static_cast<int>(std::ceil(width_ * scale)));
    const int ph = std::max(1, static_cast<int>(std::ceil(height_ * scale)));
    if (!target_ || targetOf_ != &ctx.renderer || target_->width() != pw || target_->height() != ph) {
        target_ = ctx.renderer.createTarget(pw, ph);
        targetOf_ = &ctx.renderer;
        // A new texture holds none of the old picture, so a canvas pass alone would not do.
        dirty_ = true;
    }
    if (!target_) return;
    RenderContext inner{ctx.renderer, ctx.display, nullptr};
    bool drewCanvas = false;
    if (dirty_) {
        ctx.renderer.pushTarget(target_, 0, 0, float(width_), float(height_), true, clearColor);
        // Drawn with the identity matrix and alpha 1; the snapshot's own placement and alpha come
        // in when drawSelf shows the texture.
        group_->render(inner, Matrix{}, 1);
        drewCanvas = canvas_->numChildren() > 0;
        // A full redraw takes the canvas along even without invalidateCanvas(). Canvas content
        // from earlier passes is lost here, as its objects were removed after being drawn.
        canvas_->render(inner, Matrix{}, 1);
        ctx.renderer.popTarget();
        dirty_ = false;
    } else if (canvasDirty_ && canvas_->numChildren() > 0) {
        ctx.renderer.pushTarget(target_, 0, 0, float(width_), float(height_), false);
        canvas_->render(inner, Matrix{}, 1);
        ctx.renderer.popTarget();
        drewCanvas = true;
    }
    // What the canvas held is now part of the texture.
    if (drewCanvas) canvas_->removeChildren();
    // Cleared even if the canvas was empty, so objects added later need another
    // invalidateCanvas().
    canvasDirty_ = false;
}

void Snapshot::drawSelf(RenderContext& ctx, const Matrix& world, double a) {
    if (width_ <= 0 || height_ <= 0) return;
    refresh(ctx);
    if (!target_) return;
    drawBox(ctx, target_->texture(), world, width_, height_, drawColor(a));
}

void Snapshot::onRemove() {
    group_->removeSelf();
    canvas_->removeSelf();
    target_.reset();
    targetOf_ = nullptr;
}

}  // namespace platform
