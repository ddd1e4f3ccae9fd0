// The card and spell highlight effects. The animations are the sheets' first frames drawn as still
// images (the sheets "card.highlight", "combat.spellHighlight" and "combat.spellSelected").
#include "core/ClassRegistry.h"
#include "core/AssetLoader.h"
#include "game/view/effect/combat/SpellHighlight.h"
#include "game/view/effect/combat/SpellSelected.h"
#include "game/view/effect/combat/card/Highlight.h"
#include "platform/display/Image.h"
#include "platform/runtime/Runtime.h"

namespace game::view::effect::combat {

namespace {
// Fades `sprite` in, and unless it stays, out again; then removes it and clears `slot`.
void pulse(const std::shared_ptr<platform::Group>& owner, platform::DisplayObjectPtr& slot,
           const platform::DisplayObjectPtr& sprite, double fadeMs, bool stay) {
    owner->insert(sprite);
    slot = sprite;
    sprite->alpha = 0;
    std::weak_ptr<platform::Group> weakOwner = owner;
    platform::DisplayObjectPtr* slotPtr = &slot;
    auto clear = [weakOwner, slotPtr, sprite] {
        if (auto o = weakOwner.lock(); o && *slotPtr == sprite) slotPtr->reset();
        sprite->removeSelf();
    };
    platform::TransitionParams in;
    in.properties = {{"alpha", 1}};
    in.time = fadeMs;
    in.transition = "inQuad";
    in.onCancel = clear;
    if (!stay)
        in.onComplete = [sprite, fadeMs, clear] {
            platform::TransitionParams out;
            out.properties = {{"alpha", 0}};
            out.time = fadeMs;
            out.transition = "outQuad";
            out.onComplete = clear;
            out.onCancel = clear;
            platform::runtime().transitions().to(sprite, out);
        };
    platform::runtime().transitions().to(sprite, in);
}
}  // namespace

std::shared_ptr<SpellHighlight> SpellHighlight::create() { return platform::makeDisplayObject<SpellHighlight>(); }

void SpellHighlight::run(bool shouldStayVisible) {
    auto sprite = core::AssetLoader::instance().newImageRect("game/assets/img/effect/combat/spellHighlight.png", 122, 120);
    sprite->xScale = sprite->yScale = 1.02;
    pulse(std::static_pointer_cast<platform::Group>(shared_from_this()), sprite_, sprite, FADE_MS, shouldStayVisible);
}

std::shared_ptr<SpellSelected> SpellSelected::create() {
    auto effect = platform::makeDisplayObject<SpellSelected>();
    effect->insert(core::AssetLoader::instance().newImageRect("game/assets/img/effect/combat/spellSelected.png", 102, 102));
    return effect;
}

void SpellSelected::run() { running_ = true; }

namespace card {
std::shared_ptr<Highlight> Highlight::create() { return platform::makeDisplayObject<Highlight>(); }

void Highlight::run(bool shouldStayVisible) {
    auto sprite = core::AssetLoader::instance().newImageRect("game/assets/img/effect/combat/card/highlight.png", 152, 205);
    sprite->xScale = sprite->yScale = 2;
    pulse(std::static_pointer_cast<platform::Group>(shared_from_this()), sprite_, sprite, FADE_MS, shouldStayVisible);
}
}  // namespace card

ORV_REGISTER_CLASS("game.view.effect.combat.card.Highlight", platform::DisplayObject, [] { return card::Highlight::create(); });
ORV_REGISTER_CLASS("game.view.effect.combat.SpellHighlight", platform::DisplayObject, [] { return SpellHighlight::create(); });
ORV_REGISTER_CLASS("game.view.effect.combat.SpellSelected", platform::DisplayObject, [] { return SpellSelected::create(); });

}  // namespace game::view::effect::combat
