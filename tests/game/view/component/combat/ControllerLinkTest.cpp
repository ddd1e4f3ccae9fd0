// The combat screen's elements reach the running combat controller.
#include <gtest/gtest.h>

#include "CombatViewFixture.h"
#include "game/controller/Combat.h"
#include "game/view/element/card/Combat.h"

namespace combatviewtest {
namespace {

using game::view::element::combat::Controller;

TEST_F(CombatViewTest, WithoutARecordingControllerTheElementsAskTheRunningCombatController) {
    // SetUp has installed the recording controller, which would otherwise answer in place of the
    // running one.
    Controller::setCurrent(nullptr);
    EXPECT_EQ(Controller::current(), nullptr) << "no combat controller";
    auto host = std::make_shared<game::controller::combat::Host>();
    auto running = std::make_shared<game::controller::Combat>(nullptr, host);
    // Constructing the combat controller is enough to make it the current one; the test does not
    // call setCurrent for it.
    ASSERT_NE(Controller::current(), nullptr);
    EXPECT_FALSE(Controller::current()->isTutorialActive());
    EXPECT_TRUE(Controller::current()->areAbilityIconsAlwaysActive());
    running->setAbilityIconsAreAlwaysActive(false);
    // A locked card then shows its ability icons inactive.
    auto view = game::view::element::card::Combat::create(
        std::make_shared<game::model::card::combat::Active>(cardRecord(5, "fire", {{"ready", false}, {"charge", true}})));
    stage()->insert(view);
    // The icon is the row's first child and its picture the icon's first child. A cast to the
    // wrong type gives null, which the assertions catch.
    auto icon = std::dynamic_pointer_cast<platform::Group>(view->abilities()->child(1));
    ASSERT_TRUE(icon);
    auto image = std::dynamic_pointer_cast<platform::Image>(icon->child(1));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->filePath(), "game/assets/img/ui/card/compact/charge_inactive.png");
    // Dropping the controller must also clear current(), so that elements do not reach one that is
    // gone.
    running.reset();
    EXPECT_EQ(Controller::current(), nullptr);
}

}  // namespace
}  // namespace combatviewtest
