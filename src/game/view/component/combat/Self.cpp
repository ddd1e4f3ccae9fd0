/*
 * Moves the player's cards between hand, field and draw pile. A play is a chain of two flights,
 * growing in place and then moving to the field, and `plays_` holds it by hand slot from the start
 * until it lands. That entry decides how a play is taken back: while it exists the flight is
 * cancelled and the card returns to the hand, afterwards the card goes by way of the deck.
 * Cancelling drops the chain's callbacks, so a cancelled play does not report completion.
 */
#include "game/view/component/combat/Self.h"

#include "core/helper/errorReport.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/avatar/Self.h"
#include "game/view/component/combat/emote/Menu.h"
#include "game/view/component/combat/hand/Self.h"
#include "game/view/component/combat/hand/card/SelfCompact.h"
#include "game/view/component/combat/spellbar/Abstract.h"
#include "game/view/element/combat/Support.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat {

std::shared_ptr<Self> Self::create(const std::shared_ptr<platform::Group>& animationLayer,
                                   const std::shared_ptr<Battlefield>& battlefield,
                                   const std::shared_ptr<model::combat::character::Abstract>& model) {
    auto s = platform::makeDisplayObject<Self>();
    s->build(animationLayer, battlefield, model, 1);
    // The avatar belongs to this object and keeps both callbacks, so they hold it weakly and do
    // nothing once it is removed.
    std::weak_ptr<Self> weak = s;
    auto avatarView = avatar::Self::create(
        model,
        [weak] {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->onManaUpdated();
        },
        [weak] {
            auto s = weak.lock();
            if (auto menu = s && !s->isRemoved() ? s->emoteMenu_.lock() : nullptr; menu && !menu->isRemoved()) menu->toggle();
        });
    avatarView->x = 380;
    avatarView->y = platform::Display::current().contentHeight() - AVATAR_ABOVE_BOTTOM;
    s->insert(avatarView);
    s->avatar_ = avatarView;
    // The avatar was inserted last and would otherwise lie above the spell bar.
    s->getSpellbarView()->toFront();
    return s;
}

// A mana change can alter which cards are to be highlighted, so the hand is refreshed after the
// base class has done its part.
void Self::onManaUpdated() {
    Character::onManaUpdated();
    if (hand_) hand_->highlightCards();
}

std::shared_ptr<hand::Self> Self::ownHand() const { return std::dynamic_pointer_cast<hand::Self>(hand_); }

void Self::animatePlayCard(int handSlot, int field, screen::Done done) {
    auto card = hand_ ? hand_->getCard(handSlot) : nullptr;
    auto a = area();
    auto parentGroup = card ? card->parent() : nullptr;
    // Also taken when the battlefield area or the card's parent is missing. `done` still runs, so
    // a caller waiting for it is not left hanging.
    if (!card || !a || !parentGroup) {
        core::helper::errorReport::logError("Invalid handSlot " + std::to_string(handSlot), nullptr);
        if (done) done();
        return;
    }
    element::combat::playSound("K4_Card_Laydown_01");
    // The card may still sit in the hand, or in the dragging layer after a drop: every position is
    // taken in its present parent.
    auto compact = std::dynamic_pointer_cast<element::card::Compact>(card);
    const double scale = compact ? compact->defaultScale : card->xScale;
    // The unscaled size: a card of another type reports its scaled size, which is divided by its
    // scale, with a floor that prevents division by zero.
    const double w = compact ? compact->getWidth() : card->contentWidth() / std::max(card->xScale, 1e-6);
    const double h = compact ? compact->getHeight() : card->contentHeight() / std::max(card->yScale, 1e-6);
    const double grown = scale * PLAY_GROW;
    // Moves the top left corner so that the card grows about its middle. With width 100, scale 0.5
    // and x 200, growing to 0.7 gives 200 - (70 - 50) / 2 = 190, and the middle stays at 225.
    const double grownX = card->x - (w * grown - w * card->xScale) / 2;
    const double grownY = card->y - (h * grown - h * card->yScale) / 2;
    auto fieldPos = a->getFieldPosition(field);
    // A field without a position falls back to the area's origin.
    const auto fieldContent = a->localToContent(fieldPos ? fieldPos->x : 0, fieldPos ? fieldPos->y : 0);
    const auto target = parentGroup->contentToLocal(fieldContent.x, fieldContent.y);
    std::weak_ptr<Self> weak = std::static_pointer_cast<Self>(shared_from_this());
    Play play{"", card};
    play.tag = fly(card, {{"x", grownX}, {"y", grownY}, {"xScale", grown}, {"yScale", grown}, {"rotation", 0}}, PLAY_GROW_MS,
                   "linear", [weak, handSlot, field, scale, target, done] {
                       auto s = weak.lock();
                       // Looks the play up again instead of capturing the card: if its entry has
                       // gone, the second flight must not start.
                       auto it = s ? s->plays_.find(handSlot) : decltype(s->plays_.end()){};
                       if (!s || it == s->plays_.end()) return;
                       auto c = std::dynamic_pointer_cast<element::card::Compact>(it->second.card);
                       if (c) {
                           c->setShadow(false);
                           s->fadeFaceBackground(c);
                       }
                       // The second flight's tag replaces the first, so a revert cancels whichever
                       // flight is running.
                       it->second.tag = s->fly(it->second.card, {{"x", target.x}, {"y", target.y}, {"xScale", scale}, {"yScale", scale}},
                                               PLAY_MOVE_MS, "inCubic", [weak, handSlot, field, done] {
                                                   auto s = weak.lock();
                                                   if (!s) return;
                                                   // Erased before the effect and `done`, so a revert
                                                   // from here on treats the card as landed.
                                                   s->plays_.erase(handSlot);
                                                   if (auto a = s->area()) a->showDropEffect(field);
                                                   if (done) done();
                                               });
                   });
    plays_[handSlot] = play;
}

// The card has already been flown to its field by the play, so there is nothing left to move.
void Self::animatePositionCard(int, screen::Done done) {
    if (done) done();
}

// `modelChanged` is used for a landed card; a card still in flight returns without calling it.
void Self::revertPlayCard(int handSlot, int field, screen::Done modelChanged) {
    auto it = plays_.find(handSlot);
    if (it != plays_.end()) {
        // Still in flight: only this play's tweens stop; the card flies back to where its drag
        // began (its hand place when it was not dragged).
        cancelFlight(it->second.tag);
        // Copied out before the erase, which invalidates `it`.
        auto card = std::dynamic_pointer_cast<hand::card::SelfCompact>(it->second.card);
        plays_.erase(it);
        auto h = ownHand();
        if (!card || !h) return;
        // Back in the hand with its whole face.
        showFaceBackground(card);
        core::Dragged record;
        // A dragged card has a record of where it started. Otherwise one is built from the slot's
        // place, with the default scale, because the card's present scale may be halfway through
        // growing.
        if (auto kept = h->dragRecord(handSlot)) {
            record = *kept;
        } else {
            const auto place = h->slotPlace(handSlot);
            record.element = card;
            record.parent = h;
            record.xStart = place.x;
            record.yStart = place.y;
            record.rotationStart = place.rotation;
            record.xStartScale = record.yStartScale = card->defaultScale;
        }
        card->resetCard(record);
        return;
    }
    std::weak_ptr<Self> weak = std::static_pointer_cast<Self>(shared_from_this());
    animateCardFromBattlefieldToDeck(field, [weak, handSlot, modelChanged] {
        // The model changes between the two flights, after the card has left the field and before
        // it is drawn again. This happens even if this view has gone, whereas the draw needs it
        // still displayed.
        if (modelChanged) modelChanged();
        if (auto s = weak.lock(); s && !s->isRemoved()) s->animateDraw(handSlot, nullptr);
    });
}

}  // namespace game::view::component::combat
