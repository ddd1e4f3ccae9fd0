// The second tutorial combat ("combat2"): the opponent begins; abilities, the card details of the
// opponent's card, two card plays in one round, the armour, a further play and two turn ends.
#include <algorithm>

#include "core/Application.h"
#include "core/application/layer/OverlayLayerManager.h"
#include "core/application/view/Manager.h"
#include "game/controller/Combat.h"
#include "game/controller/tutorial/steps/CombatSteps.h"
#include "game/model/card/combat/Active.h"
#include "game/view/element/card/Combat.h"
#include "game/view/overlay/card/Detail.h"
#include "platform/display/Display.h"

namespace game::controller::tutorial::steps {
namespace {

const std::string SEQ = "combat2";
constexpr int ENEMY_FIELD = 3;

// Holds the combat's action queue until step 2.
ORV_BATTLE_STEP(Combat2Step1, noTint(), if (auto combat = combatController()) {
    combat->pauseActions();
    combat->setAbilityIconsAreAlwaysActive(true);
} tapText(stepKey(SEQ, 1), standardY(), true););
ORV_BATTLE_STEP(Combat2Step2, noTint(), if (auto combat = combatController()) combat->resumeActions(); endAtOwnRound(););
ORV_BATTLE_STEP(Combat2Step3, tint(), highlightEnemyCardElement(ENEMY_FIELD, "abilities.1"); tapText(stepKey(SEQ, 3), bottom()););

// The opponent's card on field 3 can be held for its details; the step ends when they show. While
// the step exists the card shows as ready.
class Combat2Step4 : public BattleStep {
public:
    explicit Combat2Step4(TutorialPtr c) : BattleStep(std::move(c), tint()) {}

    void customTrigger(const std::string& trigger, const nlohmann::json& data) override {
        BattleStep::customTrigger(trigger, data);
        if (trigger == "cardDetailsShown") nextStep();
    }

protected:
    void build() override {
        BattleStep::build();
        auto card = std::dynamic_pointer_cast<view::element::card::Combat>(enemyCard(ENEMY_FIELD));
        if (card) {
            lift(card, true);
            if (auto m = card->model(); m && !m->ready.get()) {
                m->ready.set(true);
                madeReady = m;
            }
        }
        plainText(stepKey(SEQ, 4), standardX(), bottom());
        showTapAndHoldHand(0, 0, -50, -180);
    }
    void onRemove() override {
        if (auto m = madeReady.lock()) m->ready.set(false);
        madeReady.reset();
        BattleStep::onRemove();
    }

private:
    std::weak_ptr<model::card::combat::Active> madeReady;
};

// Keeps the card details open and highlights them. The details (the card and its ability callouts)
// move to the left edge, shrunk only as far as the strip on their right needs to hold a readable
// box; the box goes into that strip, scaled down where it would not fit.
class Combat2Step5 : public BattleStep {
public:
    static constexpr double MIN_BOX_WIDTH = 240;

    explicit Combat2Step5(TutorialPtr c) : BattleStep(std::move(c), keep()) {}

protected:
    void build() override {
        BattleStep::build();
        auto game = core::gameApplication();
        platform::DisplayObjectPtr open;
        if (game && game->view)
            if (auto manager = game->view->getOverlayManager()) open = manager->getCurrentOverlay();
        if (open) lift(open, false);
        auto details = std::dynamic_pointer_cast<view::overlay::card::Detail>(open);
        auto group = details ? details->detailGroup : nullptr;
        if (group) placeDetails(*group);
        addTextBoxTapToContinueBeside(stepKey(SEQ, 5), group, true);
        if (textBox && group) fitBox(*textBox, group);
    }

private:
    static void placeDetails(platform::DisplayObject& group) {
        const auto& display = platform::Display::current();
        const double w = display.contentWidth(), h = display.contentHeight();
        const double margin = view::component::tutorial::TutorialTextBox::SCREEN_EDGE_MARGIN;
        const auto before = group.contentBounds();
        if (before.empty || before.width() <= 0) return;
        const double natural = before.width() / group.xScale;
        const double room = w - 2 * margin - (MIN_BOX_WIDTH + 2 * margin);
        const double scale = std::clamp(room / natural, 0.1, 1.0);
        group.xScale = group.yScale = scale;
        const auto b = group.contentBounds();
        group.x += margin - b.xMin;
        group.y += (h - b.height()) / 2 - b.yMin;
        group.invalidateContent();
    }
    // The box's sides come in whole steps of its border, so it can come out wider than the strip
    // asked for; scaled down it fits the strip right of the details and the screen's height.
    static void fitBox(platform::DisplayObject& box, const platform::DisplayObjectPtr& details) {
        const auto& display = platform::Display::current();
        const double w = display.contentWidth(), h = display.contentHeight();
        const double margin = view::component::tutorial::TutorialTextBox::SCREEN_EDGE_MARGIN;
        const double left = details ? details->contentBounds().xMax + margin : margin;
        const auto b = box.contentBounds();
        if (b.empty || b.width() <= 0 || b.height() <= 0 || left >= w - margin) return;
        const double scale = std::min({1.0, (w - margin - left) / b.width(), (h - 2 * margin) / b.height()});
        box.xScale *= scale;
        box.yScale *= scale;
        const auto s = box.contentBounds();
        box.x += (left + w - margin) / 2 - (s.xMin + s.xMax) / 2;
        box.y += std::clamp(s.yMin, margin, h - margin - s.height()) - s.yMin;
        box.invalidateContent();
    }
};

ORV_BATTLE_STEP(Combat2Step6, tint(), highlightCardElement(2, "abilities.1"); tapText(stepKey(SEQ, 6), top()); closeOverlays(););
ORV_DRAG_STEP(Combat2Step7, noTint(), true, plainText(stepKey(SEQ, 7), top(), true););
ORV_DRAG_STEP(Combat2Step8, noTint(), true, plainText(stepKey(SEQ, 8), top()););
// After the two cards: the turn ends.
ORV_BATTLE_STEP(Combat2Step9, tint(), endTurnStep(false););
ORV_BATTLE_STEP(Combat2Step10, tint(), highlightCardElement(1, "armor"); tapText(stepKey(SEQ, 10), top()););
ORV_DRAG_STEP(Combat2Step11, noTint(), true, plainText(stepKey(SEQ, 11), top(), true););
ORV_BATTLE_STEP(Combat2Step12, noTint(), endTurnStep(false););
ORV_BATTLE_STEP(Combat2Step13, noTint(), tapText(stepKey(SEQ, 12)););

}  // namespace

ORV_REGISTER_TUTORIAL_STEP("combat2", 1, Combat2Step1);
ORV_REGISTER_TUTORIAL_STEP("combat2", 2, Combat2Step2);
ORV_REGISTER_TUTORIAL_STEP("combat2", 3, Combat2Step3);
ORV_REGISTER_TUTORIAL_STEP("combat2", 4, Combat2Step4);
ORV_REGISTER_TUTORIAL_STEP("combat2", 5, Combat2Step5);
ORV_REGISTER_TUTORIAL_STEP("combat2", 6, Combat2Step6);
ORV_REGISTER_TUTORIAL_STEP("combat2", 7, Combat2Step7);
ORV_REGISTER_TUTORIAL_STEP("combat2", 8, Combat2Step8);
ORV_REGISTER_TUTORIAL_STEP("combat2", 9, Combat2Step9);
ORV_REGISTER_TUTORIAL_STEP("combat2", 10, Combat2Step10);
ORV_REGISTER_TUTORIAL_STEP("combat2", 11, Combat2Step11);
ORV_REGISTER_TUTORIAL_STEP("combat2", 12, Combat2Step12);
ORV_REGISTER_TUTORIAL_STEP("combat2", 13, Combat2Step13);

}  // namespace game::controller::tutorial::steps
