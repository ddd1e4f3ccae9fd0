// The third and fourth tutorial combats ("combat3", "combat4"): the spells and avatars, a card, the
// turn, then a cast of spell 1 once the player's next round brings its expectation.
#include "game/controller/tutorial/steps/CombatSteps.h"
#include "game/model/Tutorial.h"

namespace game::controller::tutorial::steps {
namespace {

const std::string SEQ = "combat3";

// Opens its text at every round start (none before); a tap ends it once a round has started.
class Combat3Step1 : public BattleStep {
public:
    explicit Combat3Step1(TutorialPtr c) : BattleStep(std::move(c), noTint()) {}

    void customTrigger(const std::string& trigger, const nlohmann::json& data) override {
        BattleStep::customTrigger(trigger, data);
        if (trigger != "roundStarted") return;
        if (textBox) textBox->removeSelf();
        // At the middle: at the top it would hide the opponent's avatar, which the step lifts.
        tapText(stepKey(SEQ, 1), standardY());
    }

protected:
    void build() override {
        BattleStep::build();
        highlightHandCards(true, false);
        makeAvatarsClickable();
        highlightSpell(false, 1, 1, true);
    }
};

ORV_BATTLE_STEP(Combat3Step2, tint(), highlightSpell(false, 1, 1, true); tapText(stepKey(SEQ, 2), top()););
ORV_DRAG_STEP(Combat3Step3, noTint(), true, makeAvatarsClickable(); highlightSpell(false, 1, 1, true);
              plainText(stepKey(SEQ, 3), top()););
ORV_BATTLE_STEP(Combat3Step4, tint(), endTurnStep(true););

// Waits for two round starts (the opponent's, then the player's) and a "castSpell" expectation;
// then shows the spell hint. Ends at the cast.
class Combat3Step5 : public BattleStep {
public:
    static constexpr double HAND_START_X = -460, HAND_START_Y = 200;
    static constexpr double HAND_END_X = -400, HAND_END_X_OFFSET = 150, HAND_END_Y = -200;
    static constexpr int DEFAULT_TARGET = 3;

    explicit Combat3Step5(TutorialPtr c) : BattleStep(std::move(c), noTint()) {}

    void customTrigger(const std::string& trigger, const nlohmann::json& data) override {
        // The turn handling of the base is not used.
        if (trigger == "roundStarted") {
            if (turnCounter == 2) tryHint();
            else ++turnCounter;
        } else if (trigger == "newExpectedAction") {
            if (turnCounter == 2) tryHint();
        } else if (trigger == "spellCasted") {
            nextStep();
        }
        (void)data;
    }
    int getTurnCounter() const { return turnCounter; }

private:
    void tryHint() {
        auto tutorial = tutorialModel();
        const auto& expected = tutorial ? tutorial->getExpectedAction() : std::nullopt;
        if (turnCounter != 2 || !expected || expected->action != "castSpell" || !getScene()) return;
        highlightSpell(true, 1, 1, true);
        if (textBox) textBox->removeSelf();
        plainText(stepKey(SEQ, 4), 50.0, bottom());
        const int t = expected->firstTargetSlot().value_or(DEFAULT_TARGET);
        showDraggingHandWithCustomCoordinates(HAND_START_X, HAND_START_Y, HAND_END_X + HAND_END_X_OFFSET * (t - 1), HAND_END_Y);
        if (auto spell = spellSlot(1, 1)) lift(spell, true);
    }

    int turnCounter = 0;
};

ORV_BATTLE_STEP(Combat3Step6, noTint(), tapText(stepKey(SEQ, 6), standardY(), true););
ORV_BATTLE_STEP(Combat4Step1, noTint(), tapText(stepKey("combat4", 1)););

}  // namespace

ORV_REGISTER_TUTORIAL_STEP("combat3", 1, Combat3Step1);
ORV_REGISTER_TUTORIAL_STEP("combat3", 2, Combat3Step2);
ORV_REGISTER_TUTORIAL_STEP("combat3", 3, Combat3Step3);
ORV_REGISTER_TUTORIAL_STEP("combat3", 4, Combat3Step4);
ORV_REGISTER_TUTORIAL_STEP("combat3", 5, Combat3Step5);
ORV_REGISTER_TUTORIAL_STEP("combat3", 6, Combat3Step6);
ORV_REGISTER_TUTORIAL_STEP("combat4", 1, Combat4Step1);

}  // namespace game::controller::tutorial::steps
