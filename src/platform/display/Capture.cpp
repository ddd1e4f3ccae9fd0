/*
 * Draws a source object once into a texture and from then on shows that texture as a quad. The
 * source's box is measured at construction, but the picture is made at the first draw, through a
 * weak reference; a source that is gone or removed by then leaves nothing to draw. Once the
 * picture is made, the source is let go.
 */
#include "platform/display/Capture.h"

#include <cmath>

#include "platform/display/Draw.h"

namespace platform {

std::shared_ptr<Capture> Capture::create(const DisplayObjectPtr& source) { return makeDisplayObject<Capture>(source); }

Capture::Capture(const DisplayObjectPtr& source) : source_(source) {
    if (source) box_ = source->boundsInNode();
}

void Capture::drawSelf(RenderContext& ctx, const Matrix& world, double a) {
    if (box_.width() <= 0 || box_.height() <= 0) return;
    if (!target_) {
        auto source = source_.lock();
        if (!source || source->isRemoved()) return;
        const double scale = drawPixelScale(ctx);
        target_ = ctx.renderer.createTarget(std::max(1, int(std::ceil(box_.width() * scale))),
                                            std::max(1, int(std::ceil(box_.height() * scale))));
        if (!target_) return;
        RenderContext inner{ctx.renderer, ctx.display, nullptr};
        // The source's own frame with its box's top-left corner at the target's origin.
        const Matrix frame = Matrix::translate(-box_.xMin, -box_.yMin) * source->nodeMatrix().inverse();
        // render() skips an invisible or fully transparent source and would bake a partial alpha
        // into the picture, so both fields are forced for this one draw and then put back.
        const bool visible = source->isVisible;
        const double alpha = source->alpha;
        source->isVisible = true;
        source->alpha = 1;
        ctx.renderer.pushTarget(target_, 0, 0, float(box_.width()), float(box_.height()), true);
        source->render(inner, frame, 1);
        ctx.renderer.popTarget();
        source->isVisible = visible;
        source->alpha = alpha;
        source_.reset();
    }
    ctx.renderer.drawQuad(target_->texture(), boxQuad(world, box_.width(), box_.height(), drawColor(a)), blendMode,
                          drawFilter(), ctx.mask);
}

void Capture::onRemove() {
    target_.reset();
    source_.reset();
}

}  // namespace platform
