/*
 * Builds the strip from the deck's current hero and rebuilds it when the deck reports another.
 * build() places the optional picture first, because the start and the height of the spell row are
 * derived from it. A hold on the picture leads to openDetail(), which reads the hero from the deck
 * again rather than keeping the one that was drawn.
 */
#include "game/view/component/deckmanager/overview/Hero.h"

#include "game/view/element/card/Support.h"

namespace game::view::component::deckmanager::overview {

std::shared_ptr<Hero> Hero::create(std::shared_ptr<model::Deck> model, bool showHero, std::string tooltipLocation) {
    auto strip = platform::makeDisplayObject<Hero>(std::move(model), showHero, std::move(tooltipLocation));
    strip->build();
    if (strip->model) {
        std::weak_ptr<platform::DisplayObject> weak = strip;
        strip->model->hero.subscribe(
            [weak](const auto&, const auto&) {
                if (auto self = std::static_pointer_cast<Hero>(weak.lock()); self && !self->isRemoved()) self->build();
            },
            strip.get(), false);
    }
    return strip;
}

Hero::Hero(std::shared_ptr<model::Deck> deck, bool show, std::string location)
    : model(std::move(deck)), tooltipLocation(std::move(location)), showHero(show) {}

void Hero::build() {
    // The handler goes before the picture it was made for; without a hero the strip then stays
    // empty.
    heroTouch.reset();
    if (hero) hero->removeSelf();
    hero = nullptr;
    for (const auto& icon : spells) icon->removeSelf();
    spells.clear();
    auto heroModel = model ? model->hero.get() : nullptr;
    if (!heroModel) return;
    double start = 0, h = 0;
    if (showHero) {
        hero = element::character::Small::create({.id = static_cast<double>(heroModel->id), .type = "hero"});
        // A picture 100 wide gets x = -49, which puts the first spell at -49 + 100 + 20 = 71.
        hero->x = -hero->contentWidth() / 2 + 1;
        hero->y = -1;
        insert(hero);
        heroTouch = std::make_unique<core::TouchHandler>(hero);
        // The strip owns the handler, so a strong pointer in its listener would form a cycle and
        // keep the strip alive.
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        heroTouch->addTouchListener("onHold", [weak](const core::TouchEvent&) {
            if (auto self = std::static_pointer_cast<Hero>(weak.lock())) self->openDetail();
            return true;
        });
        start = hero->x + hero->contentWidth() + SPELLS_AFTER_HERO;
        h = hero->contentHeight();
    }
    for (int k = 1; k <= heroModel->spells.getCount(); ++k) {
        auto spell = heroModel->spells.getByIndex(k);
        if (!spell || !*spell) continue;
        auto icon = element::spell::Icon::create(*spell, false, tooltipLocation);
        // Counts the icons already placed, not k, so a skipped spell leaves no hole. With icons 50
        // wide the third stands 120 right of the start.
        icon->x = start + static_cast<double>(spells.size()) * SPELL_GAP_FACTOR * icon->contentWidth();
        icon->y = (h - icon->contentHeight()) / 2 - SPELLS_RAISE;
        insert(icon);
        spells.push_back(icon);
    }
}

void Hero::openDetail() const {
    auto heroModel = model ? model->hero.get() : nullptr;
    if (!heroModel) return;
    const auto centre = localToContent(contentWidth() / 2, contentHeight() / 2);
    element::card::showGameOverlay("character.Detail",
                                   {{"model", element::card::modelRef(heroModel)}, {"startX", centre.x}, {"startY", centre.y}}, true, 0);
}

// Uses the nominal SIZE of the last view, not its measured width; an empty strip gives 0.
double Hero::rightEdge() const {
    if (!spells.empty()) return spells.back()->x + element::spell::Icon::SIZE;
    return hero ? hero->x + element::character::Small::SIZE : 0;
}

void Hero::finalize() {
    if (model) model->hero.unsubscribe(this);
}

void Hero::onRemove() {
    finalize();
    heroTouch.reset();
    platform::Group::onRemove();
}

}  // namespace game::view::component::deckmanager::overview
