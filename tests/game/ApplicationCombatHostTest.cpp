// The game application as the combat controller's host: what each service does to the game's
// models, controllers and view.
#include <gtest/gtest.h>

#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Tutorial.h"
#include "game/model/Campaign.h"
#include "game/model/Pvp.h"
#include "game/model/Tutorial.h"
#include "game/view/ViewFixture.h"
#include "game/view/overlay/general/Error.h"

namespace {

using nlohmann::json;

// Calls the game application through the interface the combat controller knows and reads the
// effect from the objects behind it. The fixture puts its own campaign and pvp models and a
// tutorial that records its triggers into the application's tables, so each test holds the very
// objects a service should change. The application is also set as the global game application for
// the length of a test. Overlays are checked through the view's current overlay, with the clock
// advanced by hand.
struct RecordingTutorial : game::controller::Tutorial {
    using Tutorial::Tutorial;
    std::vector<std::pair<std::string, json>> triggers;
    void customTrigger(const std::string& trigger, const json& data) override { triggers.emplace_back(trigger, data); }
};

class CombatHost : public gameviewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        app = game::Application::create();
        core::gameApplication() = app;
        (*app->model)["campaign"] = campaign;
        (*app->model)["pvp"] = pvp;
        tutorial = std::make_shared<RecordingTutorial>(app->model);
        app->controller["tutorial"] = tutorial;
    }
    void TearDown() override {
        app->controller.clear();
        // The global pointer shares ownership, so app.reset() alone would not let the application
        // go. Both are dropped before the base fixture ends.
        core::gameApplication() = nullptr;
        app.reset();
        ViewTest::TearDown();
    }
    std::shared_ptr<game::Application> app;
    std::shared_ptr<game::model::Campaign> campaign = std::make_shared<game::model::Campaign>();
    std::shared_ptr<game::model::Pvp> pvp = std::make_shared<game::model::Pvp>();
    std::shared_ptr<RecordingTutorial> tutorial;
};

TEST_F(CombatHost, TheServicesReachTheGamesModelsAndControllers) {
    game::controller::combat::Host& host = *app;
    host.setLastPlayedBattle(1, 4, 2);
    EXPECT_EQ(campaign->lastPlayedBattleSetId, 1);
    EXPECT_EQ(campaign->lastPlayedBattleId, 4);
    EXPECT_EQ(campaign->lastPlayedDifficultyId, 2);
    // Empty values overwrite the battle set above instead of leaving it in place.
    host.setLastPlayedBattle(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(campaign->lastPlayedBattleId, std::nullopt);
    host.setLastPvECombatWon(false);
    EXPECT_EQ(campaign->lastPvECombatWon, false);

    // Moves the model away from idle first, so the state "None" and the cleared flag must come
    // from setPvpIdle.
    pvp->updateData({{"state", 3}});
    pvp->setIsLevelMatching(true);
    host.setPvpIdle();
    EXPECT_EQ(pvp->state.get(), std::optional<std::string>("None"));
    EXPECT_FALSE(pvp->isMatchingLevel.get());

    // The tutorial's expected move decides which fields a card may go to.
    (*app->model)["tutorial"] = std::make_shared<game::model::Tutorial>();
    // As long as no action is expected, the tutorial model restricts nothing.
    EXPECT_TRUE(host.isFieldAllowedTarget(4, std::nullopt, 1));
    // Now only slot 1 to field 3 is open: field 4 from slot 1 and field 3 from slot 2 each fail on
    // one half of the pair.
    host.setTutorialExpectedAction({{"action", "playCard"}, {"sourceSlots", {1}}, {"targetSlots", {3}}});
    EXPECT_TRUE(host.isFieldAllowedTarget(3, std::nullopt, 1));
    EXPECT_FALSE(host.isFieldAllowedTarget(4, std::nullopt, 1));
    EXPECT_FALSE(host.isFieldAllowedTarget(3, std::nullopt, 2));

    // Triggers must arrive in order with their data as given, null included.
    host.tutorialTrigger("spellCasted", nullptr);
    host.tutorialTrigger("roundStarted", 2);
    EXPECT_EQ(tutorial->triggers, (std::vector<std::pair<std::string, json>>{{"spellCasted", nullptr}, {"roundStarted", 2}}));
}

TEST_F(CombatHost, AnErrorShowsTheErrorDialogWhoseRetryRunsAfterItClosed) {
    int retried = 0;
    game::controller::combat::Host& host = *app;
    host.showError("The combat could not start", "This battle is not open yet.", [&] { ++retried; });
    advance(500);
    auto dialog = std::dynamic_pointer_cast<game::view::overlay::general::Error>(app->view->getCurrentOverlay());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->getHeader());
    // The press only starts the closing. The retry waits until the clock has moved on and the
    // dialog is gone, so it finds no overlay in its way.
    std::dynamic_pointer_cast<core::widget::Button>(dialog->getRetryButton())->triggerPressEvent();
    EXPECT_EQ(retried, 0);
    advance(600);
    EXPECT_EQ(retried, 1);
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);

    // Showing an overlay that is shown already still calls back, so a waiting start goes on.
    bool shown = false;
    host.showOverlay("combat.Loading", {});
    advance(500);
    // The callback is expected within the call, with no advance in between.
    host.showOverlay("combat.Loading", [&] { shown = true; });
    EXPECT_TRUE(shown);
}

}  // namespace
