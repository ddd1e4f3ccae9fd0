#include "game/view/component/combat/Self.h"

#include "core/helper/errorReport.h"
#include "game/controller/Combat.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/avatar/Self.h"
#include "game/view/element/combat/Support.h"
#include "platform/display/Display.h"

namespace game::view::component::combat {

std::shared_ptr<Self> Self::create(const std::shared_ptr<platform::Group>& animationLayer,
                                   const std::shared_ptr<Battlefield>& battlefield,
                                   const std::shared_ptr<model::combat::character::Abstract>& model) {
    auto s = platform::makeDisplayObject<Self>();
    s->build(animationLayer, battlefield, model, 1);
    std::weak_ptr<Self> weak = s;
    auto avatarView = avatar::Self::create(
        model,
        [weak] {
            if (auto s = weak.lock(); s && !s->isRemoved() && s->getHand()) s->getHand()->highlightCards();
        },
        nullptr);
    avatarView->x = 380;
    avatarView->y = platform::Display::current().contentHeight() - 170 - 80;
    s->insert(avatarView);
    s->avatar_ = avatarView;
    s->getSpellbarView()->toFront();
    // Drops go to the running combat controller, which checks, sends and animates the play.
    HandRow::DropTarget drop;
    drop.fieldAt = [weak](double x, double y) -> std::optional<int> {
        auto s = weak.lock();
        auto a = s ? s->area() : nullptr;
        if (!a) return std::nullopt;
        const auto local = a->contentToLocal(x, y);
        return a->getIndexOfFieldAt(local.x, local.y);
    };
    drop.canPlay = [](int handSlot) {
        auto* c = dynamic_cast<controller::Combat*>(controller::combat::Controls::current());
        return c && c->isOwnTurn() && c->canPlayCard(handSlot);
    };
    drop.play = [](int handSlot, int field) {
        auto* c = dynamic_cast<controller::Combat*>(controller::combat::Controls::current());
        return c && c->playCard(handSlot, field);
    };
    s->getHand()->setDropTarget(std::move(drop));
    return s;
}

void Self::animatePlayCard(int handSlot, int field, screen::Done done) {
    auto card = hand_ ? hand_->card(handSlot) : nullptr;
    auto a = area();
    if (!card || !a) {
        core::helper::errorReport::logError("Invalid handSlot " + std::to_string(handSlot), nullptr);
        if (done) done();
        return;
    }
    element::combat::playSound("K4_Card_Laydown_01");
    // A refused play goes back to where its drag began (the slot without a drag).
    const screen::Point start = hand_->dragStart(handSlot).value_or(hand_->slotPosition(handSlot));
    const double scale = card->xScale;
    const double grownX = card->x - (card->contentWidth() * 1.4 - card->contentWidth()) / 2;
    const double grownY = card->y - (card->contentHeight() * 1.4 - card->contentHeight()) / 2;
    auto fieldPos = a->getFieldPosition(field);
    const auto fieldContent = a->localToContent(fieldPos ? fieldPos->x : 0, fieldPos ? fieldPos->y : 0);
    const auto target = hand_->contentToLocal(fieldContent.x, fieldContent.y);
    std::weak_ptr<Self> weak = std::static_pointer_cast<Self>(shared_from_this());
    Play play{"", card, start};
    play.tag = fly(card, {{"x", grownX}, {"y", grownY}, {"xScale", scale * 1.4}, {"yScale", scale * 1.4}}, PLAY_GROW_MS, "linear",
                   [weak, handSlot, field, scale, target, done] {
                       auto s = weak.lock();
                       auto it = s ? s->plays_.find(handSlot) : decltype(s->plays_.end()){};
                       if (!s || it == s->plays_.end()) return;
                       it->second.tag = s->fly(it->second.card, {{"x", target.x}, {"y", target.y}, {"xScale", scale}, {"yScale", scale}},
                                               PLAY_MOVE_MS, "inCubic", [weak, handSlot, field, done] {
                                                   auto s = weak.lock();
                                                   if (!s) return;
                                                   s->plays_.erase(handSlot);
                                                   if (auto a = s->area()) a->showDropEffect(field);
                                                   if (done) done();
                                               });
                   });
    plays_[handSlot] = play;
}

void Self::animatePositionCard(int, screen::Done done) {
    if (done) done();
}

void Self::revertPlayCard(int handSlot, int field, screen::Done modelChanged) {
    auto it = plays_.find(handSlot);
    if (it != plays_.end()) {
        // Still in flight: only this play's tweens stop; the card goes back to its slot.
        cancelFlight(it->second.tag);
        auto card = it->second.card;
        const auto start = it->second.start;
        plays_.erase(it);
        fly(card, {{"x", start.x}, {"y", start.y}}, DRAW_MS, "outQuad", nullptr);
        return;
    }
    std::weak_ptr<Self> weak = std::static_pointer_cast<Self>(shared_from_this());
    animateCardFromBattlefieldToDeck(field, [weak, handSlot, modelChanged] {
        if (modelChanged) modelChanged();
        if (auto s = weak.lock(); s && !s->isRemoved()) s->animateDraw(handSlot, nullptr);
    });
}

}  // namespace game::view::component::combat
