#pragma once
// The base of the combat tutorial steps. It works on the combat scene: lifts hand cards, card
// elements, spells, avatars and the end-turn button above the dimming, restricts which spells may
// be cast and whether cards may be dragged, blocks the screen during the opponent's turn while it
// waits for the player's next round, and shows the fingers that demonstrate a drag, a tap or a tap
// and hold. The player is combatant 1, the opponent combatant 2.
//
// While the step exists the scene's dragging layer lives inside the step, above both layers, so a
// dragged card shows above the dimming; the step's end gives it back.
//
// The step holds the scene and everything of it weakly. When the combat scene goes while the step
// is shown (the combat ended), the step cancels its timers and subscriptions, touches nothing of
// the scene again and finishes the sequence: every later combat step needs the scene.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/view/component/tutorial/Finger.h"
#include "game/view/component/tutorial/TutorialOverlay.h"

namespace game::view::scene {
class Combat;
}
namespace game::model {
class Tutorial;
}
namespace game::controller {
class Combat;
}
namespace game::model::combat::character {
class Abstract;
}
namespace game::view::component::combat {
class Character;
}

namespace game::view::component::tutorial {

class BattleTutorialOverlay : public TutorialOverlay {
public:
    // Offsets from the content centre.
    static constexpr double CARD_SLOT_X = 150, CARD_SLOT_X_OFFSET = 140, CARD_SLOT_Y = 250;
    static constexpr double FIELD_SLOT_X = -390, FIELD_SLOT_X_OFFSET = 163, FIELD_SLOT_Y = 30;
    static constexpr int ALL_CARD_SLOTS[] = {1, 2, 3};
    static constexpr int ALL_SPELL_SLOTS[] = {1, 3, 2};
    static constexpr double CARD_PLAYED_DELAY_MS = 500;
    static constexpr double PULSE_MS = 500, PULSE_SCALE_MIN = 0.4, PULSE_SCALE_MAX = 3;
    static constexpr int PULSES = 3;
    static constexpr double END_TURN_HAND_START_X = 300, END_TURN_HAND_START_Y = 100;
    static constexpr double END_TURN_HAND_END_X = 420, END_TURN_HAND_END_Y = -70;

    // The step options the combat sequences use.
    static TutorialOverlayOptions tint() { return {}; }
    static TutorialOverlayOptions noTint() { return {.hasTinting = false}; }
    static TutorialOverlayOptions keep() { return {.keepOverlays = true}; }
    static TutorialOverlayOptions freeOptions() { return {.hasTinting = false, .isClickBlocking = false}; }

    BattleTutorialOverlay(std::shared_ptr<controller::Tutorial> tutorialController, TutorialOverlayOptions options = {});
    ~BattleTutorialOverlay() override;

    void customTrigger(const std::string& trigger, const nlohmann::json& data) override;

    // The combat scene while it lives; null once it went.
    std::shared_ptr<scene::Combat> getScene() const;
    bool hasLostScene() const { return sceneLost_; }
    const std::shared_ptr<Finger>& getHand() const { return hand; }
    const std::shared_ptr<platform::Rect>& getClickBlocker() const { return clickBlocker; }
    bool waitsForOwnTurn() const { return static_cast<bool>(onOwnTurnStart); }
    const char* typeName() const override { return "game.view.component.tutorial.BattleTutorialOverlay"; }

protected:
    // The battle step's construction; a step's own build() calls it first.
    void build() override;
    void nextStep() override;
    void onRemove() override;

    void highlightHandCards(bool makeClickable, bool highlightPlayableCards);
    void setCardHighlight(const std::vector<int>& slots, bool state);
    void highlightCardElement(int cardSlot, const std::string& tutorialObjectId);
    void highlightEnemyCardElement(int fieldIdx, const std::string& tutorialObjectId);
    void highlightSpell(bool makeClickable, int characterId, int slot, bool allowTapAndHoldForAll);
    void disableCardTapAndHold();
    void setAllowCardDrag(bool allowCardDrag);
    void highlightEndTurn(bool makeClickable, std::function<void()> additionalOnTouch = {});
    void performActionAfterOwnTurnStarted(std::function<void()> action);
    void performActionAfterCardPlayed(std::function<void()> delayedAction, std::function<void()> instantAction = {});
    void showDraggingHand();
    void showDraggingHandWithCustomCoordinates(double startX, double startY, double endX, double endY,
                                               std::function<void()> callback = {});
    void showClickingHand(double startX, double startY, double endX, double endY);
    void showTapAndHoldHand(double startX, double startY, double endX, double endY);
    void hideDraggingHand();
    void closeOverlays();
    void makeAvatarsClickable();
    // Lifts an object of the scene as clickable or highlighted.
    void lift(const platform::DisplayObjectPtr& object, bool clickable);

    // The hand card view of the player's slot, the opponent's battlefield card of a field.
    platform::DisplayObjectPtr handCard(int slot) const;
    platform::DisplayObjectPtr enemyCard(int field) const;
    // The side view of a combatant (1: the player, 2: the opponent), or none.
    std::shared_ptr<component::combat::Character> side(int characterId) const;
    // The spell slot view of a side (the empty-slot image where it has no spell), or none.
    platform::DisplayObjectPtr spellSlot(int characterId, int slot) const;
    // The draw pile of a side, or none.
    platform::DisplayObjectPtr drawPile(int characterId) const;
    std::shared_ptr<model::Tutorial> tutorialModel() const;
    std::shared_ptr<controller::Combat> combatController() const;
    // The running step of the sequence still this one (not ended meanwhile).
    bool isCurrentStep() const;
    // A tagged timer of the step; it goes with the step.
    void after(double ms, std::function<void()> action);

    std::shared_ptr<Finger> hand;
    std::function<void()> onOwnTurnStart;

private:
    struct CardElementRecord {
        std::weak_ptr<platform::DisplayObject> element;
        std::weak_ptr<platform::Group> parent;
        double x = 0, y = 0;
        std::weak_ptr<platform::Group> holder;
    };

    void pulse(const platform::DisplayObjectPtr& element);
    void restoreCardElements();
    void restoreDragLayer();
    void sceneRemoved();
    void releaseScene();
    void setHand(std::shared_ptr<Finger> finger);
    std::weak_ptr<BattleTutorialOverlay> weakSelf();

    std::weak_ptr<scene::Combat> scene_;
    std::weak_ptr<platform::DisplayObject> sceneView_;
    platform::DisplayObject::ListenerId sceneListener_ = 0;
    bool sceneLost_ = false;
    std::vector<CardElementRecord> displayObjsToRestore;
    std::weak_ptr<platform::Group> dragLayer_, dragLayerParent;
    std::shared_ptr<platform::Rect> clickBlocker;
    std::unique_ptr<core::TouchHandler> clickBlockerHandler;
    std::string timerTag_;
    std::string pulseTag_;
    bool cardPlayedSubscribed_ = false;
    // The player's combatant whose battlefield the step listens to.
    std::weak_ptr<model::combat::character::Abstract> cardPlayedModel_;
};

// The step that waits for the player to play the card the combat server expects. With showInstant
// the hint shows at once when a "playCard" is expected; otherwise (or when none was) it shows at the
// next "newExpectedAction" that expects one. The step ends 500 ms after the player's card landed.
class CardDragExpectedTutorialOverlay : public BattleTutorialOverlay {
public:
    CardDragExpectedTutorialOverlay(std::shared_ptr<controller::Tutorial> tutorialController, TutorialOverlayOptions options,
                                    bool showInstant);

    void customTrigger(const std::string& trigger, const nlohmann::json& data) override;
    bool isShowInstant() const { return showInstant; }
    bool hasShowInstantFailed() const { return showInstantFailed; }
    const char* typeName() const override { return "game.view.component.tutorial.CardDragExpectedTutorialOverlay"; }

protected:
    void build() override;

private:
    bool expectsPlayCard() const;
    void showHint();

    bool showInstant = false;
    bool showInstantFailed = false;
};

}  // namespace game::view::component::tutorial
