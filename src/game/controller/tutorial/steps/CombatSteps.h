#pragma once
// What the combat sequences' steps share: the text keys ("<sequence>_<n>" of the category
// "tutorial"), the box places, and the end-turn step.
#include <memory>
#include <string>

#include "game/controller/tutorial/Steps.h"
#include "game/view/component/tutorial/BattleTutorialOverlay.h"

namespace game::controller::tutorial::steps {

using view::component::tutorial::BattleTutorialOverlay;
using view::component::tutorial::BoxPosition;
using view::component::tutorial::CardDragExpectedTutorialOverlay;
using view::component::tutorial::TutorialOverlayOptions;
using view::component::tutorial::TutorialTextBox;

inline std::string stepKey(const std::string& sequence, int n) { return sequence + "_" + std::to_string(n); }
inline BoxPosition standardX() { return TutorialTextBox::STANDARD_X_OFFSET; }
inline BoxPosition standardY() { return TutorialTextBox::STANDARD_Y_OFFSET; }
inline BoxPosition top() { return std::string("top"); }
inline BoxPosition bottom() { return std::string("bottom"); }

// A battle step with the text helpers and the end-turn step.
class BattleStep : public BattleTutorialOverlay {
public:
    BattleStep(TutorialPtr c, TutorialOverlayOptions o) : BattleTutorialOverlay(std::move(c), std::move(o)) {}

protected:
    void tapText(const std::string& key, BoxPosition y = standardY(), bool delayed = false) {
        addTextBoxTapToContinue(key, standardX(), std::move(y), delayed);
    }
    void plainText(const std::string& key, BoxPosition x = standardX(), BoxPosition y = standardY(), bool delayed = false) {
        addTextBox(key, std::move(x), std::move(y), delayed);
    }
    // The end-turn button clickable with the tapping finger. The tap hides the finger and, with
    // endAtTap, ends the step; otherwise it frees the screen (restoreAll) and the step ends when
    // the player's next round starts, the screen blocked during the opponent's turn.
    void endTurnStep(bool endAtTap) {
        std::weak_ptr<BattleStep> weak = std::static_pointer_cast<BattleStep>(shared_from_this());
        highlightEndTurn(true, [weak, endAtTap] {
            auto self = weak.lock();
            if (!self || self->isRemoved()) return;
            self->hideDraggingHand();
            if (endAtTap) {
                self->nextStep();
                return;
            }
            self->restoreAll();
        });
        if (!endAtTap) endAtOwnRound();
    }
    // The step ends when the player's next round starts.
    void endAtOwnRound() {
        std::weak_ptr<BattleStep> weak = std::static_pointer_cast<BattleStep>(shared_from_this());
        performActionAfterOwnTurnStarted([weak] {
            if (auto self = weak.lock(); self && !self->isRemoved()) self->nextStep();
        });
    }
};

// A card-drag step with the text helpers.
class CardDragStep : public CardDragExpectedTutorialOverlay {
public:
    CardDragStep(TutorialPtr c, TutorialOverlayOptions o, bool showInstant)
        : CardDragExpectedTutorialOverlay(std::move(c), std::move(o), showInstant) {}

protected:
    void plainText(const std::string& key, BoxPosition y = standardY(), bool delayed = false) {
        addTextBox(key, standardX(), std::move(y), delayed);
    }
};

}  // namespace game::controller::tutorial::steps

// Step classes: NAME on BattleStep or CardDragStep with the options OPTS (and showInstant); the
// rest is the body of the step's construction, run after the base's.
#define ORV_BATTLE_STEP(NAME, OPTS, ...)                                                             \
    class NAME : public ::game::controller::tutorial::steps::BattleStep {                            \
    public:                                                                                          \
        explicit NAME(::game::controller::tutorial::TutorialPtr c) : BattleStep(std::move(c), OPTS) {} \
                                                                                                     \
    protected:                                                                                       \
        void build() override {                                                                      \
            BattleStep::build();                                                                     \
            __VA_ARGS__                                                                              \
        }                                                                                            \
    }
#define ORV_DRAG_STEP(NAME, OPTS, INSTANT, ...)                                                                  \
    class NAME : public ::game::controller::tutorial::steps::CardDragStep {                                      \
    public:                                                                                                      \
        explicit NAME(::game::controller::tutorial::TutorialPtr c) : CardDragStep(std::move(c), OPTS, INSTANT) {} \
                                                                                                                 \
    protected:                                                                                                   \
        void build() override {                                                                                  \
            CardDragStep::build();                                                                               \
            __VA_ARGS__                                                                                          \
        }                                                                                                        \
    }
