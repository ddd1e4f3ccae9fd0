/*
 * Runs a tutorial step on top of the live combat scene. build() looks up the scene, listens for
 * its removal, and borrows its dragging layer; the highlight methods then lift scene objects or
 * move card elements into holders inside the step. Progress comes from triggers passed to
 * customTrigger() and from the player's battlefield list. Whatever was borrowed is recorded, and
 * the three ways out, nextStep(), sceneRemoved() and onRemove(), share the same restore and
 * release helpers, which may run more than once. The card-drag step adds its hint and its end
 * condition to this base.
 */
#include "game/view/component/tutorial/BattleTutorialOverlay.h"

#include <algorithm>
#include <cmath>

#include "core/Application.h"
#include "core/TaggedTimer.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "core/helper/Animator.h"
#include "core/helper/errorReport.h"
#include "core/helper/transformHelper.h"
#include "core/helper/tutorialHelper.h"
#include "game/controller/Combat.h"
#include "game/controller/Tutorial.h"
#include "game/model/Combat.h"
#include "game/model/Number.h"
#include "game/model/Tutorial.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/avatar/Abstract.h"
#include "game/view/component/combat/battlefield/Abstract.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/component/combat/spellbar/Abstract.h"
#include "game/view/component/combat/stack/Abstract.h"
#include "game/view/component/tutorial/TutorialDragging.h"
#include "game/view/component/tutorial/TutorialTapAndHold.h"
#include "game/view/element/card/Combat.h"
#include "game/view/element/card/Compact.h"
#include "game/view/scene/Combat.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::tutorial {

namespace {


double centreX() { return platform::Display::current().contentWidth() / 2; }
double centreY() { return platform::Display::current().contentHeight() / 2; }


}  // namespace

BattleTutorialOverlay::BattleTutorialOverlay(std::shared_ptr<controller::Tutorial> tutorialController, TutorialOverlayOptions o)
    : TutorialOverlay(std::move(tutorialController), std::move(o)) {}

BattleTutorialOverlay::~BattleTutorialOverlay() = default;

// Relies on shared_from_this(), so it works only once a shared pointer owns the step. That is why
// the setup that needs it sits in build() and not in the constructor.
std::weak_ptr<BattleTutorialOverlay> BattleTutorialOverlay::weakSelf() {
    return std::static_pointer_cast<BattleTutorialOverlay>(shared_from_this());
}

// The scene counts as gone when the lost flag is set, when scene or view has expired, or when the
// view is already removed though something still holds it. Callers test the result for null
// instead of keeping the scene.
std::shared_ptr<scene::Combat> BattleTutorialOverlay::getScene() const {
    if (sceneLost_) return nullptr;
    auto s = scene_.lock();
    auto v = sceneView_.lock();
    if (!s || !v || v->isRemoved()) return nullptr;
    return s;
}

std::shared_ptr<model::Tutorial> BattleTutorialOverlay::tutorialModel() const {
    auto game = core::gameApplication();
    return game ? game->getModel<model::Tutorial>("tutorial") : nullptr;
}

std::shared_ptr<controller::Combat> BattleTutorialOverlay::combatController() const {
    auto game = core::gameApplication();
    return game ? game->getController<controller::Combat>("combat") : nullptr;
}

bool BattleTutorialOverlay::isCurrentStep() const {
    auto c = getController();
    return c && c->getCurrentStepObj().get() == this;
}

// The action is dropped if the step has been removed by the time the timer fires. The tag lets
// releaseScene() cancel what is still pending.
void BattleTutorialOverlay::after(double ms, std::function<void()> action) {
    auto weak = weakSelf();
    core::timer().performWithDelay(
        ms,
        [weak, action](const platform::TimerEvent&) {
            if (auto self = weak.lock(); self && !self->isRemoved() && action) action();
        },
        timerTag_);
}

void BattleTutorialOverlay::build() {
    // The generated id keeps the tags apart from those of other steps, so cancelling by tag hits
    // just the timers and pulses of this one.
    timerTag_ = "tutorial-battle-" + core::helper::generateId();
    pulseTag_ = timerTag_ + "-pulse";
    auto game = core::gameApplication();
    auto s = game && game->view ? std::dynamic_pointer_cast<scene::Combat>(game->view->getScene("combat")) : nullptr;
    auto weak = weakSelf();
    // Without a combat scene that has a live view the step starts out as lost: getScene() gives
    // null and the helpers that lift scene objects do nothing.
    if (s && s->view() && !s->view()->isRemoved()) {
        scene_ = s;
        sceneView_ = s->view();
        sceneListener_ = s->view()->addEventListener("finalize", [weak](const platform::DisplayEvent&) {
            if (auto self = weak.lock()) self->sceneRemoved();
            return false;
        });
    } else {
        sceneLost_ = true;
    }
    // The click blocker: below both layers, invisible until the opponent's turn.
    const auto& display = platform::Display::current();
    clickBlocker = platform::Rect::create(display.contentWidth(), display.contentHeight());
    clickBlocker->setFillColor(0, 0, 0, 1);
    clickBlocker->alpha = CLEAR_ALPHA;
    clickBlocker->isVisible = false;
    insert(clickBlocker);
    clickBlocker->toBack();
    clickBlockerHandler = std::make_unique<core::TouchHandler>(clickBlocker);
    clickBlockerHandler->addTouchListener("onTap", [](const core::TouchEvent&) { return true; });
    clickBlockerHandler->addTouchListener("default", [](const core::TouchEvent&) { return true; });
    clickBlocker->addEventListener("tap", [](const platform::DisplayEvent&) { return true; });
    // The dragging layer: above both layers, so a dragged card shows above the dimming.
    if (auto sc = getScene(); sc && sc->draggingLayer && sc->draggingLayer->isValid()) {
        // The parent must be noted before the insert below, which moves the layer into the step;
        // restoreDragLayer() needs it to find the way back.
        dragLayer_ = sc->draggingLayer;
        dragLayerParent = sc->draggingLayer->parent();
        insert(sc->draggingLayer);
    }
    if (!*options.keepOverlays) closeOverlays();
}

void BattleTutorialOverlay::customTrigger(const std::string& trigger, const nlohmann::json& data) {
    TutorialOverlay::customTrigger(trigger, data);
    if (!onOwnTurnStart) return;
    // The data may hold no usable number; the result is then empty and equals neither 2 nor 1, so
    // the trigger changes nothing here.
    const auto characterNr = model::tutorial::ExpectedAction::slotNumber(data);
    if (trigger == "switchRound" && characterNr == 2) {
        if (clickBlocker) clickBlocker->isVisible = true;
    } else if (trigger == "roundStarted" && characterNr == 1) {
        if (clickBlocker) clickBlocker->isVisible = false;
        // The action is copied before the call because it may set or clear onOwnTurnStart itself,
        // for instance by ending the step, which would destroy the function while it runs. It is
        // not cleared here, so a later round start of the player runs it again unless it was
        // replaced.
        auto action = onOwnTurnStart;
        action();
    }
}

// ---- the scene's parts ----

platform::DisplayObjectPtr BattleTutorialOverlay::handCard(int slot) const {
    auto s = getScene();
    if (!s || !s->character[0] || !s->character[0]->getHand()) return nullptr;
    return s->character[0]->getHand()->getCard(slot);
}

platform::DisplayObjectPtr BattleTutorialOverlay::enemyCard(int field) const {
    auto s = getScene();
    if (!s || !s->battlefieldView || !s->battlefieldView->getAreaEnemy()) return nullptr;
    return s->battlefieldView->getAreaEnemy()->cardView(field);
}

// Combatant numbers start at 1 while the scene's array starts at 0, so combatant 2 is
// character[1]. Other numbers give none instead of reading past the array.
std::shared_ptr<component::combat::Character> BattleTutorialOverlay::side(int characterId) const {
    auto s = getScene();
    if (!s || characterId < 1 || characterId > 2) return nullptr;
    return s->character[characterId - 1];
}

platform::DisplayObjectPtr BattleTutorialOverlay::drawPile(int characterId) const {
    auto c = side(characterId);
    return c ? c->getStack() : nullptr;
}

platform::DisplayObjectPtr BattleTutorialOverlay::spellSlot(int characterId, int slot) const {
    auto c = side(characterId);
    if (!c || !c->getSpellbarView() || slot < 1 || slot > component::combat::spellbar::Abstract::SLOTS) return nullptr;
    return c->getSpellbarView()->getSlotView(slot);
}

// Does nothing without an object or a live scene, so callers can pass on what a lookup returned.
void BattleTutorialOverlay::lift(const platform::DisplayObjectPtr& object, bool clickable) {
    if (!object || !getScene()) return;
    if (clickable) addClickable(object);
    else addHighlighted(object);
}

// ---- hand cards ----

void BattleTutorialOverlay::highlightHandCards(bool makeClickable, bool highlightPlayableCards) {
    // A slot without a card is skipped, so a partly empty hand is fine.
    for (int slot : ALL_CARD_SLOTS)
        if (auto card = handCard(slot)) lift(card, makeClickable);
    if (!highlightPlayableCards) return;
    auto tutorial = tutorialModel();
    if (!tutorial || !tutorial->getExpectedAction()) return;
    // The expected action's source slots can hold values that are no slot number; these are left
    // out, and only the cards in the remaining slots get the tutorial highlight.
    std::vector<int> slots;
    for (const auto& s : tutorial->getExpectedAction()->sourceSlots)
        if (auto n = model::tutorial::ExpectedAction::slotNumber(s)) slots.push_back(*n);
    setCardHighlight(slots, true);
}

void BattleTutorialOverlay::setCardHighlight(const std::vector<int>& slots, bool state) {
    for (int slot : slots)
        if (auto compact = std::dynamic_pointer_cast<element::card::Compact>(handCard(slot))) compact->setTutorialHighlight(state);
}

// Takes one element out of a hand card's front and shows it above the dimming at the same place,
// while the rest of the card stays where it is. restoreCardElements() puts it back at the end of
// the step.
void BattleTutorialOverlay::highlightCardElement(int cardSlot, const std::string& tutorialObjectId) {
    auto card = std::dynamic_pointer_cast<element::card::Compact>(handCard(cardSlot));
    if (!card) {
        core::helper::errorReport::logError("Unknown card ", cardSlot);
        return;
    }
    auto front = card->compactFront();
    auto element = front ? front->getTutorialObject(tutorialObjectId).object : nullptr;
    if (!element || !element->parent()) {
        core::helper::errorReport::logError("Unknown card element ", tutorialObjectId);
        return;
    }
    auto parent = element->parent();
    // An element highlighted a second time already sits in a holder. Its record then keeps the
    // first parent and position and just gets the new holder; otherwise the element would be
    // returned to a holder instead of its card.
    const bool recorded = std::any_of(displayObjsToRestore.begin(), displayObjsToRestore.end(),
                                      [&](const CardElementRecord& r) { return r.element.lock() == element; });
    // A group above the dimming, placed and turned as the card's front, holds the element where it
    // shows on the card.
    const auto origin = front->localToContent(0, 0);
    // The scale is the on-screen distance between the front's points (0, 0) and (1, 0), which
    // holds for a turned card too. If they show at (100, 50) and (100.3, 50.4), the scale is
    // hypot(0.3, 0.4) = 0.5. A collapsed front gives 0 and falls back to 1.
    const auto unit = front->localToContent(1, 0);
    const double scale = std::hypot(unit.x - origin.x, unit.y - origin.y);
    // Measured while the element still has its old parent. Set as x and y inside the holder, which
    // copies the front's origin, turn and scale, it keeps the element where it was.
    const auto inFront = front->contentToLocal(element->localToContent(0, 0).x, element->localToContent(0, 0).y);
    auto holder = platform::Group::create();
    holder->x = origin.x;
    holder->y = origin.y;
    holder->rotation = card->rotation;
    holder->xScale = holder->yScale = scale > 0 ? scale : 1;
    insert(holder);
    if (!recorded) displayObjsToRestore.push_back({element, parent, element->x, element->y, holder});
    else
        for (auto& r : displayObjsToRestore)
            if (r.element.lock() == element) r.holder = holder;
    holder->insert(element);
    element->x = inFront.x;
    element->y = inFront.y;
    pulse(element);
}

// Unlike an element of a hand card, this one goes through lift() and gets no holder, so
// displayObjsToRestore has no record of it.
void BattleTutorialOverlay::highlightEnemyCardElement(int fieldIdx, const std::string& tutorialObjectId) {
    auto card = std::dynamic_pointer_cast<element::card::Combat>(enemyCard(fieldIdx));
    if (!card) {
        core::helper::errorReport::logError("Unknown card", fieldIdx);
        return;
    }
    auto element = card->getTutorialObject(tutorialObjectId).object;
    if (!element) {
        core::helper::errorReport::logError("Unknown card element ", tutorialObjectId);
        return;
    }
    lift(element, false);
    pulse(element);
}

// The pulses share one tag, so a single cancel in releaseScene() stops all that still run. The tag
// is also registered for cancelling when the step continues.
void BattleTutorialOverlay::pulse(const platform::DisplayObjectPtr& element) {
    core::helper::animator().zoomInOut(
        element, {.scaleMin = PULSE_SCALE_MIN, .scaleMax = PULSE_SCALE_MAX, .count = 1, .maxCount = PULSES, .time = PULSE_MS, .tag = pulseTag_});
    setAnimationTagToCancelOnContinue(pulseTag_);
}

// Takes the "onHold" listener off the hand cards and the cards on both battlefields; their other
// touch listeners stay. The hand comes first, so it is handled even when the battlefield view is
// missing.
void BattleTutorialOverlay::disableCardTapAndHold() {
    auto s = getScene();
    if (!s) return;
    for (int slot : ALL_CARD_SLOTS)
        if (auto small = std::dynamic_pointer_cast<element::card::Small>(handCard(slot)); small && small->touchHandler)
            small->touchHandler->removeTouchListener("onHold");
    if (!s->battlefieldView) return;
    using Area = combat::battlefield::Abstract;
    const std::shared_ptr<Area> areas[] = {s->battlefieldView->getAreaSelf(), s->battlefieldView->getAreaEnemy()};
    for (const auto& area : areas) {
        if (!area) continue;
        for (int field = 1; field <= Area::FIELDS; ++field)
            if (auto card = area->cardView(field); card && card->touchHandler) card->touchHandler->removeTouchListener("onHold");
    }
}

// ---- spells, avatars, the combat's switches ----

void BattleTutorialOverlay::highlightSpell(bool makeClickable, int characterId, int slot, bool allowTapAndHoldForAll) {
    std::vector<int> slots = {slot};
    // Lifting and casting are separate. With makeClickable false, slot 2 and allowTapAndHoldForAll
    // true, slots 1, 3 and 2 are all lifted as clickable so they can be held, but the list of
    // allowed spells passed to the combat is empty.
    if (allowTapAndHoldForAll) slots.assign(std::begin(ALL_SPELL_SLOTS), std::end(ALL_SPELL_SLOTS));
    for (int s : slots)
        if (auto view = spellSlot(characterId, s)) lift(view, makeClickable || allowTapAndHoldForAll);
    if (auto combat = combatController()) combat->setAllowedTutorialSpells(makeClickable ? std::vector<int>{slot} : std::vector<int>{});
}

void BattleTutorialOverlay::setAllowCardDrag(bool allowCardDrag) {
    auto combat = combatController();
    if (!combat) return;
    if (allowCardDrag) combat->enableCardDrag();
    else combat->disableCardDrag();
}

void BattleTutorialOverlay::makeAvatarsClickable() {
    auto s = getScene();
    if (!s) return;
    for (const auto& side : s->character)
        if (side && side->getAvatar()) lift(side->getAvatar(), true);
}

void BattleTutorialOverlay::closeOverlays() {
    auto game = core::gameApplication();
    if (game && game->view) game->view->hideOverlay();
}

// ---- the end-turn button and the turns ----

void BattleTutorialOverlay::highlightEndTurn(bool makeClickable, std::function<void()> additionalOnTouch) {
    // Without a button there is no finger either, and additionalOnTouch is not registered.
    auto s = getScene();
    auto button = s ? s->endTurnButton() : nullptr;
    if (!button) return;
    lift(button, makeClickable);
    showClickingHand(END_TURN_HAND_START_X, END_TURN_HAND_START_Y, END_TURN_HAND_END_X, END_TURN_HAND_END_Y);
    if (!additionalOnTouch) return;
    auto weak = weakSelf();
    // The button belongs to the scene and can outlive the step, so the observer holds the step
    // weakly and stays silent once the step or the scene is gone.
    button->addTapObserver([weak, additionalOnTouch] {
        if (auto self = weak.lock(); self && !self->isRemoved() && self->getScene()) additionalOnTouch();
    });
}

// Stores the action and nothing more; customTrigger() runs it. While it is set the click blocker
// follows the turns, and an empty function ends the waiting.
void BattleTutorialOverlay::performActionAfterOwnTurnStarted(std::function<void()> action) { onOwnTurnStart = std::move(action); }

// Works once per subscription: the first card added to the player's battlefield runs instantAction
// inside the notice and delayedAction 500 ms later. A further call while the subscription is open
// is ignored, and its actions are dropped.
void BattleTutorialOverlay::performActionAfterCardPlayed(std::function<void()> delayedAction, std::function<void()> instantAction) {
    auto self = model::Combat::instance().character(1);
    if (!self || cardPlayedSubscribed_) return;
    cardPlayedSubscribed_ = true;
    cardPlayedModel_ = self;
    auto weak = weakSelf();
    self->battlefieldArea.cards.subscribeAdd(
        [weak, delayedAction, instantAction](const auto&, int) {
            auto step = weak.lock();
            if (!step || step->isRemoved() || !step->cardPlayedSubscribed_) return;
            // The flag is cleared before unsubscribing, so another notice that still arrives is
            // turned away by the check above.
            step->cardPlayedSubscribed_ = false;
            // Unsubscribing inside the notice is safe: the list is walked over a copy.
            if (auto own = step->cardPlayedModel_.lock()) own->battlefieldArea.cards.unsubscribe(step.get());
            if (instantAction) instantAction();
            step->after(CARD_PLAYED_DELAY_MS, delayedAction);
        },
        this);
}

// ---- fingers ----

void BattleTutorialOverlay::setHand(std::shared_ptr<Finger> finger) {
    // The old finger is removed before the new one is stored, so the step shows one finger at a
    // time.
    hideDraggingHand();
    hand = std::move(finger);
    insert(hand);
}

void BattleTutorialOverlay::showDraggingHandWithCustomCoordinates(double startX, double startY, double endX, double endY,
                                                                  std::function<void()> callback) {
    setHand(TutorialDragging::create());
    // The callback goes with a single pass of the finger; without one the count passed on is 0.
    const int iterations = callback ? 1 : 0;
    hand->startDragging(centreX() + startX, centreY() + startY, centreX() + endX, centreY() + endY, iterations, std::move(callback));
}

void BattleTutorialOverlay::showDraggingHand() {
    auto tutorial = tutorialModel();
    const auto* expected = tutorial && tutorial->getExpectedAction() ? &*tutorial->getExpectedAction() : nullptr;
    // With no expected action, or one without a slot number, the finger falls back to hand slot 1
    // and field 1.
    const int s = expected ? expected->firstSourceSlot().value_or(1) : 1;
    const int f = expected ? expected->firstTargetSlot().value_or(1) : 1;
    // Slots count from 1, so slot 1 adds no offset. Source slot 2 and field 3 give a start at x =
    // 150 + 140 = 290, y = 250 and an end at x = -390 + 2 * 163 = -64, y = 30, all from the
    // centre.
    showDraggingHandWithCustomCoordinates(CARD_SLOT_X + CARD_SLOT_X_OFFSET * (s - 1), CARD_SLOT_Y,
                                          FIELD_SLOT_X + FIELD_SLOT_X_OFFSET * (f - 1), FIELD_SLOT_Y);
}

namespace {
// The finger moves once from the start to the end point (offsets from the centre), then plays
// its animation there.
template <class FingerT, class Play>
void moveThenPlay(const std::shared_ptr<FingerT>& finger, double startX, double startY, double endX, double endY, Play play) {
    const double x = centreX() + endX, y = centreY() + endY;
    // The finger is held weakly because it is handed this callback itself. By the end of the move
    // hideDraggingHand() or a newer finger may have removed it, and then nothing is played.
    std::weak_ptr<FingerT> weak = finger;
    finger->startDragging(centreX() + startX, centreY() + startY, x, y, 1, [weak, x, y, play] {
        if (auto f = weak.lock(); f && !f->isRemoved()) play(*f, x, y);
    });
}
}  // namespace

void BattleTutorialOverlay::showClickingHand(double startX, double startY, double endX, double endY) {
    auto finger = TutorialDragging::create();
    // The finger joins the step before it starts to move. The local pointer keeps the concrete
    // type that the play function takes, as hand holds it only as a Finger.
    setHand(finger);
    moveThenPlay(finger, startX, startY, endX, endY, [](TutorialDragging& f, double x, double y) { f.startTapping(x, y); });
}

void BattleTutorialOverlay::showTapAndHoldHand(double startX, double startY, double endX, double endY) {
    auto finger = TutorialTapAndHold::create();
    setHand(finger);
    moveThenPlay(finger, startX, startY, endX, endY, [](TutorialTapAndHold& f, double x, double y) { f.startTapAndHold(x, y); });
}

void BattleTutorialOverlay::hideDraggingHand() {
    if (hand) hand->removeSelf();
    hand.reset();
}

// ---- the end ----

void BattleTutorialOverlay::restoreCardElements() {
    // The list is emptied before the walk, so a second call, as when onRemove() follows
    // nextStep(), finds nothing to restore.
    const auto records = std::move(displayObjsToRestore);
    displayObjsToRestore.clear();
    for (const auto& r : records) {
        auto element = r.element.lock();
        auto parent = r.parent.lock();
        // An element goes back only into a parent that is still valid, at its recorded position.
        // If the card is gone the element is removed, as it has no place to return to.
        if (element && parent && parent->isValid() && !element->isRemoved()) {
            parent->insert(element);
            element->x = r.x;
            element->y = r.y;
            // A cached card front is drawn anew.
            parent->invalidateContent();
        } else if (element) {
            element->removeSelf();
        }
        // The holder goes last: while it still contained the element, removing it would take the
        // element along.
        if (auto holder = r.holder.lock()) holder->removeSelf();
    }
}

void BattleTutorialOverlay::restoreDragLayer() {
    auto layer = dragLayer_.lock();
    auto parent = dragLayerParent.lock();
    // Both references are cleared first, so a repeated call returns at the next check.
    dragLayer_.reset();
    dragLayerParent.reset();
    if (!layer) return;
    // The parent alone is not enough: getScene() must also answer. During sceneRemoved() the lost
    // flag is already set, so the layer is removed and not put back into a scene that is going
    // away.
    if (parent && parent->isValid() && getScene()) {
        parent->insert(layer);
        layer->toFront();
    } else {
        layer->removeSelf();
    }
}

// Cuts the links through which timers, the player's card list or the scene's view could still call
// the step. It leaves scene_ and sceneView_ alone, so getScene() can still answer for a restore
// that follows. Each part copes with being run again.
void BattleTutorialOverlay::releaseScene() {
    core::timer().cancel(timerTag_);
    // The step can be torn down after the runtime has gone, and runtime() must not be used then.
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(pulseTag_);
    if (cardPlayedSubscribed_)
        if (auto own = cardPlayedModel_.lock()) own->battlefieldArea.cards.unsubscribe(this);
    cardPlayedSubscribed_ = false;
    if (auto view = sceneView_.lock(); view && sceneListener_) view->removeEventListener(sceneListener_);
    sceneListener_ = 0;
}

void BattleTutorialOverlay::nextStep() {
    // Ending the step may drop the last outside reference to it; this one keeps the object alive
    // until the method returns.
    auto keepAlive = shared_from_this();
    // What was borrowed goes back before the base class moves the sequence on, so the following
    // step finds the cards and the dragging layer in their places.
    restoreCardElements();
    restoreDragLayer();
    if (clickBlocker) clickBlocker->removeSelf();
    releaseScene();
    TutorialOverlay::nextStep();
}

void BattleTutorialOverlay::sceneRemoved() {
    if (sceneLost_) return;
    // Set before any cleanup, so getScene() gives null for the rest of the method and a second
    // call returns at once.
    sceneLost_ = true;
    auto keepAlive = shared_from_this();
    releaseScene();
    onOwnTurnStart = nullptr;
    hideDraggingHand();
    // What was lifted went with the scene's objects: none is put back into the removed scene.
    restoreCardElements();
    restoreDragLayer();
    restoreAll();
    // Only the step the sequence is now on may finish it; one that has already been passed must
    // not end a tutorial that has moved on.
    if (isCurrentStep())
        if (auto c = getController()) c->finishCurrentTutorial();
}

void BattleTutorialOverlay::onRemove() {
    // After nextStep() or sceneRemoved() the records and references are already cleared, so these
    // calls change nothing more and the base class does its part.
    releaseScene();
    // A step removed from outside (the sequence finished) gives back what it holds of the scene.
    restoreCardElements();
    restoreDragLayer();
    TutorialOverlay::onRemove();
}

// ---- the card-drag step ----

CardDragExpectedTutorialOverlay::CardDragExpectedTutorialOverlay(std::shared_ptr<controller::Tutorial> tutorialController,
                                                                 TutorialOverlayOptions o, bool instant)
    : BattleTutorialOverlay(std::move(tutorialController), std::move(o)), showInstant(instant) {}

bool CardDragExpectedTutorialOverlay::expectsPlayCard() const {
    auto tutorial = tutorialModel();
    return tutorial && tutorial->getExpectedAction() && tutorial->getExpectedAction()->action == "playCard";
}

void CardDragExpectedTutorialOverlay::showHint() {
    highlightHandCards(true, true);
    showDraggingHand();
}

void CardDragExpectedTutorialOverlay::build() {
    // The base goes first because it finds the scene and sets the timer tag that the delayed
    // action below is scheduled under.
    BattleTutorialOverlay::build();
    std::weak_ptr<CardDragExpectedTutorialOverlay> weak = std::static_pointer_cast<CardDragExpectedTutorialOverlay>(shared_from_this());
    // The subscription is made whether or not the hint shows, so a card played before any hint
    // still ends the step.
    performActionAfterCardPlayed(
        [weak] {
            if (auto self = weak.lock()) self->nextStep();
        },
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            // The hint disappears as soon as the card lands, while nextStep() waits for the delay.
            // All three slots are cleared, whichever of them was highlighted.
            self->hideDraggingHand();
            self->setCardHighlight({1, 2, 3}, false);
        });
    if (!showInstant) return;
    if (!expectsPlayCard()) {
        // Hands the hint over to customTrigger(), which from now on treats the step as if
        // showInstant were off.
        showInstantFailed = true;
        return;
    }
    showHint();
}

void CardDragExpectedTutorialOverlay::customTrigger(const std::string& trigger, const nlohmann::json& data) {
    BattleTutorialOverlay::customTrigger(trigger, data);
    // After a successful instant hint this stays quiet. Otherwise each new expected "playCard"
    // shows the hint again, and setHand() replaces the earlier finger.
    if ((!showInstant || showInstantFailed) && trigger == "newExpectedAction" && expectsPlayCard() && getScene()) showHint();
}

}  // namespace game::view::component::tutorial
