// Entries of the achievements overview built from model records: the progress bar's fill for
// every relation of count and target (a target of 0 or less is reached: a full bar), the texts'
// single and multiple keys, and the reward the corner shows.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/model/achievements/Achievement.h"
#include "game/view/ViewFixture.h"
#include "game/view/component/achievements/overview/achievement/Ongoing.h"
#include "game/view/component/achievements/overview/achievement/reward/Resource.h"

namespace {

using nlohmann::json;
namespace entries = game::view::component::achievements::overview::achievement;
using entries::currentState::Progressbar;

class OverviewEntries : public gameviewtest::ViewTest {};

TEST_F(OverviewEntries, TheBarFillsTheShareReachedAndIsFullForATargetOfZeroOrLess) {
    struct Case {
        double current, target, fill;
        std::string label;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {12, 20, 186, "12 / 20"},  // 311 * 12 / 20 = 186.6, rounded down
        {0, 10, 0, "0 / 10"},
        {20, 20, 311, "20 / 20"},
        {25, 20, 311, "25 / 20"},  // above the target: exactly the full width
        {5, 0, 311, "5 / 0"},
        {0, 0, 311, "0 / 0"},
        {3, -1, 311, "3 / -1"},
        {-3, 10, 0, "-3 / 10"},
        {1, 3, 103, "1 / 3"},
        {1234, 5000, 76, "1.234 / 5.000"},
        {inf, 10, 0, "0 / 10"},  // no finite number: 0
        {std::nan(""), 10, 0, "0 / 10"},
        {4, inf, 311, "4 / 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.target));
        auto bar = Progressbar::create(c.current, c.target);
        EXPECT_DOUBLE_EQ(bar->getFill()->shownWidth(), c.fill);
        EXPECT_EQ(bar->getLabel()->text, c.label);
    }
}

TEST_F(OverviewEntries, AnOngoingEntryShowsItsStepsTargetRewardAndTheCountAtItsMaking) {
    struct Case {
        json steps;
        double counter;
        std::string description, reward, label;
    };
    // Without translations the texts show their keys.
    const Case cases[] = {
        {{{"1", {{"objectiveCounter", 1}, {"reward", {{"gold", 1500}, {"premium", 3}}}}}}, 0, "*0012_single*", "1.500", "0 / 1"},
        {{{"1", {{"objectiveCounter", 8}, {"reward", {{"premium", 3}}}}}}, 2, "*0012_multiple*", "3", "2 / 8"},
        {{{"1", {{"objectiveCounter", 0}, {"reward", {{"gold", 0}, {"premium", "x"}}}}}}, 4, "*0012_single*", "", "4 / 0"},
        {{{"1", {{"objectiveCounter", 5}, {"completed", true}}}, {"2", {{"objectiveCounter", 9}}}}, 6, "*0012_multiple*", "", "6 / 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description + " " + c.label);
        auto achievement = std::make_shared<game::model::achievements::Achievement>(
            12, json{{"category", 1}, {"subcategory", 0}, {"position", 1}, {"objectiveCounterCurrent", c.counter}, {"steps", c.steps}});
        auto entry = entries::Ongoing::create({achievement, achievement->getOngoingStep()});
        EXPECT_EQ(entry->getDescription()->text, c.description);
        auto reward = std::dynamic_pointer_cast<entries::reward::Resource>(entry->getReward());
        EXPECT_EQ(reward ? reward->getAmount()->text : "", c.reward);
        EXPECT_EQ(entry->getProgressbar()->getLabel()->text, c.label);
        // A later count does not change a bar already made.
        achievement->objectiveCounterCurrent.set(c.counter + 100);
        advance(20);
        EXPECT_EQ(entry->getProgressbar()->getLabel()->text, c.label);
    }
}

}  // namespace
