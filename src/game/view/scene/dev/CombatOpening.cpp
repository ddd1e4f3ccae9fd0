/*
 * Sets up the pieces of the combat screen over a sample combat in its first round and hands them
 * to a BuildUp, which plays the opening. onCreate builds everything without starting it, onShow
 * starts the intro and then the run, and onDestroy lets go of the BuildUp. The scene works on the
 * shared Combat instance, so whatever combat was loaded there is replaced.
 */
#include "game/view/scene/dev/CombatOpening.h"

#include "core/ClassRegistry.h"
#include "game/model/Combat.h"
#include "game/view/component/combat/Background.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/BuildUp.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/Enemy.h"
#include "game/view/component/combat/Self.h"
#include "game/view/component/combat/TurnCountdown.h"
#include "game/view/component/combat/TurnInfo.h"
#include "game/view/element/combat/Support.h"
#include "game/view/scene/dev/CombatBoard.h"
#include "platform/display/Display.h"

namespace game::view::scene::dev {

namespace {
ORV_REGISTER_CLASS(CombatOpening::REGISTRY_NAME, core::application::view::Scene, [] { return std::make_shared<CombatOpening>(); });
ORV_REGISTER_CLASS(CombatOpening::REGISTRY_NAME, platform::Scene, [] { return std::make_shared<CombatOpening>(); });
}  // namespace

CombatOpening::CombatOpening() : Scene("game", "dev.combatOpening") {}

void CombatOpening::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    using namespace component::combat;
    auto record = CombatBoard::combatRecord();
    // The sample record is in round 7; an opening belongs to the first.
    record["round"] = 1;
    auto& combat = model::Combat::instance();
    combat.ownedHero = nullptr;
    combat.init(record);
    combat.enemyAccount = {"Morrow", 5};
    const double w = platform::Display::current().contentWidth();
    const double cx = element::combat::contentCenterX(), cy = element::combat::contentCenterY();
    auto root = view();
    // Five groups stacked from back to front. They exist before their contents, so the pieces can
    // be created in the order they depend on each other: the button is made before the lava, yet
    // lies above it.
    std::shared_ptr<platform::Group> layers[5];
    for (auto& layer : layers) {
        layer = platform::Group::create();
        root->insert(layer);
    }
    // Names the array's groups by position, so the order of the names is the stacking order.
    auto& [background, heroes, animation, interface, intro] = layers;
    auto endTurn = EndTurn::create(combat, combat.self);
    endTurn->x = cx + 360;
    endTurn->y = cy - 113;
    interface->insert(endTurn);
    auto countdown = TurnCountdown::create(combat.round);
    endTurn->insert(countdown);
    auto banner = TurnInfo::create();
    interface->insert(banner);
    auto lava = Background::create();
    lava->x = (w - lava->contentWidth()) * 0.5 + 10;
    background->insert(lava);
    auto battlefield = Battlefield::create(combat);
    background->insert(battlefield);
    // Both sides are given the battlefield and the animation layer, so these have to exist by now.
    auto own = Self::create(animation, battlefield, combat.character(1));
    auto enemy = Enemy::create(animation, battlefield, combat.character(2));
    for (const std::shared_ptr<Character>& side : {std::shared_ptr<Character>(own), std::shared_ptr<Character>(enemy)}) {
        side->x = cx - 512;
        heroes->insert(side);
    }
    // Created last because it needs all the pieces made above, and inserted into the root above
    // the five layers.
    buildUp_ = BuildUp::create(combat.character(1), combat.character(2), {intro, endTurn, countdown, banner, lava, battlefield, {own, enemy}});
    root->insert(buildUp_);
}

void CombatOpening::onShow(const platform::SceneEvent& event) {
    Scene::onShow(event);
    buildUp_->startIntro();
    buildUp_->run(nullptr);
}

void CombatOpening::onDestroy(const platform::SceneEvent& event) {
    Scene::onDestroy(event);
    // Drops the scene's own reference, so the scene no longer keeps the BuildUp and the pieces
    // handed to it alive.
    buildUp_ = nullptr;
}

}  // namespace game::view::scene::dev
