#include "game/view/component/combat/hand/Enemy.h"

#include "game/view/element/card/compact/Back.h"

namespace game::view::component::combat::hand {

std::shared_ptr<Enemy> Enemy::create(const std::shared_ptr<model::combat::character::Enemy>& model) {
    auto h = platform::makeDisplayObject<Enemy>();
    h->cardCountOffset = 3;
    h->model_ = model;
    if (model) h->followArray(model->hand);
    return h;
}

Abstract::Place Enemy::slotPlace(int slot) const {
    static const Place places[] = {{10, -12, 10}, {60, 10, 0}, {115, 15, -10}};
    if (slot < 1 || slot > SLOTS) return {(slot - 1) * SLOT_DISTANCE, 0, 20.0 - 10 * slot};
    return places[slot - 1];
}

void Enemy::addCard(int position) {
    if (position < 1 || position > SLOTS) return;
    dropCard(position);
    auto back = element::card::compact::Back::create();
    placeCard(position, back);
    // Slot order: a back for slot n goes to child position n when there is one.
    if (numChildren() >= position) insert(position, back);
    else insert(back);
}

void Enemy::follow() {
    auto m = model_.lock();
    for (int slot = 1; slot <= SLOTS; ++slot) {
        const bool has = m && m->hasCardOnHand(slot);
        auto view = getCard(slot);
        if (!has) {
            dropCard(slot);
        } else if (!view || view->isRemoved() || view->parent().get() != this) {
            // A back that a flight took out of the hand is replaced by the flight's end (addCard).
            if (!view || view->isRemoved()) addCard(slot);
        }
    }
}

void Enemy::unsubscribeModel() {
    if (auto m = model_.lock()) m->hand.unsubscribe(this);
}

}  // namespace game::view::component::combat::hand
