/*
 * Stacks the views of one battlefield field in a display group and keeps a pointer to each view it
 * may later replace. A card change needs an order of calls: keepAsOldCard or removeCard first,
 * then setCard, because setCard overwrites the pointer without removing the earlier view. Effects
 * play a start sequence, then idle until they are replaced or faded out.
 */
#include "game/view/component/combat/battlefield/Field.h"

#include "game/view/effect/Registry.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/combat/Support.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat::battlefield {

namespace {
using controller::combat::screen::Done;
using element::combat::fadeTo;
constexpr const char* IMG = "game/assets/img/combat/";
}  // namespace

std::shared_ptr<Field> Field::create() {
    auto f = platform::makeDisplayObject<Field>();
    f->build();
    return f;
}

void Field::build() {
    background = platform::Rect::create(WIDTH, HEIGHT);
    background->alpha = 0;
    insert(background);
    spellHighlight = element::card::image(std::string(IMG) + "field_spell_highlight.png", 158, 209, -8, -7);
    spellHighlight->alpha = 0;
    insert(spellHighlight);
    cardHighlight = element::card::image(std::string(IMG) + "field_highlight.png", 158, 209, -8, -7);
    cardHighlight->alpha = 0;
    insert(cardHighlight);
}

// Only the pointer moves; the view stays in the group at its depth. One old card is held at most:
// with A old and B current, the call removes A and makes B the old one.
void Field::keepAsOldCard() {
    if (!card) return;
    if (oldCard) oldCard->removeSelf();
    oldCard = card;
    card = nullptr;
}

// The insert comes after that of the old card, so the new view covers it. A null card just empties
// the pointer.
void Field::setCard(std::shared_ptr<element::card::Combat> newCard) {
    card = std::move(newCard);
    if (!card) return;
    card->x = 0;
    card->y = 0;
    insert(card);
    // A field effect stays above the cards.
    if (effect) effect->toFront();
}

// Touches the current card only; an old card beneath stays until removeOldCard.
void Field::removeCard() {
    if (card) card->removeSelf();
    card = nullptr;
}

void Field::removeOldCard() {
    if (!oldCard) return;
    oldCard->removeSelf();
    oldCard = nullptr;
}

void Field::animateImpact(const std::optional<std::string>& impactEffect, Done onComplete) {
    if (card) return card->animateImpact(impactEffect, std::move(onComplete));
    if (onComplete) onComplete();
}

void Field::highlightSpellTarget(bool state) { fadeTo(spellHighlight, state ? 1 : 0, HIGHLIGHT_FADE_MS); }

void Field::highlightCardTarget(bool state) { fadeTo(cardHighlight, state ? 1 : 0, HIGHLIGHT_FADE_MS); }

void Field::addEffect(const std::string& type, Done onAdded, bool hideStartAnimation) {
    if (effect) {
        effect->removeSelf();
        effect = nullptr;
    }
    effect = std::dynamic_pointer_cast<effect::Preset>(effect::buildEffect("combat.battlefield.Field", type));
    if (!effect) {
        if (onAdded) onAdded();
        return;
    }
    // Centred on the field group's size at this moment, moved by the preset's offsets.
    const double w = contentWidth(), h = contentHeight();
    // The size was read before this insert, so the effect's own extent does not move its centre.
    // With w = 158 and offsetX = 10 the centre lies at x = 89.
    insert(effect);
    element::combat::centreOn(effect, w / 2 + effect->config.offsetX, h / 2 + effect->config.offsetY);
    std::weak_ptr<effect::Preset> weak = effect;
    if (hideStartAnimation) {
        if (onAdded) onAdded();
        effect->runSequence("idle", false, nullptr);
        return;
    }
    // The weak pointer keeps this callback from holding a replaced effect alive, and idle starts
    // only on an effect that is still displayed.
    effect->runSequence("start", false, [weak, onAdded] {
        if (onAdded) onAdded();
        if (auto e = weak.lock(); e && !e->isRemoved()) e->runSequence("idle", false, nullptr);
    });
}

void Field::removeEffect(Done onComplete) {
    if (!effect) {
        if (onComplete) onComplete();
        return;
    }
    std::weak_ptr<effect::Preset> weak = effect;
    // Forgotten before the fade starts, so an addEffect during the 300 ms builds a new effect and
    // leaves the fading one to its own removal.
    effect = nullptr;
    fadeTo(weak.lock(), 0, EFFECT_FADE_MS, [weak, onComplete] {
        if (auto e = weak.lock()) e->removeSelf();
        if (onComplete) onComplete();
    });
}

controller::combat::screen::Point Field::getGlobalCenterCoords() const {
    const auto p = localToContent(WIDTH / 2, 98);
    return {p.x, p.y};
}

void Field::onRemove() {
    card = nullptr;
    oldCard = nullptr;
    effect = nullptr;
    Group::onRemove();
}

}  // namespace game::view::component::combat::battlefield
