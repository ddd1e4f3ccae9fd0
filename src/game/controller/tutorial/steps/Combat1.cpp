// The first tutorial combat ("combat1"): the combat screen explained step by step; the player plays
// a card in three rounds and ends the turn twice in between. Dragging is off until step 9.
#include "core/helper/errorReport.h"
#include "game/controller/tutorial/steps/CombatSteps.h"

namespace game::controller::tutorial::steps {
namespace {

const std::string SEQ = "combat1";
const std::string MASKS = "game/assets/img/tutorial/combat1/";

ORV_BATTLE_STEP(Combat1Step1, tint(), setAllowCardDrag(false); tapText(stepKey(SEQ, 1), standardY(), true););
ORV_BATTLE_STEP(Combat1Step2, tint(), addMask(MASKS + "mask_legends.jpg"); tapText(stepKey(SEQ, 2)););
// The hand reaches up to the middle of the screen (higher still while a card is raised): the box
// of the steps that show it stands at the top.
ORV_BATTLE_STEP(Combat1Step3, tint(), highlightHandCards(false, false); tapText(stepKey(SEQ, 3), top()););
ORV_BATTLE_STEP(Combat1Step4, tint(), addMask(MASKS + "mask_attack.jpg"); tapText(stepKey(SEQ, 4)););
ORV_BATTLE_STEP(Combat1Step5, tint(), addMask(MASKS + "mask_health.jpg"); tapText(stepKey(SEQ, 5)););
ORV_BATTLE_STEP(Combat1Step6, tint(), addMask(MASKS + "mask_manamana.jpg"); tapText(stepKey(SEQ, 6)););
// The hand cards can be held for their details; dragging is still off.
ORV_BATTLE_STEP(Combat1Step7, tint(), highlightHandCards(true, false); tapText(stepKey(SEQ, 7), top()););
ORV_BATTLE_STEP(Combat1Step8, tint(), addMask(MASKS + "mask_battlefield.jpg"); tapText(stepKey(SEQ, 8), top()););
ORV_DRAG_STEP(Combat1Step9, noTint(), true, disableCardTapAndHold(); setAllowCardDrag(true); plainText(stepKey(SEQ, 9), top()););
ORV_BATTLE_STEP(Combat1Step10, tint(), plainText(stepKey(SEQ, 10)); endTurnStep(false););
ORV_BATTLE_STEP(Combat1Step11, tint(), addMask(MASKS + "mask_ringeldingel.jpg"); tapText(stepKey(SEQ, 11)););
// The player's draw pile, as the side publishes it.
ORV_BATTLE_STEP(Combat1Step12, tint(), if (auto pile = drawPile(1)) lift(pile, false);
                else core::helper::errorReport::logError("Unknown card element ", "stack");
                tapText(stepKey(SEQ, 12), top()););
ORV_DRAG_STEP(Combat1Step13, noTint(), true, disableCardTapAndHold(); plainText(stepKey(SEQ, 13), top()););
ORV_BATTLE_STEP(Combat1Step14, tint(), endTurnStep(false););
// Waits for the next expectation of a card play.
ORV_DRAG_STEP(Combat1Step15, noTint(), false, disableCardTapAndHold(); plainText(stepKey(SEQ, 15), top()););
// After the third card: the turn ends, as after the first two.
ORV_BATTLE_STEP(Combat1Step16, tint(), endTurnStep(false););
ORV_BATTLE_STEP(Combat1Step17, noTint(), disableCardTapAndHold(); tapText(stepKey(SEQ, 17)););

}  // namespace

ORV_REGISTER_TUTORIAL_STEP("combat1", 1, Combat1Step1);
ORV_REGISTER_TUTORIAL_STEP("combat1", 2, Combat1Step2);
ORV_REGISTER_TUTORIAL_STEP("combat1", 3, Combat1Step3);
ORV_REGISTER_TUTORIAL_STEP("combat1", 4, Combat1Step4);
ORV_REGISTER_TUTORIAL_STEP("combat1", 5, Combat1Step5);
ORV_REGISTER_TUTORIAL_STEP("combat1", 6, Combat1Step6);
ORV_REGISTER_TUTORIAL_STEP("combat1", 7, Combat1Step7);
ORV_REGISTER_TUTORIAL_STEP("combat1", 8, Combat1Step8);
ORV_REGISTER_TUTORIAL_STEP("combat1", 9, Combat1Step9);
ORV_REGISTER_TUTORIAL_STEP("combat1", 10, Combat1Step10);
ORV_REGISTER_TUTORIAL_STEP("combat1", 11, Combat1Step11);
ORV_REGISTER_TUTORIAL_STEP("combat1", 12, Combat1Step12);
ORV_REGISTER_TUTORIAL_STEP("combat1", 13, Combat1Step13);
ORV_REGISTER_TUTORIAL_STEP("combat1", 14, Combat1Step14);
ORV_REGISTER_TUTORIAL_STEP("combat1", 15, Combat1Step15);
ORV_REGISTER_TUTORIAL_STEP("combat1", 16, Combat1Step16);
ORV_REGISTER_TUTORIAL_STEP("combat1", 17, Combat1Step17);

}  // namespace game::controller::tutorial::steps
