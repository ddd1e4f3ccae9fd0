/*
 * Renders the stage, or one object of it, into an offscreen target and later paints that texture
 * as a single quad. Both capture functions build a hidden object of the content area's size, let
 * take run a drawing callback, and then show the object. After that drawSelf depends only on
 * target_.
 */
#include "game/view/overlay/ScreenCapture.h"

#include <cmath>

#include "platform/display/Display.h"
#include "platform/display/Group.h"

namespace game::view::overlay {

template <class Draw>
void ScreenCapture::take(Draw draw) {
    auto& display = platform::Display::current();
    auto* renderer = display.renderer();
    if (!renderer) return;
    const double scale = renderer->contentScale();
    // Rounding up keeps a partly covered last pixel: 100.5 points at scale 2.5 need 252 pixels,
    // not 251. The lower bound of 1 avoids an empty target.
    const int pw = std::max(1, static_cast<int>(std::ceil(width_ * scale)));
    const int ph = std::max(1, static_cast<int>(std::ceil(height_ * scale)));
    target_ = renderer->createTarget(pw, ph);
    if (!target_) return;
    renderer->pushTarget(target_, 0, 0, float(width_), float(height_), true, platform::Color{0, 0, 0, 1});
    draw(*renderer, display);
    renderer->popTarget();
}

std::shared_ptr<ScreenCapture> ScreenCapture::captureScreen(const std::vector<platform::DisplayObjectPtr>& hidden) {
    auto& display = platform::Display::current();
    auto capture = platform::makeDisplayObject<ScreenCapture>(display.contentWidth(), display.contentHeight());
    capture->isVisible = false;  // not part of its own picture
    // An object that was already hidden must stay hidden afterwards. A null entry stores false
    // too, so that the indices match those of hidden.
    std::vector<bool> wasVisible;
    for (const auto& o : hidden) {
        wasVisible.push_back(o && o->isVisible);
        if (o) o->isVisible = false;
    }
    capture->take([](platform::Renderer& renderer, const platform::Display& d) { d.draw(renderer); });
    for (std::size_t i = 0; i < hidden.size(); ++i)
        if (hidden[i]) hidden[i]->isVisible = wasVisible[i];
    capture->isVisible = true;
    return capture;
}

std::shared_ptr<ScreenCapture> ScreenCapture::captureObject(const platform::DisplayObjectPtr& object) {
    auto& display = platform::Display::current();
    auto capture = platform::makeDisplayObject<ScreenCapture>(display.contentWidth(), display.contentHeight());
    capture->isVisible = false;
    if (object) {
        capture->take([&object](platform::Renderer& renderer, const platform::Display& d) {
            platform::RenderContext ctx{renderer, &d, nullptr};
            auto parent = object->parent();
            // The parent's matrix puts the object where it stands on the stage; without a parent
            // it is drawn from the identity.
            object->render(ctx, parent ? parent->worldMatrix() * parent->localOffset() : platform::Matrix{}, 1);
        });
    }
    capture->isVisible = true;
    return capture;
}

void ScreenCapture::drawSelf(platform::RenderContext& ctx, const platform::Matrix& world, double alpha) {
    if (!target_) return;
    ctx.renderer.drawQuad(target_->texture(), boxQuad(world, width_, height_, drawColor(alpha)), blendMode, drawFilter(),
                          ctx.mask);
}

}  // namespace game::view::overlay
