// The achievements overview against the devserver: the category buttons, each category's entries
// in their three groups with their texts, rewards and progress, fetching a reward (and a refused
// fetch), and the screen drawn headless to build/achievements/<name>.png for a look.
#include <filesystem>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/model/Achievements.h"
#include "game/model/Inventory.h"
#include "game/view/component/achievements/overview/achievement/Finished.h"
#include "game/view/component/achievements/overview/achievement/Ongoing.h"
#include "game/view/component/achievements/overview/achievement/Unfetched.h"
#include "game/view/component/achievements/overview/achievement/reward/Resource.h"
#include "game/view/scene/Achievements.h"
#include "support/ClientRoad.h"
#include "support/GlContext.h"

namespace {

using nlohmann::json;
using game::view::scene::Achievements;
namespace entries = game::view::component::achievements::overview::achievement;

// Each test gets its own client and devserver. SetUp() only prepares the server side, and the
// client starts when a test calls overview(), so server data changed before that call is what the
// client loads first.
class AchievementsRoad : public testsupport::ClientRoad {
protected:
    AchievementsRoad() : ClientRoad("achievements") {}
    void SetUp() override {
        ClientRoad::SetUp();
        writeIdentifier("device-a");
        startServer();
        // The account is registered under the same identifier that was written for the client
        // above, which ties the two together.
        server->lobby().addAccount("device-a", {{8, "Ada", "de", 696}});
    }
    // The static cast is unchecked but keeps a null pointer null, so waits can test game() before
    // the application exists.
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    // Starts the client, waits until it is initialized and has left "game.main", then redirects to
    // the achievements scene and lets 300 ms of runtime pass. The wait uses EXPECT because gtest's
    // ASSERT needs a void function. The result is null if the scene is missing or of another type,
    // so callers assert it before use.
    std::shared_ptr<Achievements> overview(bool graphics = false) {
        drawn = graphics;
        startClient();
        EXPECT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() != "game.main"; })) << scene();
        game()->view->redirect(Achievements::SCENE_NAME, {.time = 0});
        engine->runtime().advance(300);
        return std::dynamic_pointer_cast<Achievements>(game()->view->getScene(Achievements::SCENE_NAME));
    }
    // List entries that are not achievement entries are dropped, so an index into the result
    // counts achievement entries only and may differ from the position in the list.
    static std::vector<std::shared_ptr<entries::Abstract>> shown(const Achievements& s) {
        std::vector<std::shared_ptr<entries::Abstract>> out;
        for (const auto& e : s.getPage()->getList()->entries())
            if (auto a = std::dynamic_pointer_cast<entries::Abstract>(e)) out.push_back(a);
        return out;
    }
    // "<type> <achievement>/<step>" of each shown entry, top first.
    static std::vector<std::string> listed(const Achievements& s) {
        std::vector<std::string> out;
        for (const auto& e : shown(s))
            out.push_back(e->getType() + " " + std::to_string(e->getEntry().achievement->id) + "/" +
                          std::to_string(e->getEntry().step->id));
        return out;
    }
    // An empty text means either no reward or a reward of another type. A test that needs to tell
    // them apart must look at getReward() itself.
    static std::string rewardText(const entries::Abstract& e) {
        auto r = std::dynamic_pointer_cast<entries::reward::Resource>(e.getReward());
        return r ? r->getAmount()->text : "";
    }
    // Reads the client's model, not the server's snapshot, so a change shows up here only once the
    // client has taken it over.
    double gold() const { return game()->getModel<game::model::Inventory>("inventory")->resources->get("gold")->get(); }
};

TEST_F(AchievementsRoad, EachCategoryListsWaitingThenFinishedThenOngoingEntries) {
    auto s = overview();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->navigation);
    // One button per listed category, 14 apart; the first one selected.
    const auto& buttons = s->navigation->getButtons();
    ASSERT_EQ(buttons.size(), 5u);
    const int categories[] = {1, 2, 4, 5, 6};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->getCategoryId(), categories[i]);
        // With a button height of 58 and the gap of 14 the step is 72, giving tops of 0, 72, 144,
        // 216 and 288.
        EXPECT_DOUBLE_EQ(buttons[i]->y, i * (58.0 + 14));
    }
    EXPECT_EQ(buttons[1]->getLabel()->text, "Warrior");
    EXPECT_EQ(s->navigation->getActiveCategory(), 1);
    EXPECT_EQ(buttons[0]->getImageState(), "highlight");
    EXPECT_FALSE(buttons[0]->isActive()) << "the selected category's button does not react";

    // Category 1, subcategory 0 only, each group ordered by the achievements' positions (5, 4, 6).
    EXPECT_EQ(listed(*s), (std::vector<std::string>{"unfetched 4/1", "unfetched 6/2", "finished 5/1", "finished 6/1",
                                                    "ongoing 5/2", "ongoing 4/2", "ongoing 6/3"}));
    const auto list = shown(*s);
    // Checks the stacking from each entry's own measured height, so entries of different heights
    // are fine as long as the gap stays 20.
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_NEAR(list[i]->y, list[i - 1]->y + list[i - 1]->contentBounds().height() + 20, 0.5) << i;
    struct Texts {
        std::size_t index;
        std::string title, description, reward;
    };
    // The index refers to the order checked above: 0 is "unfetched 4/1" and 6 is "ongoing 6/3".
    // Rewards are compared as displayed text, so the separator in "1.000" counts.
    const Texts texts[] = {
        {0, "Collector", "Open 5 boosters.", "250"},      {1, "Collector", "Own 25 cards.", "1.000"},
        {2, "Collector", "Build a deck.", "50"},           {4, "Collector", "Build 3 decks.", "1.500"},
        {5, "Collector", "Open 20 boosters.", "10"},       {6, "Collector", "Own 50 cards.", ""},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.index);
        EXPECT_EQ(list[t.index]->getTitle()->text, t.title);
        EXPECT_EQ(list[t.index]->getDescription()->text, t.description);
        EXPECT_EQ(rewardText(*list[t.index]), t.reward);
    }
    EXPECT_EQ(list[6]->getReward(), nullptr) << "a step without gold or premium shows the label alone";
    // Ongoing bars: the counter over the target, the fill cut to the share reached.
    const std::pair<std::string, double> bars[] = {{"1 / 3", 103}, {"12 / 20", 186}, {"40 / 50", 248}};
    for (std::size_t i = 0; i < 3; ++i) {
        // Two unfetched and two finished entries come first, so the ongoing ones start at index 4.
        auto ongoing = std::dynamic_pointer_cast<entries::Ongoing>(list[4 + i]);
        ASSERT_TRUE(ongoing);
        EXPECT_EQ(ongoing->getProgressbar()->getLabel()->text, bars[i].first);
        // The expected widths fit a full bar of 310: a third is 103.3 and shows as 103, 12 of 20
        // gives 186, and 40 of 50 gives 248.
        EXPECT_DOUBLE_EQ(ongoing->getProgressbar()->getFill()->shownWidth(), bars[i].second);
    }

    struct Category {
        int id;
        std::vector<std::string> entries;
    };
    // Category 6 has no entries, which checks that selecting it empties the list instead of
    // leaving the previous category's entries.
    const Category others[] = {{2, {"ongoing 7/1"}}, {4, {"finished 8/1"}}, {5, {"ongoing 9/1"}}, {6, {}}};
    for (const auto& c : others) {
        SCOPED_TRACE(c.id);
        // getButton() looks up by category id, while the buttons list is indexed by position:
        // category 4 is buttons[2].
        auto button = s->navigation->getButton(c.id);
        ASSERT_TRUE(button);
        button->triggerPressEvent();
        engine->runtime().advance(500);
        EXPECT_EQ(s->navigation->getActiveCategory(), c.id);
        EXPECT_EQ(listed(*s), c.entries);
        EXPECT_EQ(button->getImageState(), "highlight");
        EXPECT_EQ(buttons[0]->getImageState(), "active");
        EXPECT_TRUE(buttons[0]->isActive());
    }
    // A press on the selected button changes nothing.
    buttons[4]->triggerPressEvent();
    // The loop ended on category 6, whose button is buttons[4], so this presses the current
    // selection.
    engine->runtime().advance(500);
    EXPECT_EQ(s->navigation->getActiveCategory(), 6);
}

TEST_F(AchievementsRoad, AFetchedRewardMovesItsEntryToTheFinishedOnesAndARefusalChangesNothing) {
    auto s = overview();
    ASSERT_TRUE(s);
    const double before = gold();
    auto first = std::dynamic_pointer_cast<entries::Unfetched>(shown(*s).front());
    ASSERT_TRUE(first);
    first->getFetchButton()->triggerPressEvent();
    // The gold in the client's model is the sign that the answer has arrived and been applied; 250
    // is the reward of step 4/1.
    ASSERT_TRUE(pumpUntil([&] { return gold() == before + 250; }));
    EXPECT_EQ(lastParams("Achievements.fetch"), (json{{"achievementId", 4}, {"objectiveStep", 1}}));
    engine->runtime().advance(100);
    // Step 4/1 lands between 5/1 and 6/1, because the finished group keeps the achievements'
    // position order instead of appending the newest.
    EXPECT_EQ(listed(*s), (std::vector<std::string>{"unfetched 6/2", "finished 5/1", "finished 4/1", "finished 6/1",
                                                    "ongoing 5/2", "ongoing 4/2", "ongoing 6/3"}));
    EXPECT_TRUE(game()->getModel<game::model::Achievements>("achievements")->getById(4)->getStep(1)->fetched.get());

    // The server has paid this one already: it refuses, and the entry keeps its button.
    server->gameWorld().edit([](json& snapshot) { snapshot["achievements"]["achievements"]["6"]["steps"]["2"]["fetched"] = true; });
    auto second = std::dynamic_pointer_cast<entries::Unfetched>(shown(*s).front());
    ASSERT_TRUE(second);
    // A refusal leaves the gold as it is, so the request count is what the wait below can watch.
    const std::size_t calls = server->callsOf("Achievements.fetch").size();
    second->getFetchButton()->triggerPressEvent();
    ASSERT_TRUE(pumpUntil([&] { return server->callsOf("Achievements.fetch").size() == calls + 1; }));
    // The count rises when the request reaches the server. The client needs this extra time to
    // handle the refusal, otherwise the checks below could pass before it had reacted.
    settle();
    EXPECT_EQ(listed(*s).front(), "unfetched 6/2");
    // The test's own pointer keeps the entry alive, so this can be asked even if the list had
    // dropped it.
    EXPECT_FALSE(second->isRemoved());
    EXPECT_EQ(gold(), before + 250);
    EXPECT_FALSE(game()->getModel<game::model::Achievements>("achievements")->getById(6)->getStep(2)->fetched.get());
}

TEST_F(AchievementsRoad, TheOverviewRendersHeadless) {
    std::shared_ptr<Achievements> s;
    // Starting with graphics can throw where no GL context is available; the macro receives the
    // reason.
    try {
        s = overview(true);
    } catch (const std::exception& e) {
        ORV_NO_GL_CONTEXT(e.what());
    }
    ASSERT_TRUE(s);
    const std::string dir = std::string(ORV_BINARY_DIR) + "/achievements/";
    // Creates missing parent folders too and accepts an existing one, so repeated runs overwrite
    // the images.
    std::filesystem::create_directories(dir);
    engine->runtime().advance(500);
    writeScreenshot(dir + "category1.png");
    // Scrolled to the ongoing entries at the bottom of the list.
    s->getPage()->getList()->scrollToPosition(s->getPage()->getList()->minContentY());
    engine->runtime().advance(100);
    writeScreenshot(dir + "category1-bottom.png");
    s->navigation->getButton(2)->triggerPressEvent();
    engine->runtime().advance(500);
    // The images are for viewing: no pixels are compared here.
    writeScreenshot(dir + "category2.png");
}

}  // namespace
