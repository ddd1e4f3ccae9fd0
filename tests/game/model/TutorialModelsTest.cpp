// The checkpoint model over snapshot records and the tutorial model's expected-action test.
#include <gtest/gtest.h>

#include "core/ProgrammingError.h"
#include "game/model/Checkpoints.h"
#include "game/model/Tutorial.h"

namespace {

using nlohmann::json;

TEST(CheckpointsModel, ReadsIdsAsNumbersOrTextByGroupNumber) {
    game::model::Checkpoints checkpoints;
    // Groups arrive under numbers but are asked for by name: "1" is app_start, "6" is
    // tutorial_mine and "13" is tutorial_end. The text "1" counts as the id 1, and 2.5 is kept as
    // it is, so the id 2 does not match it. A value that is not a list must not make init fail.
    checkpoints.init({{"1", {1}}, {"6", {"1", 2}}, {"13", {"x", 2.5}}, {"8", "not a list"}});
    struct Case {
        const char* group;
        double id;
        bool reached;
    };
    for (const auto& c : {Case{"app_start", 1, true}, Case{"tutorial_mine", 1, true}, Case{"tutorial_mine", 2, true},
                          Case{"tutorial_mine", 3, false}, Case{"tutorial_end", 2.5, true}, Case{"tutorial_end", 2, false},
                          Case{"tutorial_campaign", 1, false}, Case{"events", 1, false}}) {
        EXPECT_EQ(checkpoints.hasReached(c.group, c.id), c.reached) << c.group << " " << c.id;
    }
    // A second snapshot replaces every group; a group it lacks is emptied, the arrays stay the same.
    const auto mineIds = checkpoints.ids("tutorial_mine");
    checkpoints.init({{"2", {1, 2}}});
    EXPECT_FALSE(checkpoints.hasReached("tutorial_mine", 1));
    EXPECT_EQ(checkpoints.ids("tutorial_mine"), mineIds);
    EXPECT_TRUE(checkpoints.hasReached("tutorial_combat", 2));
    // An unknown group name is a mistake in the calling code and throws, whereas a known group
    // without ids just answers false.
    EXPECT_THROW(checkpoints.hasReached("tutorial_nothing", 1), core::ProgrammingError);
}

TEST(CheckpointsModel, SetReachedAppendsEvenWhenReachedAlready) {
    game::model::Checkpoints checkpoints;
    checkpoints.init(json::object());
    checkpoints.setReached("tutorial_booster", 1);
    checkpoints.setReached("tutorial_booster", 1);
    EXPECT_TRUE(checkpoints.hasReached("tutorial_booster", 1));
    // Duplicates are kept, so the count tells how often setReached ran, not how many different
    // checkpoints were reached.
    EXPECT_EQ(checkpoints.ids("tutorial_booster")->getCount(), 2);
    EXPECT_EQ(checkpoints.ids("tutorial_booster")->getByIndex(1), json(1));
}

TEST(TutorialModel, IsFieldAllowedTarget) {
    struct Case {
        const char* label;
        json expectation;  // null: none set
        int field;
        // Without a value the matching check is left out: the spell is allowed on field 4 although
        // the expectation names character 2 and source slot 1.
        std::optional<int> character, source;
        bool allowed;
    };
    const json card = {{"action", "playCard"}, {"sourceSlots", {2}}, {"targetSlots", {3}}, {"targetCharacter", 1}};
    const json spell = {{"action", "castSpell"}, {"sourceSlots", {1}}, {"targetSlots", {3, 4}}, {"targetCharacter", 2}};
    // Numbers given as text read as the numbers they spell, in every slot and the character alike.
    const json texts = {{"action", "castSpell"}, {"sourceSlots", {" 2 "}}, {"targetSlots", {"3", "4.0"}}, {"targetCharacter", "2"}};
    // None of these entries stands for a slot: 2.5 is not cut to 2, nor is "-3" read as 3. The
    // lists still restrict the move, so having no readable slot means that nothing matches, not
    // that everything is allowed.
    const json unreadable = {{"action", "playCard"}, {"sourceSlots", {"2a", 2.5}}, {"targetSlots", {"three", "-3", nullptr, "3.5"}}};
    // The two unreadable cases part the checks: the first passes source 2, the second passes no
    // source, so there the field alone leads to the refusal.
    const std::vector<Case> cases = {
        {"nothing expected yet", nullptr, 5, std::nullopt, 1, true},
        {"\".*\" expects nothing", {{"action", ".*"}}, 5, 2, 3, true},
        {"hand slot 1 to field 3", card, 3, std::nullopt, 1, false},
        {"hand slot 2 to field 3", card, 3, std::nullopt, 2, true},
        {"hand slot 2 to field 4", card, 4, std::nullopt, 2, false},
        {"spell on field 3 of character 1", spell, 3, 1, std::nullopt, false},
        {"spell on field 3 of character 2", spell, 3, 2, std::nullopt, true},
        {"spell on field 4 without a character", spell, 4, std::nullopt, std::nullopt, true},
        {"text slots: source 2 to field 3 of character 2", texts, 3, 2, 2, true},
        {"text slots: field 4.0 is field 4", texts, 4, std::nullopt, 2, true},
        {"text slots: source 1 is not source 2", texts, 3, 2, 1, false},
        {"text slots: character 1 is not character 2", texts, 3, 1, 2, false},
        {"unreadable texts and fractions match no source", unreadable, 3, std::nullopt, 2, false},
        {"unreadable texts and negatives match no field", unreadable, 3, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        game::model::Tutorial tutorial;
        // A null expectation means that setExpectedAction is not called at all, which tests the
        // state of a new tutorial, where any field is allowed.
        if (!c.expectation.is_null()) tutorial.setExpectedAction(c.expectation);
        EXPECT_EQ(tutorial.isFieldAllowedTarget(c.field, c.character, c.source), c.allowed) << c.label;
    }
}

TEST(TutorialModel, TheFirstSlotsReadByTheSameRuleSkipWhatStandsForNoSlot) {
    const game::model::tutorial::ExpectedAction expected(
        json{{"action", "playCard"}, {"sourceSlots", {"x", "2", 1}}, {"targetSlots", {1.5, 4}}});
    // "x" is skipped and the text "2" is the first readable entry, so it wins over the later
    // number 1.
    EXPECT_EQ(expected.firstSourceSlot(), 2);
    // The fraction 1.5 is no slot, so the search goes on to 4. Without any list, as in the next
    // check, the result is empty.
    EXPECT_EQ(expected.firstTargetSlot(), 4);
    EXPECT_FALSE(game::model::tutorial::ExpectedAction(json{{"action", "castSpell"}}).firstTargetSlot());
}

TEST(TutorialModel, OnlyTheNextExpectationReplacesOrClearsTheCurrentOne) {
    game::model::Tutorial tutorial;
    EXPECT_FALSE(tutorial.getExpectedAction());
    tutorial.setExpectedAction({{"action", "castSpell"}, {"sourceSlots", {1}}, {"targetSlots", {301}}, {"targetCharacter", 2}});
    ASSERT_TRUE(tutorial.getExpectedAction());
    EXPECT_EQ(tutorial.getExpectedAction()->action, "castSpell");
    EXPECT_EQ(tutorial.getExpectedAction()->targetCharacter, json(2));
    // The action ".*" clears the expectation instead of being stored as one, so the getter returns
    // nothing again. The tutorial itself stays active, as the last check shows.
    tutorial.setExpectedAction({{"action", ".*"}});
    EXPECT_FALSE(tutorial.getExpectedAction());
    EXPECT_TRUE(tutorial.isActive());
}

}  // namespace
