/*
 * Shows a looping resource icon whose frame count, time and scale depend on the resource type.
 * create() looks the numbers up and builds the sprite without starting it; run() and stop() then
 * start and pause it.
 */
#include "game/view/effect/resource/Rotating.h"

#include "game/view/effect/Registry.h"

namespace game::view::effect::resource {

// Starts from the defaults in RotatingSpec and overrides only what differs, so "water" keeps 16
// frames in 600 and changes just the scale. An unlisted type gets the plain defaults.
RotatingSpec Rotating::specOf(const std::string& t) {
    RotatingSpec s;
    if (t == "air") {
        s.count = 32;
        s.time = 1000;
    }
    if (t == "water") s.scale = 0.8;
    if (t == "earth") {
        s.count = 31;
        s.time = 600;
        s.scale = 0.8;
    }
    if (t == "gold") {
        s.count = 31;
        s.time = 300;
    }
    return s;
}

std::shared_ptr<Rotating> Rotating::create(const std::string& resourceType) {
    auto effect = platform::makeDisplayObject<Rotating>();
    effect->type = resourceType;
    const auto s = specOf(resourceType);
    effect->sprite_ = Sprite::create("resource." + resourceType, {{"count", s.count}, {"time", s.time}, {"loopCount", 0}}, s.scale);
    // Placed by its top-left corner like the icon it replaces.
    effect->sprite_->sprite()->anchorX = effect->sprite_->sprite()->anchorY = 0;
    effect->insert(effect->sprite_);
    return effect;
}

void Rotating::run() { sprite_->runFromFrame(nullptr); }
void Rotating::stop() { sprite_->pause(); }

namespace {
// An empty type becomes "gold" here only; create() itself makes no such substitution.
const EffectRegistrar registrar{"resource.Rotating", [](const std::string& type) -> std::shared_ptr<platform::DisplayObject> {
                                    return Rotating::create(type.empty() ? "gold" : type);
                                }};
}  // namespace

}  // namespace game::view::effect::resource
