/*
 * Draws a line of particles by scattering each new one at random between two points and leaving
 * length and direction to transforms. An update rotates the whole arrow towards the target and
 * stretches only the emitter along x, so the line's end points stay constant from then on. Hiding
 * stops the emission first, then fades the emitter and removes the arrow.
 */
#include "game/view/component/combat/spellbar/spell/Arrow.h"

#include <cmath>
#include <random>

#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat::spellbar::spell {

std::shared_ptr<Arrow> Arrow::create() {
    auto a = platform::makeDisplayObject<Arrow>();
    // Until the first update the line runs to the screen's far corner.
    if (platform::Display::exists()) {
        a->endX_ = platform::Display::current().contentWidth();
        a->endY_ = platform::Display::current().contentHeight();
    }
    platform::EmitterTable t;
    t.perEmission = PER_EMISSION;
    t.intervalMs = EMISSION_MS;
    t.sizeMin = 30;
    t.sizeMax = 40;
    t.lifeMs = 0;
    t.fadeOutMs = FADE_OUT_MS;
    t.gravityY = GRAVITY_Y / 1000;
    t.blend = platform::BlendMode::Add;
    t.textureFileName = "game/assets/img/combat/targeting/test.png";
    std::weak_ptr<Arrow> weak = a;
    // The emitter belongs to the arrow, so a strong reference here would make a cycle and neither
    // would be freed.
    t.onCreate = [weak](platform::EmitterParticle& p) {
        auto s = weak.lock();
        if (!s || !s->emitter) return;
        // Born anywhere on the line; turns purple as it appears.
        std::uniform_real_distribution<double> along(0, 1);
        // With the end at (180, -15), a fraction of 0.5 gives (95, -17.5).
        const double f = along(s->emitter->random());
        p.x = START_X + (s->endX_ - START_X) * f;
        p.y = START_Y + (s->endY_ - START_Y) * f;
        p.tintTo = platform::Color{0xb2 / 255.0f, 0x31 / 255.0f, 0xf1 / 255.0f, 1};
        p.tintMs = TINT_MS;
    };
    a->emitter = platform::Emitter::create(std::move(t));
    a->insert(a->emitter);
    a->emitter->start();
    return a;
}

void Arrow::update(double targetX, double targetY) {
    const auto origin = localToContent(0, 0);
    const double dx = targetX - origin.x, dy = targetY - origin.y;
    rotation = std::atan2(dy, dx) * 180 / M_PI;
    endX_ = END_X;
    endY_ = END_Y;
    // The stretch goes in whole steps: a distance of 650 gives 3, and one under 200 gives 0, which
    // is raised to 0.01 to avoid a zero scale.
    const double stretch = std::floor(std::hypot(dx, dy) / STRETCH_UNIT);
    if (emitter) emitter->xScale = std::max(stretch, 0.01);
    invalidateContent();
}

void Arrow::hide(std::function<void()> onComplete) {
    if (!emitter || isRemoved()) {
        if (onComplete) onComplete();
        return;
    }
    emitter->stop();
    platform::TransitionParams p;
    p.properties = {{"alpha", 0}};
    p.time = HIDE_MS;
    std::weak_ptr<Arrow> weak = std::static_pointer_cast<Arrow>(shared_from_this());
    p.onComplete = [weak, onComplete] {
        // The arrow may have been removed during the fade; the callback runs either way.
        if (auto s = weak.lock(); s && !s->isRemoved()) s->removeSelf();
        if (onComplete) onComplete();
    };
    platform::runtime().transitions().to(emitter, std::move(p));
}

}  // namespace game::view::component::combat::spellbar::spell
