/*
 * Builds the two card rows and the turn timer, and plays area spell effects over them. create()
 * leaves both rows at alpha 0, so nothing of them shows until startAppearAnimation() fades them
 * in. animateImpact() turns an effect id into a display object that removes itself when it has
 * run, and it also calls back on the paths where no effect can be played.
 */
#include "game/view/component/combat/Battlefield.h"

#include "core/helper/errorReport.h"
#include "game/view/effect/Registry.h"
#include "game/view/element/combat/Support.h"

namespace game::view::component::combat {

std::shared_ptr<Battlefield> Battlefield::create(game::model::Combat& combat) {
    auto b = platform::makeDisplayObject<Battlefield>();
    const double left = element::combat::contentCenterX() - 512;
    b->areaSelf = battlefield::Self::create(combat.character(1));
    b->areaSelf->x = left;
    b->areaSelf->alpha = 0;
    b->insert(b->areaSelf);
    b->areaEnemy = battlefield::Enemy::create(combat.character(2));
    b->areaEnemy->x = left;
    b->areaEnemy->alpha = 0;
    b->insert(b->areaEnemy);
    b->rift = Rift::create(combat);
    b->rift->x = element::combat::contentCenterX() - Rift::FULL_WIDTH / 2 - 75;
    b->rift->y = element::combat::contentCenterY() - 76;
    b->insert(b->rift);
    // Held weakly because the lambda is stored in the battlefield's own tutorial data; a shared
    // pointer there would keep the battlefield alive through itself.
    std::weak_ptr<Battlefield> weak = b;
    b->extendTutorialData({{"areaEnemy", [weak]() -> core::helper::tutorialHelper::TutorialMember {
                                auto s = weak.lock();
                                return s ? core::helper::tutorialHelper::TutorialMember(s->areaEnemy) : nullptr;
                            }}});
    return b;
}

void Battlefield::startAppearAnimation(std::function<void()> callback, bool immediateVisible) {
    const double time = immediateVisible ? 0 : APPEAR_MS;
    element::combat::fadeTo(areaSelf, 1, time);
    // Both fades last equally long, so the callback on the second one stands for both.
    element::combat::fadeTo(areaEnemy, 1, time, std::move(callback));
}

void Battlefield::animateImpact(const std::optional<std::string>& effect, controller::combat::screen::Done callback) {
    if (!effect || effect->empty()) {
        if (callback) callback();
        return;
    }
    // Server ids name a class only through the registry's fixed table.
    const std::string className = effect::areaEffectClass(*effect);
    // Two ways to fail: the id has no class in the table, or the class found is not a registered
    // effect.
    if (className.empty() || !effect::isEffect(className)) {
        core::helper::errorReport::logWarning("Unknown area spell effect", {{"effect", *effect}});
        if (callback) callback();
        return;
    }
    auto e = effect::buildEffect(className);
    if (!e) {
        if (callback) callback();
        return;
    }
    e->x = element::combat::contentCenterX() - 50;
    e->y = 340;
    insert(e);
    std::weak_ptr<platform::DisplayObject> weak = e;
    auto particle = std::dynamic_pointer_cast<effect::Particle>(e);
    if (!particle) {
        if (callback) callback();
        return;
    }
    // The callback runs even if the effect has already gone; only the removal depends on the weak
    // pointer.
    particle->run([weak, callback] {
        if (auto o = weak.lock()) o->removeSelf();
        if (callback) callback();
    });
}

}  // namespace game::view::component::combat
