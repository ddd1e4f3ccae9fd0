#include "game/view/component/combat/Enemy.h"

#include "core/helper/errorReport.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/avatar/Enemy.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/component/combat/spellbar/Abstract.h"
#include "game/view/element/combat/Support.h"
#include "platform/display/Shapes.h"

namespace game::view::component::combat {

std::shared_ptr<Enemy> Enemy::create(const std::shared_ptr<platform::Group>& animationLayer,
                                     const std::shared_ptr<Battlefield>& battlefield,
                                     const std::shared_ptr<model::combat::character::Abstract>& model) {
    auto s = platform::makeDisplayObject<Enemy>();
    s->build(animationLayer, battlefield, model, 2);
    auto avatarView = avatar::Enemy::create(model);
    avatarView->x = 394;
    avatarView->y = 0;
    s->insert(avatarView);
    s->avatar_ = avatarView;
    s->getSpellbarView()->toFront();
    return s;
}

void Enemy::animatePlayCard(int handSlot, int, screen::Done done) {
    auto card = hand_ ? hand_->getCard(handSlot) : nullptr;
    if (!card) {
        core::helper::errorReport::logError("Invalid handSlot " + std::to_string(handSlot), nullptr);
    } else {
        const auto p = card->localToContent(0, 0);
        playStart_ = screen::Point{p.x, p.y};
    }
    if (done) done();
}

void Enemy::animatePositionCard(int field, screen::Done done) {
    auto a = area();
    auto card = a ? a->cardView(field) : nullptr;
    if (!card) {
        // Nothing to fly: the action still goes on.
        core::helper::errorReport::logError("animatePositionCard: no card on field " + std::to_string(field), nullptr);
        if (done) done();
        return;
    }
    auto parent = card->parent();
    const double endX = card->x, endY = card->y;
    const auto start = playStart_.value_or(screen::Point{card->localToContent(0, 0).x, -200});
    playStart_.reset();
    if (parent) {
        const auto local = parent->contentToLocal(start.x, start.y);
        card->x = local.x;
        card->y = local.y;
    }
    card->invalidateContent();
    std::weak_ptr<Enemy> weak = std::static_pointer_cast<Enemy>(shared_from_this());
    fly(card, {{"x", endX}, {"y", endY}}, POSITION_MS + LAND_MS, "inCubic",
        [weak, field, done] {
            auto s = weak.lock();
            if (!s) return;
            element::combat::playSound("K4_Card_Laydown_01");
            auto a = s->area();
            if (!a) {
                if (done) done();
                return;
            }
            a->showDropEffect(field, [done] {
                if (done) done();
            });
        },
        POSITION_DELAY_MS);
}

}  // namespace game::view::component::combat
