/*
 * Puts a whole battle scene on the stage for tests derived from SideTest. A test calls build()
 * itself, once SetUp has made the engine and the combat model. The battlefield and the animation
 * group come first because both sides are created with them, and the sides are connected only when
 * all the groups exist.
 */
#pragma once
// Both combat sides over the battlefield on the combat-view engine, connected to a dragging layer,
// with hands, piles and spell bars shown (no opening).
#include "CombatViewFixture.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/Enemy.h"
#include "game/view/component/combat/Self.h"
#include "game/view/component/combat/avatar/Abstract.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/component/combat/spellbar/Abstract.h"
#include "game/view/component/combat/stack/Abstract.h"

namespace combatviewtest {

namespace side = game::view::component::combat;

class SideTest : public CombatViewTest {
protected:
    void build() {
        animation = platform::makeDisplayObject<platform::Group>();
        battlefield = side::Battlefield::create(*combat);
        stage()->insert(battlefield);
        battlefield->startAppearAnimation(nullptr, true);
        stage()->insert(animation);
        own = side::Self::create(animation, battlefield, combat->character(1));
        enemy = side::Enemy::create(animation, battlefield, combat->character(2));
        own->x = enemy->x = centreX() - 512;
        stage()->insert(own);
        stage()->insert(enemy);
        dragging = platform::makeDisplayObject<platform::Group>();
        stage()->insert(dragging);
        interface = platform::makeDisplayObject<platform::Group>();
        stage()->insert(interface);
        // The dragging and interface groups were inserted after the sides, so what they hold is
        // drawn above both.
        side::Character::connect(own, enemy, dragging, stage(), interface);
        // The casts to the common base give the list a single element type, so one loop serves
        // both sides.
        for (auto s : {std::static_pointer_cast<side::Character>(own), std::static_pointer_cast<side::Character>(enemy)}) {
            s->animateStart(nullptr, true);
            s->getHand()->animateFillHand(nullptr, true);
            s->getStack()->animateFillStack(nullptr, true);
        }
    }
    std::shared_ptr<platform::Group> animation, dragging, interface;
    std::shared_ptr<side::Battlefield> battlefield;
    std::shared_ptr<side::Self> own;
    std::shared_ptr<side::Enemy> enemy;
};

}  // namespace combatviewtest
