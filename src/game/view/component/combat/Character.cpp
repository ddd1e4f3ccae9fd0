#include "game/view/component/combat/Character.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/TouchHandler.h"
#include "core/helper.h"
#include "core/helper/errorReport.h"
#include "core/widget/Text.h"
#include "game/model/card/combat/OnHand.h"
#include "game/model/combat/character/Enemy.h"
#include "game/model/combat/character/Self.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/avatar/Abstract.h"
#include "game/view/element/card/Compact.h"
#include "game/view/element/combat/Support.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat {

namespace {
double screenHeight() { return platform::Display::current().contentHeight(); }

void fitCard(const platform::DisplayObjectPtr& card) {
    const double w = card->contentWidth() / std::max(card->xScale, 1e-6);
    const double h = card->contentHeight() / std::max(card->yScale, 1e-6);
    if (w <= 0 || h <= 0) return;
    const double s = std::min(HandRow::CARD_WIDTH / w, HandRow::CARD_HEIGHT / h);
    card->xScale = card->yScale = s;
}
}  // namespace

// ---- Hand ----

std::shared_ptr<HandRow> HandRow::create(const std::shared_ptr<model::combat::character::Abstract>& model, bool own) {
    auto h = platform::makeDisplayObject<HandRow>();
    h->model_ = model;
    h->own_ = own;
    h->tag_ = core::helper::generateId();
    std::weak_ptr<HandRow> weak = h;
    auto changed = [weak] {
        if (auto s = weak.lock(); s && !s->isRemoved()) s->refresh();
    };
    if (auto self = std::dynamic_pointer_cast<model::combat::character::Self>(model)) {
        self->hand.subscribeAdd([changed](const auto&, int) { changed(); }, h.get());
        self->hand.subscribeRemove([changed](const auto&, int) { changed(); }, h.get());
        self->hand.subscribe([changed](const auto&, const auto&) { changed(); }, h.get(), false);
    } else if (auto enemy = std::dynamic_pointer_cast<model::combat::character::Enemy>(model)) {
        enemy->hand.subscribeAdd([changed](const auto&, int) { changed(); }, h.get());
        enemy->hand.subscribeRemove([changed](const auto&, int) { changed(); }, h.get());
        enemy->hand.subscribe([changed](const auto&, const auto&) { changed(); }, h.get(), false);
    }
    h->refresh();
    return h;
}

screen::Point HandRow::slotPosition(int handSlot) const {
    return {(handSlot - 1) * (CARD_WIDTH + GAP), 0};
}

void HandRow::refresh() {
    auto m = model_.lock();
    for (int slot = 1; slot <= 3; ++slot) {
        bool has = m && m->hasCardOnHand(slot);
        auto it = cards_.find(slot);
        if (!has) {
            if (it != cards_.end()) {
                if (it->second->parent().get() == this) it->second->removeSelf();
                cards_.erase(it);
            }
            touch_.erase(slot);
            dragStarts_.erase(slot);
            if (dragging_ == slot) dragging_.reset();
            continue;
        }
        if (it != cards_.end()) continue;
        platform::DisplayObjectPtr view;
        auto self = std::dynamic_pointer_cast<model::combat::character::Self>(m);
        auto onHand = self ? self->hand.getByIndex(slot).value_or(nullptr) : nullptr;
        if (own_ && onHand) {
            auto compact = element::card::Compact::create(onHand, false);
            fitCard(compact);
            view = compact;
        } else {
            auto back = platform::Rect::create(CARD_WIDTH * 0.7, CARD_HEIGHT * 0.7, 8);
            back->setFillColor(0.35f, 0.18f, 0.1f, 1);
            back->setStrokeColor(0.85f, 0.65f, 0.3f, 1);
            back->strokeWidth = 3;
            view = back;
        }
        const auto p = slotPosition(slot);
        view->x = own_ ? p.x : p.x * 0.7;
        view->y = p.y;
        insert(view);
        cards_[slot] = view;
        if (own_) makeDraggable(slot, view);
    }
}

void HandRow::makeDraggable(int handSlot, const platform::DisplayObjectPtr& view) {
    // A card keeps its own handler (its hold opens the details); the drag joins it.
    auto small = std::dynamic_pointer_cast<element::card::Small>(view);
    auto handler = small && small->touchHandler ? small->touchHandler : std::make_shared<core::TouchHandler>(view);
    std::weak_ptr<HandRow> weak = std::static_pointer_cast<HandRow>(shared_from_this());
    std::weak_ptr<platform::DisplayObject> weakView = view;
    // The touch stays with the card only while it can be played.
    handler->addTouchListener("onBegin", [weak, handSlot](const core::TouchEvent&) {
        auto s = weak.lock();
        return s && !s->isRemoved() && !s->dragging_ && s->dropTarget_.canPlay && s->dropTarget_.canPlay(handSlot);
    });
    handler->addTouchListener("onDragStart", [weak, weakView, handSlot](const core::TouchEvent&) {
        auto s = weak.lock();
        auto v = weakView.lock();
        if (!s || !v || s->isRemoved() || s->dragging_) return false;
        if (!s->dropTarget_.canPlay || !s->dropTarget_.canPlay(handSlot)) return false;
        if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(s->tag_ + std::to_string(handSlot));
        s->dragging_ = handSlot;
        const auto start = s->slotPosition(handSlot);
        s->dragStarts_[handSlot] = start;
        v->toFront();
        return true;
    });
    handler->addTouchListener("onDragging", [weak, weakView, handSlot](const core::TouchEvent& e) {
        auto s = weak.lock();
        auto v = weakView.lock();
        if (!s || !v || s->dragging_ != handSlot) return false;
        const auto start = s->dragStarts_[handSlot];
        const auto origin = s->localToContent(0, 0);
        const auto unit = s->localToContent(1, 1);
        const double sx = unit.x - origin.x, sy = unit.y - origin.y;
        v->x = start.x + (e.x - e.xStart) / (sx != 0 ? sx : 1);
        v->y = start.y + (e.y - e.yStart) / (sy != 0 ? sy : 1);
        v->invalidateContent();
        return true;
    });
    auto end = [weak, handSlot](const core::TouchEvent&) {
        auto s = weak.lock();
        if (!s || s->dragging_ != handSlot) return false;
        s->dragEnded(handSlot);
        return true;
    };
    handler->addTouchListener("onDragEnd", end);
    handler->addTouchListener("onCancelled", end);
    touch_[handSlot] = handler;
}

std::optional<screen::Point> HandRow::dragStart(int handSlot) const {
    auto it = dragStarts_.find(handSlot);
    if (it == dragStarts_.end()) return std::nullopt;
    return it->second;
}

void HandRow::dragEnded(int handSlot) {
    dragging_.reset();
    auto view = card(handSlot);
    if (!view) return;
    // The centre of the dragged card picks the field.
    const auto centre = view->localToContent(view->contentWidth() / (2 * std::max(view->xScale, 1e-6)),
                                             view->contentHeight() / (2 * std::max(view->yScale, 1e-6)));
    std::optional<int> field = dropTarget_.fieldAt ? dropTarget_.fieldAt(centre.x, centre.y) : std::nullopt;
    if (field && dropTarget_.play && dropTarget_.play(handSlot, *field)) return;
    // Back to the slot; nothing is sent.
    const auto start = dragStarts_[handSlot];
    dragStarts_.erase(handSlot);
    platform::TransitionParams p;
    p.properties = {{"x", start.x}, {"y", start.y}};
    p.time = RETURN_MS;
    p.transition = "outQuad";
    p.tag = tag_ + std::to_string(handSlot);
    platform::runtime().transitions().to(view, std::move(p));
}

platform::DisplayObjectPtr HandRow::card(int handSlot) const {
    auto it = cards_.find(handSlot);
    return it == cards_.end() ? nullptr : it->second;
}

platform::DisplayObjectPtr HandRow::takeCard(int handSlot) {
    auto it = cards_.find(handSlot);
    if (it == cards_.end()) return nullptr;
    auto view = it->second;
    cards_.erase(it);
    return view;
}

void HandRow::highlightCards() {
    auto self = std::dynamic_pointer_cast<model::combat::character::Self>(model_.lock());
    if (!self) return;
    for (auto& [slot, view] : cards_) {
        auto card = self->hand.getByIndex(slot).value_or(nullptr);
        const bool affordable = card && card->base.mana.get().value_or(0) <= self->mana.get();
        view->alpha = affordable || !self->isActive.get() ? 1 : 0.6;
        view->invalidateContent();
    }
}

screen::Point HandRow::getCardTargetCoords(int handSlot, bool enemyCaster) const {
    const auto p = slotPosition(handSlot);
    const double w = own_ ? CARD_WIDTH : CARD_WIDTH * 0.7, h = own_ ? CARD_HEIGHT : CARD_HEIGHT * 0.7;
    const auto c = enemyCaster ? localToContent(p.x + w * 0.2, p.y + h * 0.2) : localToContent(p.x + w / 2, p.y + h / 2);
    return {c.x, c.y};
}

void HandRow::onRemove() {
    if (platform::Runtime::exists())
        for (int slot = 1; slot <= 3; ++slot) platform::runtime().transitions().cancelTag(tag_ + std::to_string(slot));
    touch_.clear();
    if (auto m = model_.lock()) {
        if (auto self = std::dynamic_pointer_cast<model::combat::character::Self>(m)) self->hand.unsubscribe(this);
        if (auto enemy = std::dynamic_pointer_cast<model::combat::character::Enemy>(m)) enemy->hand.unsubscribe(this);
    }
    cards_.clear();
    Group::onRemove();
}

// ---- Spell bar ----

std::shared_ptr<SpellRow> SpellRow::create(bool own) {
    auto s = platform::makeDisplayObject<SpellRow>();
    s->own_ = own;
    s->tag_ = core::helper::generateId();
    for (int i = 0; i < 3; ++i) {
        auto slot = platform::Circle::create(SLOT / 2 - 4);
        slot->x = i * SLOT + 4;
        slot->y = 4;
        slot->setFillColor(0.15f, 0.2f, 0.35f, 0.8f);
        slot->setStrokeColor(0.6f, 0.7f, 1, 1);
        slot->strokeWidth = 2;
        s->insert(slot);
    }
    return s;
}

screen::Point SpellRow::getSpellSourcePosition(int spellIndex) const {
    const auto c = localToContent((spellIndex - 1) * SLOT + SLOT / 2, SLOT / 2);
    return {c.x, c.y};
}

void SpellRow::animateCast(int spellIndex, double, double, screen::Done done) {
    (void)spellIndex;
    if (own_) {
        if (done) done();
        return;
    }
    std::weak_ptr<SpellRow> weak = std::static_pointer_cast<SpellRow>(shared_from_this());
    core::timer().performWithDelay(
        ENEMY_CAST_MS,
        [weak, done](const platform::TimerEvent&) {
            if (auto s = weak.lock(); s && !s->isRemoved() && done) done();
        },
        1, tag_);
}

void SpellRow::onRemove() {
    core::timer().cancel(tag_);
    Group::onRemove();
}

// ---- Side ----

void Character::build(const std::shared_ptr<platform::Group>& animationLayer, const std::shared_ptr<Battlefield>& battlefield,
                      const std::shared_ptr<model::combat::character::Abstract>& model, int group) {
    group_ = group;
    model_ = model;
    animationLayer_ = animationLayer;
    bubbleTag_ = core::helper::generateId();
    const double h = screenHeight();
    auto backdrop = platform::Rect::create(1024, h);
    backdrop->alpha = 0.01;
    insert(backdrop);
    x = 0;
    y = 0;
    const bool own = group == 1;
    spellbar_ = SpellRow::create(own);
    spellbar_->x = own ? 46 : 560;
    spellbar_->y = own ? h - SpellRow::SLOT - 75 : 33;
    hand_ = HandRow::create(model, own);
    hand_->x = own ? 550 : 0;
    hand_->y = own ? h - 205 : -100;
    insert(hand_);
    if (battlefield) {
        if (own) area_ = battlefield->getAreaSelf();
        else area_ = battlefield->getAreaEnemy();
    }
    insert(spellbar_);
    spellbar_->toFront();
}

std::shared_ptr<screen::BattlefieldArea> Character::battlefieldArea() const { return area_.lock(); }
std::shared_ptr<screen::Avatar> Character::avatar() const { return avatar_; }

screen::Point Character::stackPosition() const {
    const double h = screenHeight();
    return {940, group_ == 1 ? h / 2 + 100 : h / 2 - 190};
}

std::weak_ptr<Character> Character::weakSelf() { return std::static_pointer_cast<Character>(shared_from_this()); }

screen::Point Character::fromScreen(screen::Point p) const {
    const auto l = contentToLocal(p.x, p.y);
    return {l.x, l.y};
}

std::string Character::fly(const platform::DisplayObjectPtr& object, std::map<std::string, double> properties, double ms,
                           const std::string& easing, std::function<void()> onComplete, double delay) {
    const std::string tag = core::helper::generateId();
    flights_[tag] = object;
    platform::TransitionParams p;
    for (auto& [k, v] : properties) p.properties.emplace_back(k, v);
    p.time = ms;
    p.delay = delay;
    p.transition = easing;
    p.tag = tag;
    auto weak = weakSelf();
    p.onComplete = [weak, tag, onComplete] {
        auto s = weak.lock();
        if (!s || s->isRemoved()) return;
        s->flights_.erase(tag);
        if (onComplete) onComplete();
    };
    platform::runtime().transitions().to(object, std::move(p));
    return tag;
}

std::size_t Character::flights() const {
    std::size_t n = 0;
    for (const auto& [tag, target] : flights_)
        if (auto t = target.lock(); t && !t->isRemoved()) ++n;
    return n;
}

void Character::cancelFlight(const std::string& tag) {
    flights_.erase(tag);
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(tag);
}

void Character::cancelAnimations() {
    auto tags = flights_;
    for (auto& [tag, _] : tags) cancelFlight(tag);
}

void Character::animateDraw(int handSlot, screen::Done done) {
    element::combat::playSound("K4_Card_Dealing_One_Card_01");
    auto card = hand_ ? hand_->card(handSlot) : nullptr;
    if (!card) {
        if (done) done();
        return;
    }
    const double endX = card->x, endY = card->y, endScale = card->xScale;
    const auto pile = stackPosition();
    const auto start = hand_->contentToLocal(localToContent(pile.x, pile.y).x, localToContent(pile.x, pile.y).y);
    card->x = start.x;
    card->y = start.y;
    card->xScale = card->yScale = endScale * 0.2;
    card->invalidateContent();
    auto weak = weakSelf();
    const bool own = group_ == 1;
    fly(card, {{"x", endX}, {"y", endY}, {"xScale", endScale}, {"yScale", endScale}}, DRAW_MS, "linear", [weak, own, done] {
        if (own) {
            if (done) done();
            return;
        }
        auto s = weak.lock();
        if (!s) return;
        core::timer().performWithDelay(
            ENEMY_DRAW_WAIT_MS,
            [weak, done](const platform::TimerEvent&) {
                if (auto s = weak.lock(); s && !s->isRemoved() && done) done();
            },
            1, s->bubbleTag_);
    });
}

void Character::animateAttack(int field, int target, screen::Done done) {
    auto a = area();
    auto card = a ? a->cardView(field) : nullptr;
    if (!card) {
        core::helper::errorReport::logError("Invalid attack field " + std::to_string(field), nullptr);
        if (done) done();
        return;
    }
    card->setAttacking(true);
    card->toFront();
    if (auto f = a->field(field)) f->toFront();
    a->toFront();
    // The target's origin in the card's parent coordinates.
    screen::Point targetPoint{card->x, card->y};
    if (auto parent = card->parent()) {
        const double centreX = element::combat::contentCenterX();
        const double h = screenHeight();
        screen::Point aim;
        if (target == 0) aim = {centreX, group_ == 1 ? 90.0 : h - 150};
        else aim = {centreX - 512 + 52 + (target - 1) * 164 + 72, group_ == 1 ? h / 2 - 150 : h / 2 + 90};
        const auto local = parent->contentToLocal(aim.x, aim.y);
        targetPoint = {local.x - card->contentWidth() / 2, local.y - card->contentHeight() / 2};
    }
    const double startX = card->x, startY = card->y;
    std::weak_ptr<element::card::Combat> weakCard = card;
    auto weak = weakSelf();
    fly(card, {{"x", targetPoint.x}, {"y", targetPoint.y}}, ATTACK_MS, "inBack", [weak, weakCard, startX, startY, done] {
        auto s = weak.lock();
        auto c = weakCard.lock();
        if (c) {
            std::string elementName = c->model() ? c->model()->element : "";
            std::transform(elementName.begin(), elementName.end(), elementName.begin(), ::toupper);
            element::combat::playSound("K4_Card_Damage_" + elementName + "_01");
            s->fly(c, {{"x", startX}, {"y", startY}}, ATTACK_MS, "outQuart", [weakCard] {
                element::combat::playSound("K4_Card_Attack_Impact_01");
                if (auto c = weakCard.lock()) c->setAttacking(false);
            });
        }
        if (done) done();
    });
}

void Character::animateCardFromHandToDeck(int handSlot, screen::Done done) {
    auto card = hand_ ? hand_->card(handSlot) : nullptr;
    if (!card) {
        if (done) done();
        return;
    }
    const auto pile = stackPosition();
    const auto target = hand_->contentToLocal(localToContent(pile.x, pile.y).x, localToContent(pile.x, pile.y).y);
    fly(card, {{"x", target.x}, {"y", target.y}, {"xScale", 0.01}, {"yScale", 0.01}}, DISCARD_MS, "linear", [done] {
        if (done) done();
    });
}

void Character::animateCardFromBattlefieldToDeck(int field, screen::Done done) {
    auto a = area();
    auto card = a ? a->cardView(field) : nullptr;
    if (!card) {
        if (done) done();
        return;
    }
    const auto pile = stackPosition();
    const auto pileContent = localToContent(pile.x, pile.y);
    auto parent = card->parent();
    const auto target = parent ? parent->contentToLocal(pileContent.x, pileContent.y) : platform::Point{pile.x, pile.y};
    fly(card, {{"x", target.x}, {"y", target.y}, {"xScale", 0.01}, {"yScale", 0.01}}, DISCARD_MS, "linear", [done] {
        if (done) done();
    });
}

void Character::showBubble(const std::string& text) {
    core::widget::TextOptions o;
    o.fontSize = "header3";
    o.fontColor = "black";
    auto bubble = platform::makeDisplayObject<platform::Group>();
    auto back = platform::Rect::create(260, 60, 14);
    back->setFillColor(1, 1, 0.92f, 0.95f);
    bubble->insert(back);
    auto label = core::widget::Text::create(text, o);
    label->x = 14;
    label->y = 16;
    bubble->insert(label);
    bubble->x = group_ == 1 ? 520 : 600;
    bubble->y = group_ == 1 ? screenHeight() - 330 : 140;
    insert(bubble);
    std::weak_ptr<platform::DisplayObject> weakBubble = bubble;
    core::timer().performWithDelay(
        BUBBLE_MS,
        [weakBubble](const platform::TimerEvent&) {
            if (auto b = weakBubble.lock()) b->removeSelf();
        },
        1, bubbleTag_);
}

void Character::onRemove() {
    cancelAnimations();
    core::timer().cancel(bubbleTag_);
    hand_ = nullptr;
    spellbar_ = nullptr;
    avatar_ = nullptr;
    Group::onRemove();
}

}  // namespace game::view::component::combat
