/*
 * Lays out one combatant's row of fields and keeps the card views on it in step with the model.
 * build creates the fields and drop effects, then subscribes to the card slots: single changes go
 * to addCard and removeCard, whole-set changes to showAll. Field numbers start at 1, while
 * fieldPositions, fields_ and dropEffects are parallel lists indexed from 0. The combatant is held
 * weakly, and the subscriptions end on removal.
 */
#include "game/view/component/combat/battlefield/Abstract.h"

#include "game/view/effect/Registry.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/combat/Controller.h"
#include "game/view/element/combat/Support.h"
#include "platform/display/Display.h"

namespace game::view::component::combat::battlefield {

namespace {
using element::combat::fadeTo;
constexpr const char* AREA_HIGHLIGHT = "game/assets/img/combat/battlefield/spelltarget.png";
}  // namespace

// Only y is measured from the content centre; x is used as given. With offsetFromCenterX 100 and
// deltaX 120, the third field is at x = 100 + 2 x 120 = 340.
void Abstract::build(const std::shared_ptr<model::combat::character::Abstract>& combatant, FieldPositionSettings s) {
    combatant_ = combatant;
    const double centreY = element::combat::contentCenterY();
    for (int i = 1; i <= FIELDS; ++i)
        fieldPositions.push_back({s.offsetFromCenterX + (i - 1) * s.deltaX, s.offsetFromCenterY + centreY});
    for (const auto& p : fieldPositions) {
        auto f = Field::create();
        f->x = p.x;
        f->y = p.y;
        insert(f);
        fields_.push_back(f);
    }
    // A separate loop, so that the drop effects are inserted after all the fields. An effect that
    // could not be built is still stored as null, which keeps the list aligned with the field
    // numbers.
    for (const auto& p : fieldPositions) {
        auto drop = effect::buildEffect("combat.card.Drop");
        if (drop) {
            drop->x = p.x - 60;
            drop->y = p.y - 50;
            drop->alpha = 0;
            insert(drop);
        }
        dropEffects.push_back(drop);
    }
    std::weak_ptr<Abstract> self = std::static_pointer_cast<Abstract>(shared_from_this());
    extendTutorialData({{"fields", [self]() -> core::helper::tutorialHelper::TutorialMember {
                             auto s = self.lock();
                             return s ? core::helper::tutorialHelper::TutorialMember(s->fields_) : nullptr;
                         }}});
    // Without a combatant the row stays as empty fields and follows no model.
    if (!combatant) return;
    auto& cards = combatant->battlefieldArea.cards;
    std::weak_ptr<Abstract> weak = std::static_pointer_cast<Abstract>(shared_from_this());
    cards.subscribeAdd(
        [weak](const std::shared_ptr<model::card::combat::Active>& c, int i) {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->addCard(i, c);
        },
        this);
    cards.subscribeRemove(
        [weak](const std::optional<std::shared_ptr<model::card::combat::Active>>&, int i) {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->removeCard(i);
        },
        this);
    cards.subscribe(
        [weak](const core::Slots<std::shared_ptr<model::card::combat::Active>>& all, const auto&) {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->showAll(all);
        },
        this);
    // Effects already present in the model are put on their fields once, here. Entries with an
    // unknown field or a record that is no object are skipped; a type that is not text becomes an
    // empty string.
    for (const auto& [i, effectRecord] : combatant->battlefieldArea.fieldEffects) {
        auto f = field(i);
        if (!f || !effectRecord.is_object()) continue;
        const auto& type = effectRecord.contains("fieldEffectType") ? effectRecord["fieldEffectType"] : nlohmann::json();
        f->addEffect(type.is_string() ? type.get<std::string>() : "", nullptr, true);
    }
}

// The previous view is handed to keepAsOldCard before setCard replaces it. Both highlights are
// switched off here because highlightSpellTargetEmpty skips occupied fields and so could not
// switch off this one later.
void Abstract::addCard(int fieldIdx, const std::shared_ptr<model::card::combat::Active>& cardModel) {
    auto f = field(fieldIdx);
    if (!f || !cardModel) return;
    auto view = element::card::Combat::create(cardModel);
    view->_position = fieldIdx;
    f->keepAsOldCard();
    f->setCard(view);
    f->highlightSpellTarget(false);
    f->highlightCardTarget(false);
}

// Compares model pointers, so a card that is already shown keeps its view and is not built again
// when a single add and a whole-set change report the same card. Slots missing from the set count
// as empty. The fields must still exist, as field(i) is used without a null check.
void Abstract::showAll(const core::Slots<std::shared_ptr<model::card::combat::Active>>& cards) {
    for (int i = 1; i <= FIELDS; ++i) {
        auto f = field(i);
        auto it = cards.find(i);
        const auto cardModel = it == cards.end() ? nullptr : it->second;
        if (f->card && f->card->model() == cardModel) continue;
        f->removeCard();
        if (cardModel) addCard(i, cardModel);
    }
}

// Number 1 maps to fields_[0]; 0, negative numbers and numbers past the end give null.
std::shared_ptr<Field> Abstract::field(int fieldIdx) const {
    if (fieldIdx < 1 || fieldIdx > static_cast<int>(fields_.size())) return nullptr;
    return fields_[fieldIdx - 1];
}

// Text that does not parse as an index gives null, like a number out of range.
std::shared_ptr<Field> Abstract::field(const std::string& fieldIdx) const {
    if (auto i = core::detail::indexFromText(fieldIdx)) return field(*i);
    return nullptr;
}

std::shared_ptr<controller::combat::screen::BattlefieldCard> Abstract::getCard(int fieldIdx) const { return cardView(fieldIdx); }

std::shared_ptr<element::card::Combat> Abstract::cardView(int fieldIdx) const {
    auto f = field(fieldIdx);
    return f ? f->card : nullptr;
}

std::optional<Abstract::Position> Abstract::getFieldPosition(int fieldIdx) const {
    if (fieldIdx < 1 || fieldIdx > static_cast<int>(fieldPositions.size())) return std::nullopt;
    return fieldPositions[fieldIdx - 1];
}

// The point must be in the same space as fieldPositions, which hold the top left corners. Edges
// count as inside, and where two fields touch or overlap the lower number wins. A point in a gap
// gives no index.
std::optional<int> Abstract::getIndexOfFieldAt(double x, double y) const {
    for (int i = 1; i <= static_cast<int>(fieldPositions.size()); ++i) {
        const auto& p = fieldPositions[i - 1];
        if (x >= p.x && x <= p.x + fieldWidth && y >= p.y && y <= p.y + fieldHeight) return i;
    }
    return std::nullopt;
}

// Tests the whole row, gaps included, so it can be true where getIndexOfFieldAt finds nothing.
// With the first field at x = 100, the last at 700 and a content width of 110, the row reaches
// from 100 to 810.
bool Abstract::isPointOnBattlefield(double x, double y) const {
    if (fields_.empty()) return false;
    const auto& first = fieldPositions.front();
    const auto& last = fieldPositions.back();
    const double width = last.x - first.x + fields_.back()->contentWidth();
    const double height = fields_.front()->contentHeight();
    return x >= first.x && x <= first.x + width && y >= first.y && y <= first.y + height;
}

void Abstract::removeCard(int fieldIdx) {
    if (auto f = field(fieldIdx)) f->removeCard();
}

const std::shared_ptr<platform::DisplayObject>& Abstract::getDropEffect(int fieldIdx) const {
    // Static, so that the returned reference stays valid when the number is out of range.
    static const std::shared_ptr<platform::DisplayObject> none;
    if (fieldIdx < 1 || fieldIdx > static_cast<int>(dropEffects.size())) return none;
    return dropEffects[fieldIdx - 1];
}

// If the field has no effect that can be run, the completion is called at once, inside this call.
// Otherwise the effect is hidden again before the completion runs, ready for the next drop.
void Abstract::showDropEffect(int fieldIdx, std::function<void()> onComplete) {
    const auto& drop = getDropEffect(fieldIdx);
    auto preset = std::dynamic_pointer_cast<effect::Preset>(drop);
    if (!preset) {
        if (onComplete) onComplete();
        return;
    }
    preset->alpha = 1;
    std::weak_ptr<effect::Preset> weak = preset;
    preset->run([weak, onComplete] {
        if (auto p = weak.lock()) p->alpha = 0;
        if (onComplete) onComplete();
    });
}

// Blocked fields are left out for both states, so a field blocked while lit is not switched off by
// this call.
void Abstract::highlightSpellTargetCards(bool state) {
    for (const auto& f : fields_)
        if (f->card && !f->isBlocked()) f->card->highlightSpellTarget(state);
}

void Abstract::highlightSpellTargetEmpty(bool state) {
    for (const auto& f : fields_)
        if (!f->card) f->highlightSpellTarget(state);
}

// Needs at least one field position. The flip moves the image's corners: at a height of 219 the
// top pair goes down by 219 and the bottom pair up by 219, which swaps the two edges.
void Abstract::highlightSpellTargetArea(bool state, bool flipped) {
    const auto first = fieldPositions.front();
    // Beneath the fields, so that the cards stay in front of it.
    element::combat::switchHighlight(
        highlightForSpell, state,
        [first, flipped] {
            auto image = element::card::image(AREA_HIGHLIGHT, 868, 219, first.x - 19, first.y - 9);
            // The opponent's row: mirrored top to bottom.
            if (flipped) image->path = {0, image->height(), 0, -image->height(), 0, -image->height(), 0, image->height()};
            return image;
        },
        std::static_pointer_cast<platform::Group>(shared_from_this()), true, HIGHLIGHT_FADE_MS);
}

// Resetting the combatant makes a second call do nothing.
void Abstract::unsubscribe() {
    if (auto c = combatant_.lock()) c->battlefieldArea.cards.unsubscribe(this);
    combatant_.reset();
}

// The subscriptions end before the fields are cleared, because showAll expects every field to be
// there.
void Abstract::onRemove() {
    unsubscribe();
    fields_.clear();
    dropEffects.clear();
    Group::onRemove();
}

}  // namespace game::view::component::combat::battlefield
