/*
 * Sets up one side of the combat screen, own (group 1) or the opponent's, and moves its cards
 * between draw pile, hand and battlefield row. build() creates the spell bar, pile and hand and
 * subscribes to the model; connect() then links the two sides and hands them the shared layers.
 * Card flights go through fly(), which files each one in flights_ under its own tag so that
 * cancelAnimations() can stop it. Bubbles and the wait after an opponent's draw use bubbleTag_
 * instead, which onRemove() cancels.
 */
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
#include "game/view/component/combat/battlefield/Abstract.h"
#include "game/view/component/combat/hand/Enemy.h"
#include "game/view/component/combat/hand/Self.h"
#include "game/view/component/combat/spellbar/Enemy.h"
#include "game/view/component/combat/spellbar/Self.h"
#include "game/view/component/combat/stack/Enemy.h"
#include "game/view/component/combat/stack/Self.h"
#include "game/view/element/Bubble.h"
#include "game/view/element/card/Compact.h"
#include "game/view/element/card/compact/Back.h"
#include "game/view/element/combat/Support.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat {

namespace {
double screenHeight() { return platform::Display::current().contentHeight(); }

bool flag(const nlohmann::json& targets, const char* side, const char* key) {
    // Anything missing or of the wrong type counts as false. The contains() tests must come first,
    // because operator[] on a const json object requires the key to exist.
    if (!targets.is_object() || !targets.contains(side) || !targets[side].is_object()) return false;
    const auto& v = targets[side];
    return v.contains(key) && v[key].is_boolean() && v[key].get<bool>();
}

// The unscaled size of a hand card view.
platform::Point cardSize(const platform::DisplayObjectPtr& card) {
    if (auto c = std::dynamic_pointer_cast<element::card::Abstract>(card)) return {c->getWidth(), c->getHeight()};
    if (std::dynamic_pointer_cast<element::card::compact::Back>(card))
        return {element::card::compact::Back::WIDTH, element::card::compact::Back::HEIGHT};
    // Divides the scale out again: a card 60 wide on screen at scale 0.5 is 120 wide unscaled. The
    // lower bound avoids a division by zero for a card scaled to nothing.
    return {card->contentWidth() / std::max(card->xScale, 1e-6), card->contentHeight() / std::max(card->yScale, 1e-6)};
}

bool inside(const platform::DisplayObjectPtr& object, double x, double y, double w, double h) {
    if (!object || object->isRemoved()) return false;
    // The point is brought into the object's own coordinates, where its scale no longer counts, so
    // w and h must be unscaled sizes. The edges count as inside.
    const auto l = object->contentToLocal(x, y);
    return l.x >= 0 && l.y >= 0 && l.x <= w && l.y <= h;
}
}  // namespace

// ---- Side ----

void Character::build(const std::shared_ptr<platform::Group>& animationLayer, const std::shared_ptr<Battlefield>& battlefield,
                      const std::shared_ptr<model::combat::character::Abstract>& model, int group) {
    group_ = group;
    model_ = model;
    animationLayer_ = animationLayer;
    // One tag for all bubbles of this side, so they can be cancelled together.
    bubbleTag_ = core::helper::generateId();
    const double h = screenHeight();
    auto backdrop = platform::Rect::create(1024, h);
    backdrop->alpha = 0.01;
    insert(backdrop);
    x = 0;
    y = 0;
    const bool own = group == 1;
    // The children get a weak pointer to the side, since the side owns them and a shared one would
    // form a cycle.
    auto weak = weakSelf();
    if (own) spellbar_ = spellbar::Self::create(weak, model);
    else spellbar_ = spellbar::Enemy::create(weak, model);
    spellbar_->x = own ? 46 : 560;
    spellbar_->y = own ? h - SPELLBAR_HEIGHT - 75 : 33;
    insert(spellbar_);
    if (own) stack_ = stack::Self::create(model);
    else stack_ = stack::Enemy::create(model);
    // stackPosition() depends on group_, which is therefore set at the top.
    const auto pile = stackPosition();
    stack_->x = pile.x;
    stack_->y = pile.y;
    insert(stack_);
    if (own) hand_ = hand::Self::create(weak, std::dynamic_pointer_cast<model::combat::character::Self>(model));
    else hand_ = hand::Enemy::create(std::dynamic_pointer_cast<model::combat::character::Enemy>(model));
    hand_->x = own ? 550 : 0;
    hand_->y = own ? h - OWN_HAND_ABOVE_BOTTOM : -100;
    insert(hand_);
    if (battlefield) {
        // The row belongs to the battlefield; area_ only observes it and is locked at each use.
        if (own) area_ = battlefield->getAreaSelf();
        else area_ = battlefield->getAreaEnemy();
    }
    // The pile and the hand were inserted later and would otherwise cover the spell bar.
    spellbar_->toFront();
    subscribeModel();
    using core::helper::tutorialHelper::TutorialMember;
    // The members are read when the tutorial asks, so a view set after build() is found too.
    extendTutorialData({{"avatar", [this] { return TutorialMember(avatar_); }},
                        {"hand", [this] { return TutorialMember(hand_); }},
                        {"spellbar", [this] { return TutorialMember(spellbar_); }},
                        {"stack", [this] { return TutorialMember(stack_); }}});
}

void Character::subscribeModel() {
    auto m = model_.lock();
    if (!m) return;
    auto weak = weakSelf();
    // `this` is the key under which onRemove() takes the subscription back.
    m->isActive.subscribe(
        [weak](bool, bool) {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->onManaUpdated();
        },
        this);
    m->mana.subscribe(
        [weak](double value, double) {
            auto s = weak.lock();
            if (!s || s->isRemoved()) return;
            // Only a fall in mana refreshes the spell bar. From 5 to 3 it is refreshed; from 3 to
            // 4 only the stored value changes, so that the next fall is measured from 4.
            const bool fell = value < s->prevManaValue_;
            s->prevManaValue_ = value;
            if (fell) s->onManaUpdated();
        },
        this);
}

void Character::onManaUpdated() {
    if (spellbar_) spellbar_->enable();
}

std::shared_ptr<screen::Hand> Character::hand() const { return hand_; }
std::shared_ptr<screen::SpellBar> Character::spellbar() const { return spellbar_; }

void Character::animateStart(std::function<void()> callback, bool immediateVisible) {
    // build() creates no avatar, so a null one is normal here and calls back at once. The spell
    // bar starts alongside and nobody waits for it.
    if (avatar_) avatar_->animateStart(std::move(callback), immediateVisible);
    else if (callback) callback();
    if (spellbar_) spellbar_->animateStart(immediateVisible);
}

void Character::connect(const std::shared_ptr<Character>& own, const std::shared_ptr<Character>& enemy,
                        const std::shared_ptr<platform::Group>& draggingLayer, const std::shared_ptr<platform::Group>& viewGroup,
                        const std::shared_ptr<platform::Group>& interfaceLayer) {
    // The pairs run through both directions, so each side learns of the other. A missing side is
    // skipped, and its opponent is then given null.
    for (const auto& [side, other] : {std::pair{own, enemy}, std::pair{enemy, own}}) {
        if (!side) continue;
        side->enemy_ = other;
        side->draggingLayer_ = draggingLayer;
        side->viewGroup_ = viewGroup;
        side->interfaceLayer_ = interfaceLayer;
    }
}

std::shared_ptr<platform::Group> Character::draggingLayer() const {
    if (auto l = draggingLayer_.lock(); l && !l->isRemoved()) return l;
    // Falls back to the animation layer, so a caller still gets a layer when the dragging layer is
    // missing or removed.
    return animationLayer();
}

std::shared_ptr<platform::Group> Character::viewGroup() const {
    if (auto l = viewGroup_.lock(); l && !l->isRemoved()) return l;
    // The fallbacks chain: view group, then dragging layer, then animation layer.
    return draggingLayer();
}

std::optional<int> Character::getIndexOfSlotAt(double x, double y) const {
    // Checked in order of field, avatar, hand, and the first hit wins. The result is one number
    // for all three: the row's own field index, 0 for the avatar, or 5 plus the hand slot, so hand
    // slot 2 gives 7.
    if (auto a = area()) {
        const auto local = a->contentToLocal(x, y);
        if (auto field = a->getIndexOfFieldAt(local.x, local.y)) return field;
    }
    if (avatar_) {
        // inside() compares in unscaled coordinates, so the avatar's scale is divided out first.
        const double w = avatar_->contentWidth() / std::max(avatar_->xScale, 1e-6);
        const double h = avatar_->contentHeight() / std::max(avatar_->yScale, 1e-6);
        if (inside(avatar_, x, y, w, h)) return 0;
    }
    if (hand_)
        for (const auto& [slot, card] : hand_->cards) {
            const auto size = cardSize(card);
            if (inside(card, x, y, size.x, size.y)) return 5 + slot;
        }
    return std::nullopt;
}

void Character::highlightSpellTargets(const std::string& targetType, const nlohmann::json& targets, bool state) {
    auto enemy = getEnemy();
    auto enemyArea = enemy ? enemy->area() : nullptr;
    // `state` switches the highlights on or off, so the call that clears them must pass the same
    // type and targets as the one that set them. Other target types change nothing.
    if (targetType == "single") {
        if (flag(targets, "self", "hero") && avatar_) avatar_->highlightSpellTarget(state);
        if (auto a = area()) {
            if (flag(targets, "self", "cardField")) a->highlightSpellTargetCards(state);
            if (flag(targets, "self", "emptyField")) a->highlightSpellTargetEmpty(state);
        }
        if (flag(targets, "self", "cardHand"))
            if (auto h = std::dynamic_pointer_cast<hand::Self>(hand_)) h->highlightSpellTargets(state);
        if (flag(targets, "enemy", "hero") && enemy && enemy->avatar_) enemy->avatar_->highlightSpellTarget(state);
        if (enemyArea) {
            if (flag(targets, "enemy", "cardField")) enemyArea->highlightSpellTargetCards(state);
            if (flag(targets, "enemy", "emptyField")) enemyArea->highlightSpellTargetEmpty(state);
        }
    } else if (targetType == "area") {
        if (flag(targets, "area", "self"))
            if (auto a = area()) a->highlightSpellTargetArea(state, false);
        // The second argument tells the row whether it is targeted as the enemy's.
        if (flag(targets, "area", "enemy") && enemyArea) enemyArea->highlightSpellTargetArea(state, true);
    }
}

std::shared_ptr<screen::BattlefieldArea> Character::battlefieldArea() const { return area_.lock(); }
std::shared_ptr<screen::Avatar> Character::avatar() const { return avatar_; }

screen::Point Character::stackPosition() const {
    const double h = screenHeight();
    // On a screen 768 high the own pile is at y 484 and the opponent's at 194.
    return {940, group_ == 1 ? h / 2 + 100 : h / 2 - 190};
}

std::weak_ptr<Character> Character::weakSelf() { return std::static_pointer_cast<Character>(shared_from_this()); }

screen::Point Character::fromScreen(screen::Point p) const {
    const auto l = contentToLocal(p.x, p.y);
    return {l.x, l.y};
}

std::string Character::fly(const platform::DisplayObjectPtr& object, std::map<std::string, double> properties, double ms,
                           const std::string& easing, std::function<void()> onComplete, double delay) {
    // A fresh tag for each flight lets one be cancelled without touching the others, even when
    // they move the same object.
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
        // The entry goes before the callback runs, so a callback that asks for flights() no longer
        // counts this one, and one that starts a new flight adds its own entry.
        s->flights_.erase(tag);
        if (onComplete) onComplete();
    };
    platform::runtime().transitions().to(object, std::move(p));
    return tag;
}

namespace {
std::vector<platform::DisplayObjectPtr> faceBackground(const std::shared_ptr<element::card::Compact>& card) {
    auto front = card ? card->compactFront() : nullptr;
    // A card without a compact front yields an empty list, so both callers below then do nothing.
    if (!front) return {};
    std::vector<platform::DisplayObjectPtr> parts;
    for (const platform::DisplayObjectPtr& part : {platform::DisplayObjectPtr(front->background), platform::DisplayObjectPtr(front->badge("mana"))})
        if (part) parts.push_back(part);
    return parts;
}
}  // namespace

void Character::fadeFaceBackground(const std::shared_ptr<element::card::Compact>& card, double delay) {
    for (const auto& part : faceBackground(card)) {
        platform::TransitionParams p;
        p.properties = {{"alpha", 0}};
        p.time = FACE_FADE_MS;
        p.delay = delay;
        // These fades carry no tag and are not filed in flights_, so cancelAnimations() leaves
        // them running; showFaceBackground() stops them by their target.
        platform::runtime().transitions().to(part, std::move(p));
    }
}

void Character::showFaceBackground(const std::shared_ptr<element::card::Compact>& card) {
    for (const auto& part : faceBackground(card)) {
        // The fade must be stopped first, or it would go on lowering the alpha that is set on the
        // next line.
        platform::runtime().transitions().cancelTarget(part.get());
        part->alpha = 1;
        part->invalidateContent();
    }
}

std::size_t Character::flights() const {
    std::size_t n = 0;
    for (const auto& [tag, target] : flights_)
        if (auto t = target.lock(); t && !t->isRemoved()) ++n;
    return n;
}

void Character::cancelFlight(const std::string& tag) {
    flights_.erase(tag);
    // Also reached while a side is being taken down, when the runtime may no longer exist.
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(tag);
}

void Character::cancelAnimations() {
    // Iterates over a copy, because cancelFlight() erases from flights_ and would invalidate the
    // loop's iterator.
    auto tags = flights_;
    for (auto& [tag, _] : tags) cancelFlight(tag);
    if (avatar_) avatar_->cancelAnimations();
    if (spellbar_) spellbar_->cancelAnimations();
    if (hand_) hand_->cancelAnimations();
}

void Character::animateDraw(int handSlot, screen::Done done) {
    element::combat::playSound("K4_Card_Dealing_One_Card_01");
    auto card = hand_ ? hand_->getCard(handSlot) : nullptr;
    if (!card) {
        if (done) done();
        return;
    }
    // The card's current place and scale are taken as the end of the flight, so it must already be
    // laid out in the hand when this is called.
    const double endX = card->x, endY = card->y, endScale = card->xScale;
    const auto pile = stackPosition();
    const auto size = cardSize(card);
    const bool own = group_ == 1;
    // The own card starts on the pile (centred), the opponent's 20 points right of and below it.
    const double px = own ? pile.x - size.x * endScale * 0.2 / 2 : pile.x + 20;
    // At a fifth of its final scale, a card 100 high with an end scale of 1 is 20 high, so it
    // starts 10 above the pile's point to be centred on it.
    const double py = own ? pile.y - size.y * endScale * 0.2 / 2 : pile.y + 20;
    // The pile's point is in the side's coordinates but the card lives in the hand, so it goes by
    // way of the screen into the hand's coordinates.
    const auto pileContent = localToContent(px, py);
    const auto start = hand_->contentToLocal(pileContent.x, pileContent.y);
    card->x = start.x;
    card->y = start.y;
    card->xScale = card->yScale = endScale * 0.2;
    card->invalidateContent();
    auto weak = weakSelf();
    fly(card, {{"x", endX}, {"y", endY}, {"xScale", endScale}, {"yScale", endScale}}, DRAW_MS, "linear", [weak, own, done] {
        // The own draw is done on landing. The opponent's is reported only after a further
        // ENEMY_DRAW_WAIT_MS.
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
        // An empty field is reported as an error but still calls back, so whoever waits for the
        // attack goes on.
        core::helper::errorReport::logError("Invalid attack field " + std::to_string(field), nullptr);
        if (done) done();
        return;
    }
    card->setAttacking(true);
    // The card, its field and the whole row are raised in turn, so that the card is drawn above
    // what it flies over.
    card->toFront();
    if (auto f = a->field(field)) f->toFront();
    a->toFront();
    // The target's origin in the card's parent coordinates.
    screen::Point targetPoint{card->x, card->y};
    if (auto parent = card->parent()) {
        const double centreX = element::combat::contentCenterX();
        const double h = screenHeight();
        screen::Point aim;
        // Target 0 is the hero, at a fixed height near the other side's edge of the screen.
        if (target == 0) aim = {centreX, group_ == 1 ? 90.0 : h - 150};
        else aim = {centreX - 512 + 52 + (target - 1) * 164 + 72, group_ == 1 ? h / 2 - 150 : h / 2 + 90};
        const auto local = parent->contentToLocal(aim.x, aim.y);
        // Moves the aim from the card's corner to its centre.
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
            // The way back is a second flight with its own tag, and the card stays marked as
            // attacking until it ends.
            s->fly(c, {{"x", startX}, {"y", startY}}, ATTACK_MS, "outQuart", [weakCard] {
                element::combat::playSound("K4_Card_Attack_Impact_01");
                if (auto c = weakCard.lock()) c->setAttacking(false);
            });
        }
        // Reported when the card reaches its target; the return flight is still under way at that
        // moment.
        if (done) done();
    });
}

void Character::animateCardFromHandToDeck(int handSlot, screen::Done done) {
    auto card = hand_ ? hand_->getCard(handSlot) : nullptr;
    if (!card) {
        if (done) done();
        return;
    }
    // The highlight is switched off first so that it does not travel with the card.
    if (auto compact = std::dynamic_pointer_cast<element::card::Compact>(card)) compact->setHighlight(false);
    const auto pile = stackPosition();
    // The pile's point is converted from the side's to the hand's coordinates, as in
    // animateDraw().
    const auto target = hand_->contentToLocal(localToContent(pile.x, pile.y).x, localToContent(pile.x, pile.y).y);
    // The card view is only shrunk here, not taken out of the hand.
    fly(card, {{"x", target.x}, {"y", target.y}, {"xScale", 0.01}, {"yScale", 0.01}}, DISCARD_MS, "linear", [done] {
        if (done) done();
    });
}

void Character::animateCardFromBattlefieldToDeck(int field, screen::Done done) {
    auto a = area();
    auto card = a ? a->cardView(field) : nullptr;
    auto cardModel = card ? card->model() : nullptr;
    if (!card || !cardModel) {
        if (done) done();
        return;
    }
    // A compact copy in the side where the field card was: it grows, turns to its back and
    // shrinks into the draw pile.
    const auto at = fromScreen({card->localToContent(0, 0).x, card->localToContent(0, 0).y});
    a->removeCard(field);
    auto copy = element::card::Compact::create(cardModel, false);
    copy->x = at.x;
    copy->y = at.y;
    insert(copy);
    toFront();
    const double w = copy->getWidth(), h = copy->getHeight(), grown = copy->defaultScale * DISCARD_GROW;
    const auto pile = stackPosition();
    auto weak = weakSelf();
    std::weak_ptr<element::card::Compact> weakCopy = copy;
    // The shift keeps the card's centre in place while it scales about its corner: with a width of
    // 100 and a grown scale of 1.2, x moves by (100 - 120) / 2 = -10.
    fly(copy, {{"x", at.x + (w - w * grown) / 2}, {"y", at.y + (h - h * grown) / 2}, {"xScale", grown}, {"yScale", grown}},
        DISCARD_GROW_MS, "outBack", [weak, weakCopy, pile, done] {
            auto c = weakCopy.lock();
            // If the copy goes in the middle of the sequence, the remaining stages and `done` are
            // dropped.
            if (!c || c->isRemoved()) return;
            c->flip(DISCARD_FLIP_MS, "fromLeft", [weak, weakCopy, pile, done] {
                auto s = weak.lock();
                auto c = weakCopy.lock();
                if (!s || s->isRemoved() || !c || c->isRemoved()) return;
                // The copy is a child of the side, so the pile's point can be used without
                // conversion, unlike for a card in the hand.
                s->fly(c, {{"x", pile.x}, {"y", pile.y}, {"xScale", 0.01}, {"yScale", 0.01}}, DISCARD_SHRINK_MS, "linear",
                       [weakCopy, done] {
                           if (auto c = weakCopy.lock(); c && !c->isRemoved()) c->removeSelf();
                           if (done) done();
                       });
            });
        });
}

void Character::showBubble(const std::string& text) {
    element::BubbleOptions o;
    o.text = text;
    o.direction = group_ == 1 ? "bottom" : "top";
    auto bubble = element::Bubble::create(std::move(o));
    platform::Point at{0, 0};
    double avatarHeight = 0;
    if (avatar_) {
        at = avatar_->localToContent(0, 0);
        avatarHeight = avatar_->contentHeight();
    }
    // Measured at full size, before the bubble is scaled down to 0.01 below.
    const double height = bubble->contentHeight();
    // The own bubble sits above the avatar and overlaps it by 10: with the avatar at y 500 and a
    // bubble 80 high, it ends at 430. The opponent's hangs 10 below the avatar.
    const double finalX = at.x + 30, finalY = group_ == 1 ? at.y - height + 10 : at.y + avatarHeight + 10;
    auto layer = interfaceLayer_.lock();
    // Without an interface layer the bubble goes into the side itself.
    if (!layer || layer->isRemoved()) layer = std::static_pointer_cast<platform::Group>(shared_from_this());
    const auto place = layer->contentToLocal(finalX, finalY);
    bubble->x = place.x;
    // A bubble pointing down grows upwards from its pointer.
    bubble->y = group_ == 1 ? place.y + height : place.y;
    bubble->xScale = bubble->yScale = 0.01;
    layer->insert(bubble);
    std::weak_ptr<element::Bubble> weakBubble = bubble;
    platform::TransitionParams pop;
    // For the own side y moves up by the bubble's height while it grows. In the example above it
    // goes from 510 to 430, so the lower edge stays about where the pointer is.
    pop.properties = {{"xScale", 1}, {"yScale", 1}, {"y", place.y}};
    pop.time = BUBBLE_POP_MS;
    pop.transition = "outBack";
    pop.tag = bubbleTag_;
    // The tag is copied into the lambda, so the fade can be tagged without reaching back to the
    // side.
    pop.onComplete = [weakBubble, tag = bubbleTag_] {
        auto b = weakBubble.lock();
        if (!b || b->isRemoved()) return;
        platform::TransitionParams fade;
        fade.properties = {{"alpha", 0}};
        fade.time = BUBBLE_FADE_MS;
        fade.delay = BUBBLE_STAY_MS;
        fade.tag = tag;
        fade.onComplete = [weakBubble] {
            if (auto b = weakBubble.lock(); b && !b->isRemoved()) b->removeSelf();
        };
        platform::runtime().transitions().to(b, std::move(fade));
    };
    platform::runtime().transitions().to(bubble, std::move(pop));
    // Bubbles that have faded out are dropped from the list here, so it does not grow over a long
    // combat.
    std::erase_if(bubbles_, [](const auto& b) { return b.expired(); });
    bubbles_.push_back(bubble);
}

void Character::onRemove() {
    // Runs while the hand, spell bar and avatar are still held, since it has to reach them; they
    // are released further down.
    cancelAnimations();
    core::timer().cancel(bubbleTag_);
    // Bubbles live in the scene's interface layer: they go with their side.
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(bubbleTag_);
    for (const auto& weak : bubbles_)
        if (auto b = weak.lock(); b && !b->isRemoved()) b->removeSelf();
    bubbles_.clear();
    if (auto m = model_.lock()) {
        // The model can outlive this side and would otherwise keep its subscriptions under a stale
        // key.
        m->isActive.unsubscribe(this);
        m->mana.unsubscribe(this);
    }
    // Only this side's references are dropped here; the base class then completes the removal.
    hand_ = nullptr;
    spellbar_ = nullptr;
    stack_ = nullptr;
    avatar_ = nullptr;
    Group::onRemove();
}

}  // namespace game::view::component::combat
