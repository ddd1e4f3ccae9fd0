/*
 * Keeps the player's card views in step with the hand model and decides how each card looks. A
 * change in the model's hand array ends in follow(), which compares every slot with the model
 * recorded in shown_ and rebuilds only the slots that differ. The side and the model are held
 * weakly, so they are locked at each use and may be null. Drag records are stored by slot for a
 * later fly-back and are erased as soon as the slot's card changes.
 */
#include "game/view/component/combat/hand/Self.h"

#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/hand/card/SelfCompact.h"
#include "game/view/element/combat/Controller.h"

namespace game::view::component::combat::hand {

std::shared_ptr<Self> Self::create(const std::weak_ptr<Character>& side, const std::shared_ptr<model::combat::character::Self>& model) {
    auto h = platform::makeDisplayObject<Self>();
    h->side_ = side;
    h->model_ = model;
    if (model) h->followArray(model->hand);
    return h;
}

// Slot 1 gives (-1, 18) at -7 degrees, slot 2 gives (160, 0) at 0 and slot 3 gives (320, 3) at 7.
// These points are also where the card chains of deal-in paths 1 to 3 end, so a change here needs
// the same change there, or a dealt card lands beside its place.
Abstract::Place Self::slotPlace(int slot) const {
    static const double offsets[] = {-1, 0, 0};
    static const double ys[] = {18, 0, 3};
    const double offset = slot >= 1 && slot <= SLOTS ? offsets[slot - 1] : 0;
    const double y = slot >= 1 && slot <= SLOTS ? ys[slot - 1] : 0;
    return {(slot - 1) * SLOT_DISTANCE + offset, y, 7.0 * slot - 14};
}

void Self::follow() {
    auto m = model_.lock();
    for (int slot = 1; slot <= SLOTS; ++slot) {
        auto cardModel = m ? m->getCardOnHand(slot) : nullptr;
        auto shown = shown_.count(slot) ? shown_[slot].lock() : nullptr;
        // A view that still shows the same card model is kept wherever it is, even in the dragging
        // layer, so a change in one slot does not disturb a drag in another.
        if (cardModel && shown == cardModel && getCard(slot)) continue;
        if (getCard(slot)) dropCard(slot);
        shown_.erase(slot);
        dragRecords_.erase(slot);
        if (cardModel) addCard(slot, cardModel);
    }
}

void Self::addCard(int position, const std::shared_ptr<model::card::combat::OnHand>& cardModel) {
    if (!cardModel || position < 1 || position > SLOTS) return;
    auto card = card::SelfCompact::create(std::static_pointer_cast<Self>(shared_from_this()), cardModel, position);
    placeCard(position, card);
    insert(card);
    shown_[position] = cardModel;
}

std::shared_ptr<card::SelfCompact> Self::getSelfCard(int slot) const {
    return std::dynamic_pointer_cast<card::SelfCompact>(getCard(slot));
}

std::shared_ptr<platform::Group> Self::draggingLayer() const {
    auto s = side();
    return s ? s->draggingLayer() : nullptr;
}

void Self::keepDragRecord(int slot, const core::Dragged& dragged) {
    core::Dragged kept = dragged;
    // The hand itself is the record's parent when none is kept (a record holding the hand that
    // holds it would keep both alive for good).
    if (kept.parent.get() == this) kept.parent.reset();
    // SelfCompact::resetCard reads a null parent as the hand, so a record without one still leads
    // back here.
    dragRecords_[slot] = std::move(kept);
}

void Self::onRemove() {
    dragRecords_.clear();
    Abstract::onRemove();
}

std::optional<core::Dragged> Self::dragRecord(int slot) const {
    auto it = dragRecords_.find(slot);
    if (it == dragRecords_.end()) return std::nullopt;
    return it->second;
}

// Without a controller, ownTurn and playable are both false, so cards are dimmed and lose their
// highlight. A playable card that is being dragged stays undimmed but gets no highlight.
void Self::highlightCards() {
    auto* c = element::combat::Controller::current();
    const bool ownTurn = c && c->isOwnTurn();
    for (auto& [slot, view] : cards) {
        auto card = std::dynamic_pointer_cast<card::SelfCompact>(view);
        if (!card) continue;
        const bool playable = c && c->canPlayCard(slot);
        // A card on its way to a field keeps its look.
        if (card->isPlayed()) continue;
        card->setHighlight(playable && !card->isDragging);
        card->setDimming(!ownTurn || !playable);
    }
}

void Self::highlightSpellTargets(bool state) {
    for (auto& [slot, view] : cards)
        if (auto card = std::dynamic_pointer_cast<card::SelfCompact>(view)) card->highlightSpellTarget(state);
    // Ending the target highlight recomputes the normal look, because playable cards may need
    // their own highlight back.
    if (!state) highlightCards();
}

void Self::unsubscribeModel() {
    if (auto m = model_.lock()) m->hand.unsubscribe(this);
}

}  // namespace game::view::component::combat::hand
