// The compact card faces.
#include "game/view/element/card/Support.h"
#include "game/view/element/card/compact/Back.h"
#include "game/view/element/card/compact/Front.h"
#include "game/view/element/card/component/AbilityIcon.h"
#include "game/view/element/card/component/Armor.h"
#include "game/view/element/card/component/Damage.h"
#include "game/view/element/card/component/Health.h"
#include "game/view/element/card/component/Level.h"
#include "game/view/element/card/component/Mana.h"
#include "game/view/element/card/component/Thorns.h"

namespace game::view::element::card::compact {

namespace {
constexpr const char* UI = "game/assets/img/ui/card/compact/";
constexpr const char* DESATURATE = "filter.desaturate";
}  // namespace

std::shared_ptr<Back> Back::create(double scale, bool, bool asSnapshot) {
    constexpr double OFFSET_X = 4;  // of the pictures inside the back
    auto back = platform::makeDisplayObject<Back>();
    if (asSnapshot) back->makeSnapshot(WIDTH, HEIGHT, OFFSET_X, 0);
    // A snapshot takes the offset as a whole, so its pictures start at 0; in a plain group each
    // picture carries the 4 points itself. Both ways put the pictures at the same place.
    const double x = asSnapshot ? 0 : OFFSET_X;
    back->insert(image(std::string(UI) + "shadow.png", 166, 219, x));
    // The inset of 11 centres the picture on the shadow: 11 + 144 + 11 = 166 and 11 + 197 + 11 =
    // 219.
    back->insert(image(std::string(UI) + "flipside.png", 144, 197, x + 11, 11));
    back->xScale = back->yScale = scale;
    return back;
}

std::shared_ptr<Front> Front::create(const std::shared_ptr<model::Card>& model, FrontOptions options) {
    // build() and show() read the model without checking it, so a null model is refused before
    // anything is made.
    if (!model) throw core::ProgrammingError("card.compact.Front: a card model is required");
    auto face = platform::makeDisplayObject<Front>();
    face->model_ = model;
    // The options must be stored before makeSnapshot and build(), which choose the size, the level
    // badge and the subscriptions by them.
    face->showLevel_ = options.showLevel.value_or(true);
    face->subscribed_ = options.subscribeToModel.value_or(false);
    if (options.createSnapshot.value_or(true))
        face->makeSnapshot(face->showLevel_ ? WIDTH_WITH_LEVEL : WIDTH, HEIGHT, 2, 0);
    face->build();
    // Set only after build(), so the first round of badges is not reported. An empty callback
    // becomes one that does nothing.
    face->onStatChanged_ = options.onStatChanged ? std::move(options.onStatChanged) : [](const std::string&) {};
    return face;
}

// Inserts the layers from back to front: background, card picture, element frame, badges, ability
// row. The picture is inset by 17 on the left and right (17 + 110 + 17 = 144).
void Front::build() {
    background = image(std::string(UI) + "background.png", 144, 197);
    insert(background);
    picture = image(cardImagePath("game/assets/img/card/compact/", model_->data, model_->id), 110, 160, 17, 20);
    insert(picture);
    frame = image(std::string(UI) + elementImageName(model_->element), 144, 197);
    insert(frame);
    // The order decides which badge covers which. The "damage" step also creates the ability row,
    // so the row has to be raised once more after the later badges.
    for (const char* kind : {"mana", "damage", "health", "armor", "thorns", "level"}) show(kind);
    if (abilities_) abilities_->toFront();
    if (subscribed_) subscribeAll();

    // The tutorial getters hold the front weakly, so they don't keep it alive, and give null once
    // it is gone. They look the armor badge up at each call because show() replaces badge objects.
    std::weak_ptr<Front> weak = std::static_pointer_cast<Front>(shared_from_this());
    extendTutorialData({{"abilities", [weak]() -> core::helper::tutorialHelper::TutorialMember {
                             auto s = weak.lock();
                             return s ? core::helper::tutorialHelper::TutorialMember(s->abilities_) : nullptr;
                         }},
                        {"armor", [weak]() -> core::helper::tutorialHelper::TutorialMember {
                             auto s = weak.lock();
                             return s ? core::helper::tutorialHelper::TutorialMember(s->badge("armor")) : nullptr;
                         }}});
}

std::shared_ptr<component::AbstractValue> Front::badge(const std::string& kind) const {
    auto it = badges_.find(kind);
    return it == badges_.end() ? nullptr : it->second;
}

// The row is built once, on the first call; later calls only bring it to the front. Abilities that
// change in the model afterwards do not alter it.
void Front::ensureAbilities() {
    if (abilities_) {
        abilities_->toFront();
        return;
    }
    abilities_ = platform::Group::create();
    int i = 0;
    for (const auto& name : model_->getAbilities()) {
        auto icon = component::AbilityIcon::create(name, "compact", false);
        // Compact icons are 34 wide but step by 26, so neighbours overlap by 8: three icons take 2
        // * 26 + 34 = 86 points.
        icon->x = i++ * ABILITY_SPACING;
        abilities_->insert(icon);
    }
    const double faceW = getWidth(), faceH = getHeight();
    // A card without abilities still gets an empty row of width 0, so the list is not read again.
    // In a snapshot a row 86 wide lands at x (157 - 86) / 2 = 35.5 and y 219 - 44 = 175.
    const double rowW = abilities_->numChildren() > 0 ? abilities_->width() : 0;
    abilities_->x = (faceW - rowW) / 2;
    abilities_->y = faceH - 10 - 34;
    insert(abilities_);
}

// Rebuilds one badge from the current base value: the old one is dropped first, then a new one is
// made if the kind calls for it. Armor and thorns at zero, below zero or absent therefore end up
// with no badge.
void Front::show(const std::string& kind) {
    if (auto old = badge(kind)) {
        old->removeSelf();
        badges_.erase(kind);
    }
    const auto& b = model_->base;
    std::shared_ptr<component::AbstractValue> made;
    if (kind == "mana") {
        made = component::Mana::create(b.mana.get(), "white");
        made->x = 0;
        // Keeps the badge's bottom edge at y 48 whatever its height.
        made->y = 48 - component::Mana::HEIGHT;
    } else if (kind == "damage") {
        made = component::Damage::create(b.damage.get(), "white");
        made->x = -4;
        made->y = 142;
    } else if (kind == "health") {
        made = component::Health::create(b.hp.get(), "white");
        made->x = 94;
        made->y = 145;
    } else if (kind == "armor") {
        if (b.armor.get().value_or(0) > 0) {
            made = component::Armor::create(b.armor.get(), "white");
            // Centred on the health badge's middle in x, with its own middle at y 120.
            made->x = 94 + component::Health::WIDTH / 2 - component::Armor::WIDTH / 2;
            made->y = 120 - component::Armor::HEIGHT / 2;
        }
    } else if (kind == "thorns") {
        if (b.thorns.get().value_or(0) > 0) {
            made = component::Thorns::create(b.thorns.get(), "white");
            // Mirrors the armor badge on the left: centred over the damage badge, with its middle
            // at y 120.
            made->x = -4 + component::Damage::WIDTH / 2 - component::Thorns::WIDTH / 2;
            made->y = 120 - component::Thorns::HEIGHT / 2;
        }
    } else if (kind == "level") {
        if (showLevel_) {
            made = component::Level::create(b.level.get(), "yellow");
            // A snapshot has a fixed face width, giving a right edge of 158. A plain group is
            // measured as it stands, so the result depends on what is already inserted.
            const double right = snapshot_ ? WIDTH + 1 : content().width() + 1;
            made->x = right - component::Level::WIDTH;
            made->y = -10;
        }
    }
    if (made) {
        // A rebuilt badge starts undimmed, so a dimmed front dims it at once, without a fade.
        if (dimmed_) made->setDimming(true, 0);
        badges_[kind] = made;
        insert(made);
    }
    // A new damage or health badge goes in above the ability row, so the row is raised again.
    if (kind == "damage" || kind == "health") ensureAbilities();
    refresh();
    // Reported only when a badge was made: armor falling to 0 removes its badge without a call.
    if (made && onStatChanged_) onStatChanged_(kind);
}

void Front::subscribeAll() {
    std::weak_ptr<Front> weak = std::static_pointer_cast<Front>(shared_from_this());
    // The callback ignores the values passed to it, since show() reads the base value itself.
    // `this` serves only as the key for unsubscribing; the front is reached through the weak
    // pointer.
    auto follow = [&](model::Card::Value& value, const char* kind) {
        value.subscribe(
            [weak, kind](const std::optional<double>&, const std::optional<double>&) {
                auto self = weak.lock();
                if (self && !self->isRemoved()) self->show(kind);
            },
            this);
    };
    auto& b = model_->base;
    follow(b.mana, "mana");
    follow(b.damage, "damage");
    follow(b.hp, "health");
    follow(b.armor, "armor");
    follow(b.thorns, "thorns");
    follow(b.level, "level");
}

void Front::setDimming(bool isDimmed) {
    dimmed_ = isDimmed;
    const float intensity = isDimmed ? DIMMED_DESATURATION : 0;
    // A snapshot takes one filter for the whole face, while a plain group needs it on each of its
    // three pictures. Intensity is 0.5 when dimmed and 0 otherwise.
    if (snapshot_) snapshot_->setFilter({DESATURATE, {{"intensity", intensity}}});
    else
        for (const auto& img : {background, picture, frame})
            if (img) img->setFilter({DESATURATE, {{"intensity", intensity}}});
    for (const auto& [kind, b] : badges_) b->setDimming(isDimmed, 0);
    refresh();
}

void Front::onRemove() {
    if (subscribed_ && model_) {
        // Uses the same key and the same six values as subscribeAll(); a value followed there must
        // be released here too.
        auto& b = model_->base;
        for (auto* v : {&b.mana, &b.damage, &b.hp, &b.armor, &b.thorns, &b.level}) v->unsubscribe(this);
    }
    SnapshotOrGroup::onRemove();
}

}  // namespace game::view::element::card::compact
