/*
 * Runs the drag of a hand card from pick-up to a play or a return. onDragStart moves the card to
 * the dragging layer and starts a frame listener; onDragging turns touches into target points,
 * which onFrame applies after a delay when card tilt is on. onDragEnd either leaves the card where
 * it is for an accepted play or hands the drag record to resetCard, which tweens it home. The
 * flags isDragging, returning_ and played_ keep these phases apart and block a new drag until the
 * card is at rest.
 */
#include "game/view/component/combat/hand/card/SelfCompact.h"

#include <cmath>
#include <utility>

#include "core/helper/transformHelper.h"
#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/battlefield/Self.h"
#include "game/view/component/combat/hand/Self.h"
#include "game/view/element/combat/Controller.h"
#include "game/view/element/combat/Support.h"
#include "gameconfig.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat::hand::card {

namespace {
element::combat::Controller* controller() { return element::combat::Controller::current(); }

// Gives null when the hand, its side or a battlefield of the right type is absent; callers then
// skip the field highlights.
std::shared_ptr<battlefield::Self> ownArea(const std::shared_ptr<hand::Self>& hand) {
    auto side = hand ? hand->side() : nullptr;
    return side ? std::dynamic_pointer_cast<battlefield::Self>(side->battlefieldArea()) : nullptr;
}

// Moves a value by `delta` but not across 0 (a step that would cross it stops at 0).
double stepNoCross(double value, double delta) {
    const double next = value + delta;
    // Only a step that starts off zero is stopped there. From -0.1 a step of 0.3 gives 0, and the
    // next one gives 0.3.
    if ((value < 0 && next > 0) || (value > 0 && next < 0)) return 0;
    return next;
}

// Clamped so that the tilt settles instead of swinging around 0: 0.05 with a step of 0.1 gives 0.
double towardsZero(double value, double step) {
    if (value > 0) return std::max(0.0, value - step);
    if (value < 0) return std::min(0.0, value + step);
    return 0;
}
}  // namespace

SelfCompact::Tilt SelfCompact::stepTilt(Tilt tilt, const std::optional<Sample>& sample, double cardX, double cardY,
                                        bool cardReachedMouseOnce) {
    int horizontal = 0, vertical = 0;  // +1 right / up, -1 left / down
    if (sample) {
        const double dx = sample->x - cardX, dy = sample->y - cardY;
        if (dx > FLICKER_MARGIN) horizontal = 1;
        else if (dx < -FLICKER_MARGIN) horizontal = -1;
        if (dy < -FLICKER_MARGIN) vertical = 1;
        else if (dy > FLICKER_MARGIN) vertical = -1;
        // The tilt grows with the distance still to cover: 60 units away gives speed 2 and a step
        // of 0.1. Until the first sample has been applied the speed is 0, so the card does not
        // tilt before it starts to follow.
        const double speed = cardReachedMouseOnce ? std::hypot(dx, dy) / TILT_SPEED_DIVISOR : 0;
        const double step = speed * TILT_STEP;
        // The limit is tested before the step, so a tilt can end somewhat beyond 1: 0.95 with a
        // step of 0.1 becomes 1.05 and then stops growing.
        if (horizontal > 0 && tilt.horizontal <= 1) tilt.horizontal = stepNoCross(tilt.horizontal, step);
        if (horizontal < 0 && tilt.horizontal > -1) tilt.horizontal = stepNoCross(tilt.horizontal, -step);
        if (vertical > 0 && tilt.vertical <= 1) tilt.vertical = stepNoCross(tilt.vertical, step);
        if (vertical < 0 && tilt.vertical > -1) tilt.vertical = stepNoCross(tilt.vertical, -step);
    }
    // Both axes relax by 0.1 a frame, but only when neither has a direction. While the card is led
    // along one axis, the other keeps its tilt.
    if (!sample || (horizontal == 0 && vertical == 0)) {
        const double rest = TILT_REST_SPEED * TILT_STEP;
        tilt.horizontal = towardsZero(tilt.horizontal, rest);
        tilt.vertical = towardsZero(tilt.vertical, rest);
    }
    return tilt;
}

std::shared_ptr<SelfCompact> SelfCompact::create(const std::weak_ptr<hand::Self>& hand,
                                                 const std::shared_ptr<model::card::combat::OnHand>& model, int position) {
    if (!model) throw core::ProgrammingError("hand.card.SelfCompact: a card model is required");
    auto card = platform::makeDisplayObject<SelfCompact>(model);
    card->hand_ = hand;
    card->position_ = position;
    card->buildCompact(false);
    card->setShadow(true);
    // A touch that begins on the card stays with it.
    card->touchHandler->addTouchListener("onBegin", [](const core::TouchEvent&) { return true; });
    card->dragHandler_ = std::make_unique<core::DragHandler>(*card->touchHandler);
    return card;
}

bool SelfCompact::canDrag(const core::TouchEvent&) {
    // A returning card is still being tweened and a played one is left to the side's flight, so
    // neither may be picked up again.
    if (isDragging || returning_ || played_ || isRemoved()) return false;
    auto* c = controller();
    return c && c->canDragCards() && c->canPlayCard(position_);
}

void SelfCompact::startFrames() {
    // A non-zero frameListener_ means the card is already listening, so a repeated call adds no
    // second listener. The weak pointer keeps the listener from holding the card alive.
    if (frameListener_ || !platform::Runtime::exists()) return;
    std::weak_ptr<SelfCompact> weak = std::static_pointer_cast<SelfCompact>(shared_from_this());
    frameListener_ = platform::runtime().events().addEventListener(platform::event::ENTER_FRAME, [weak](const platform::Event&) {
        if (auto s = weak.lock(); s && !s->isRemoved()) s->onFrame();
        return false;
    });
}

void SelfCompact::stopFrames() {
    if (frameListener_ && platform::Runtime::exists()) platform::runtime().events().removeEventListener(frameListener_);
    frameListener_ = 0;
}

void SelfCompact::onDragStart(const core::TouchEvent&, core::Dragged&) {
    if (shadow) shadow->xScale = shadow->yScale = DRAG_SHADOW_SCALE;
    setHighlight(false);
    movePoints.clear();
    moveTime = 0;
    isDragging = true;
    startFrames();
    platform::TransitionParams p;
    p.properties = {{"rotation", 0}, {"xScale", PICK_UP_SCALE}, {"yScale", PICK_UP_SCALE}};
    p.time = PICK_UP_MS;
    // The tag is shared with the return tween; resetCard stops this one by target, since a drop
    // may come before the 300 ms are over.
    p.tag = transitionTag;
    platform::runtime().transitions().to(shared_from_this(), std::move(p));
    auto h = hand();
    if (auto area = ownArea(h)) area->highlightEmptyFields(true, position_);
    element::combat::playSound("K4_Card_Attack_Pick_Up_02");
    // From here x and y are in the layer's coordinates, no longer the hand's, which is why
    // resetCard has to convert its target.
    if (auto layer = h ? h->draggingLayer() : nullptr)
        core::helper::transformHelper::reparentKeepScreenPosition(shared_from_this(), layer);
}

void SelfCompact::onDragging(const core::TouchEvent& event, core::Dragged&) {
    if (!isDragging) return;
    const double now = platform::runtime().nowMs();
    // Touches closer than about 33 ms to the last accepted one are dropped, not queued. Resetting
    // moveTime to 0 at drag start keeps an earlier drag from delaying the first sample.
    if (now - moveTime <= SAMPLE_INTERVAL_MS) return;
    moveTime = now;
    // The card centred under the finger, in its parent's coordinates.
    auto parentGroup = parent();
    const auto local = parentGroup ? parentGroup->contentToLocal(event.x, event.y) : platform::Point{event.x, event.y};
    // Uses the full pick-up scale even while the card is still growing: a width of 100 puts x 100
    // * 1.2 / 2 = 60 left of the finger.
    const double tx = local.x - getWidth() * PICK_UP_SCALE / 2, ty = local.y - getHeight() * PICK_UP_SCALE / 2;
    // With tilt on, the point is only queued and onFrame moves the card; without it the card moves
    // at once and the queue stays empty.
    if (gameconfig().cardTilt) {
        movePoints.pushRight({tx, ty, now});
        return;
    }
    x = tx;
    y = ty;
    invalidateContent();
    updateShadow();
}

void SelfCompact::onFrame() {
    if (!isDragging) return;
    const double now = platform::runtime().nowMs();
    // At most one sample is applied per frame. One taken at 1000 ms moves the card in the first
    // frame at or after 1060 ms.
    if (auto oldest = movePoints.left(); oldest && now - oldest->time >= SAMPLE_DELAY_MS) {
        movePoints.popLeft();
        x = oldest->x;
        y = oldest->y;
        cardReachedMouseOnce = true;
        invalidateContent();
    }
    if (gameconfig().cardTilt) {
        // The applied sample has been popped by now, so the card leans towards the next pending
        // one; with none pending the tilt relaxes.
        const Tilt t = stepTilt({horizontalTilt, verticalTilt}, movePoints.left(), x, y, cardReachedMouseOnce);
        horizontalTilt = t.horizontal;
        verticalTilt = t.vertical;
        tilt(horizontalTilt, verticalTilt);
    }
    updateShadow();
}

void SelfCompact::updateShadow() {
    if (!shadow || !platform::Display::exists()) return;
    const auto& display = platform::Display::current();
    const double w = display.contentWidth(), h = display.contentHeight();
    const double lightX = w / 2 - 200;
    // The offset grows with the distance from the light. On a display 1000 wide the light is at x
    // 300, so a card at x 550 gets 250 / 500 * 100 = 50.
    shadow->x = std::floor((x - lightX) / (w / 2) * 100);
    shadow->y = std::floor(y / (h / 2) * 100);
    // The shadow takes over the front's distorted outline, so that it tilts along with the card.
    if (front) shadow->path = front->distortable()->path;
    shadow->invalidateContent();
}

void SelfCompact::resetAllTilts() {
    horizontalTilt = verticalTilt = 0;
    tilt(0, 0);
    if (shadow) shadow->path = {};
}

void SelfCompact::onDragEnd(const core::TouchEvent& event, core::Dragged& dragged) {
    resetAllTilts();
    if (shadow) {
        shadow->xScale = shadow->yScale = 1;
        shadow->x = shadow->y = -5;
    }
    setHighlight(true);
    isDragging = false;
    stopFrames();
    movePoints.clear();
    auto h = hand();
    if (auto area = ownArea(h)) area->highlightEmptyFields(false, std::nullopt);
    cardReachedMouseOnce = false;
    auto side = h ? h->side() : nullptr;
    const auto slot = side ? side->getIndexOfSlotAt(event.x, event.y) : std::nullopt;
    // A drop outside fields 1 to 5 skips the controller and goes straight to resetCard.
    if (slot && *slot >= 1 && *slot <= 5) {
        auto* c = controller();
        // The controller checks, sends and starts the side's flight of this card.
        played_ = true;
        // played_ is already set during this call, so a Self::highlightCards run from within it
        // leaves this card alone. A refusal clears it again below.
        if (c && c->playCard(position_, *slot)) {
            setHighlight(false);
            // The return data must outlive this drag, because a play accepted here can still be
            // refused later and then needs resetCard.
            if (h) h->keepDragRecord(position_, dragged);
            return;
        }
        played_ = false;
    }
    resetCard(dragged);
}

void SelfCompact::resetCard(const core::Dragged& dragged) {
    played_ = false;
    returning_ = true;
    auto handGroup = dragged.parent ? dragged.parent : std::static_pointer_cast<platform::Group>(hand());
    auto current = parent();
    platform::Point target{dragged.xStart, dragged.yStart};
    if (handGroup && current && current != handGroup) {
        // The start point is in the hand's coordinates, but the tween runs in the current parent.
        // Going through screen coordinates gives the same spot there.
        const auto screen = handGroup->localToContent(dragged.xStart, dragged.yStart);
        target = current->contentToLocal(screen.x, screen.y);
    }
    auto& transitions = platform::runtime().transitions();
    // A pick-up tween still running would fight the return over scale and rotation.
    transitions.cancelTarget(this);
    platform::TransitionParams p;
    p.properties = {{"x", target.x},
                    {"y", target.y},
                    {"xScale", dragged.xStartScale},
                    {"yScale", dragged.yStartScale},
                    {"rotation", dragged.rotationStart}};
    p.time = RETURN_MS;
    p.transition = "inCubic";
    p.tag = transitionTag;
    std::weak_ptr<SelfCompact> weak = std::static_pointer_cast<SelfCompact>(shared_from_this());
    std::weak_ptr<platform::Group> weakHand = handGroup;
    // Copied because the completion runs 300 ms later, when the caller's record may be gone.
    const core::Dragged record = dragged;
    p.onComplete = [weak, weakHand, record] {
        auto s = weak.lock();
        if (!s || s->isRemoved()) return;
        auto handGroup = weakHand.lock();
        if (handGroup && !handGroup->isRemoved() && s->parent() != handGroup) handGroup->insert(s);
        // Back in the hand the coordinates mean something else, so the recorded values replace the
        // converted ones the tween ended on.
        s->x = record.xStart;
        s->y = record.yStart;
        s->xScale = record.xStartScale;
        s->yScale = record.yStartScale;
        s->rotation = record.rotationStart;
        s->invalidateContent();
        s->returning_ = false;
        s->isDragging = false;
        s->stopFrames();
        // Comes last: played_ and isDragging are false by now, so the refresh covers this card
        // too.
        if (auto h = s->hand()) h->highlightCards();
    };
    transitions.to(shared_from_this(), std::move(p));
}

void SelfCompact::onRemove() {
    stopFrames();
    // The drag handler was built on the card's touchHandler, so it goes before the base class
    // cleans up.
    dragHandler_.reset();
    Compact::onRemove();
}

}  // namespace game::view::component::combat::hand::card
