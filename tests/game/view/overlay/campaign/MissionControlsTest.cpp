// The mission overlay's controls over battle models: battle button states, stars and icons, the
// large view, the difficulty rows' locks and unlock animation, the pulse, the rewards and the title.
#include <gtest/gtest.h>

#include "game/model/campaign/Battleset.h"
#include "game/view/ViewFixture.h"
#include "game/view/overlay/campaign/mission/BattleSelection.h"
#include "game/view/overlay/campaign/mission/DifficultySelection.h"
#include "game/view/overlay/campaign/mission/Parts.h"

namespace {

using namespace game::view::overlay::campaign::mission;
using game::model::campaign::Battle;
using game::model::campaign::Battleset;
using nlohmann::json;

// Builds a battle record with one entry for each flag, filed under easy, medium and hard in that
// order, so the length of the vector decides which difficulties exist. {true} gives a battle with
// easy alone, which is how the cases below make a tutorial battle. More than three flags would
// read past the end of the names.
json difficulties(std::vector<bool> completed) {
    json b = json::object();
    const char* names[] = {"easy", "medium", "hard"};
    for (std::size_t d = 0; d < completed.size(); ++d) b[names[d]] = {{"completed", completed[d]}, {"npc", {{"id", 7}, {"level", 3}}}};
    return b;
}

// Battle keys count from "1", so battles[0] is stored as battle 1 and matches the battle ids the
// tests use. The finished count is passed separately from the completed flags; the tests may give
// a count of 2 while no difficulty is completed.
std::shared_ptr<Battleset> set(int finished, std::vector<std::vector<bool>> battles) {
    json record = {{"id", 3}, {"finishedBattle", finished}, {"finishedDifficulty", "none"}, {"battles", json::object()}};
    for (std::size_t n = 0; n < battles.size(); ++n) record["battles"][std::to_string(n + 1)] = difficulties(battles[n]);
    return std::make_shared<Battleset>(record);
}

class MissionControls : public gameviewtest::ViewTest {};

// The fill follows the unbroken run of completed difficulties from easy upwards, so medium alone
// counts for nothing. The state passed in is "unlocked" in each case, which means the "locked"
// icon here comes from the completed flags and not from the state.
TEST_F(MissionControls, BattleButtonsShowStateStarsAndIcon) {
    struct Case {
        std::vector<bool> completed;
        double fill;
        const char* icon;
    } cases[] = {
        {{false, false, false}, 0, "locked"},
        {{true, false, false}, 0.32, "easy"},
        {{true, true, false}, 0.68, "medium"},
        {{true, true, true}, 1, "hard"},
        {{false, true, false}, 0, "locked"},  // medium without easy: no star
        {{true}, 0, "hard"},                  // a completed tutorial battle: the hat, the "hard" icon
        {{false}, 0, "locked"},
    };
    for (const auto& c : cases) {
        auto battle = std::make_shared<Battle>(difficulties(c.completed));
        auto button = battleSelection::BattleButton::create({.battleModel = battle, .battleId = 1, .battleState = "unlocked"});
        EXPECT_DOUBLE_EQ(button->getStarFill(), c.fill);
        EXPECT_EQ(button->getIconName(), c.icon);
    }
}

// A battle is open when its number is at most the finished count plus one. With 2 finished,
// battles 1 to 3 are open and 4 is locked; with 0 only battle 1 is. The selected battle shows
// "selected" in place of "unlocked".
TEST_F(MissionControls, BattleStatesFollowTheFinishedCount) {
    const std::vector<bool> none = {false, false, false};
    struct Case {
        int finished;
        std::vector<const char*> states;  // battles 1 to 4 with battle 1 selected
    } cases[] = {{0, {"selected", "locked", "locked", "locked"}}, {2, {"selected", "unlocked", "unlocked", "locked"}}};
    for (const auto& c : cases) {
        auto selection = BattleSelection::create({.battleSetModel = set(c.finished, {none, none, none, none}), .selectedBattleId = 1});
        stage()->insert(selection);
        for (int n = 1; n <= 4; ++n) {
            auto button = selection->getButton(n);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->options.battleState, c.states[n - 1]) << c.finished << " " << n;
            // The std::string makes this compare text; two plain character pointers would be
            // compared by address.
            const bool locked = std::string(c.states[n - 1]) == "locked";
            EXPECT_EQ(button->hasNumber(), !locked);
            EXPECT_EQ(button->getPressButton()->isActive(), !locked);
        }
        selection->removeSelf();
    }
}

TEST_F(MissionControls, PulseRunsOnceForTheSelectedBattleAndEndsOnTheOldOne) {
    // A finished count of 4 leaves none of the four battles locked, so battle 3 can take over the
    // selection below.
    const std::vector<bool> none = {false, false, false};
    auto selection = BattleSelection::create({.battleSetModel = set(4, {none, none, none, none}), .selectedBattleId = 1});
    stage()->insert(selection);
    advance(100);
    EXPECT_EQ(selection->getPulse(1), BattleSelection::Pulse::Pulsing);
    // Taken in the middle of the growth, so a pulse started again from its resting scale would
    // show up as a smaller value.
    const double scaleMid = selection->getButton(1)->xScale;
    selection->setSelectedBattle(1);  // no second loop: the scale goes on from where it is
    advance(16);
    EXPECT_GE(selection->getButton(1)->xScale, scaleMid);
    selection->setSelectedBattle(3);
    // The old battle's pulse is not cut off: it stays in Finishing until its scale has run back,
    // and only then becomes Idle at exactly 1.
    EXPECT_EQ(selection->getPulse(1), BattleSelection::Pulse::Finishing);
    EXPECT_EQ(selection->getPulse(3), BattleSelection::Pulse::Pulsing);
    advance(900);
    EXPECT_EQ(selection->getPulse(1), BattleSelection::Pulse::Idle);
    EXPECT_DOUBLE_EQ(selection->getButton(1)->xScale, 1);
}

// No difficulty of this battle is completed, so fill and icon can only come from the selected
// difficulty. The small battle button would show an empty star and "locked" for the same model.
TEST_F(MissionControls, LargeViewShowsTheSelectedDifficulty) {
    auto battle = std::make_shared<Battle>(difficulties({false, false, false}));
    const struct {
        int difficulty;
        double fill;
        const char* icon;
    } cases[] = {{1, 0.32, "easy"}, {2, 0.68, "medium"}, {3, 1, "hard"}};
    for (const auto& c : cases) {
        auto big = battleSelection::SelectedBattleButton::create(
            {.battleModel = battle, .battleId = 2, .battleState = "selected", .selectedDifficulty = c.difficulty});
        EXPECT_DOUBLE_EQ(big->getStarFill(), c.fill);
        EXPECT_EQ(big->getIconName(), c.icon);
    }
}

// A row can be pressed if its difficulty is completed or is the next one after those. With easy
// completed, easy and medium are open and hard keeps its lock. An open row has no lock object at
// all, not a hidden one.
TEST_F(MissionControls, DifficultyRowsAreLockedAboveTheLatestUnlocked) {
    struct Case {
        std::vector<bool> completed;
        std::vector<bool> pressable;  // easy, medium, hard
    } cases[] = {{{false, false, false}, {true, false, false}}, {{true, false, false}, {true, true, false}},
                 {{true, true, true}, {true, true, true}}};
    for (const auto& c : cases) {
        auto selection = DifficultySelection::create({.battleModel = std::make_shared<Battle>(difficulties(c.completed)),
                                                      .selectedDifficultyId = 1});
        stage()->insert(selection);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(selection->getRow(i)->button->isActive(), c.pressable[i - 1]) << i;
            EXPECT_EQ(selection->getRow(i)->lock != nullptr, !c.pressable[i - 1]) << i;
        }
        EXPECT_FALSE(selection->isDroppedDown());
        EXPECT_EQ(selection->getRow(1)->alpha, 0);
        // Pressing the text of the selected difficulty drops the list down. The state and the
        // rows' alpha change at once, so no time has to pass before the checks.
        selection->getSelectedText()->getButton()->triggerPressEvent();
        EXPECT_TRUE(selection->isDroppedDown());
        EXPECT_EQ(selection->getRow(2)->alpha, 1);
        selection->removeSelf();
    }
}

TEST_F(MissionControls, ADifficultyUnlockedByTheLastFightAnimatesOnce) {
    auto battle = std::make_shared<Battle>(difficulties({false, false, false}));
    // The second set of data, with easy now completed, is what makes medium count as unlocked by
    // play. The model keeps its id, 2, until the animation has run.
    battle->setBattleData(difficulties({true, false, false}));
    ASSERT_EQ(battle->getUnlockedInGameDifficultyId(), 2);
    auto selection = DifficultySelection::create({.battleModel = battle, .selectedDifficultyId = 2});
    stage()->insert(selection);
    EXPECT_TRUE(selection->getRow(2)->unlocking);
    advance(150 + 1200);
    EXPECT_FALSE(selection->getRow(2)->unlocking);
    EXPECT_EQ(selection->getRow(2)->lock, nullptr);
    // The finished animation also clears the id in the model. That is why handing over the same
    // battle again, just below, starts no second animation.
    EXPECT_FALSE(battle->getUnlockedInGameDifficultyId().has_value());
    selection->setSelectedBattle(battle);
    EXPECT_FALSE(selection->getRow(2)->unlocking);
}

TEST_F(MissionControls, RewardsFormatTheirAmountsAndShowTheReducedMarker) {
    // 999 and 1000 lie on both sides of the first separator, and a million below needs two. The
    // one reduced flag switches the markers of both amounts.
    auto reward = Reward::create({.xp = 999, .gold = 1000, .reduced = true});
    EXPECT_EQ(reward->gold().amount->text, "1.000");
    EXPECT_EQ(reward->xp().amount->text, "999");
    EXPECT_EQ(reward->gold().marker->alpha, 1);
    EXPECT_EQ(reward->xp().marker->alpha, 1);
    // New rewards are written into the existing object, so the marker shown before has to be
    // hidden again.
    reward->setRewards({.xp = 1000000, .gold = 250, .reduced = false});
    EXPECT_EQ(reward->gold().amount->text, "250");
    EXPECT_EQ(reward->xp().amount->text, "1.000.000");
    EXPECT_EQ(reward->gold().marker->alpha, 0);
    EXPECT_EQ(reward->xp().marker->alpha, 0);
}

// The pre-title carries the plain number and leaves it out for set 0, while the title key pads the
// id: 12 becomes 0012 and 0 becomes 0000.
TEST_F(MissionControls, TitleWritesTheSetIdWithFourDigits) {
    auto tutorial = Title::create(0);
    auto twelve = Title::create(12);
    EXPECT_NE(twelve->getPreTitle().find("12"), std::string::npos);
    EXPECT_EQ(tutorial->getPreTitle().find('0'), std::string::npos);
    // Without a translation table the key itself is shown.
    EXPECT_NE(twelve->getTitle().find("0012"), std::string::npos);
    EXPECT_NE(tutorial->getTitle().find("0000"), std::string::npos);
}

}  // namespace
