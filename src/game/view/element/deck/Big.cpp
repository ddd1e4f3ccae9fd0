/*
 * Assembles a deck tile from a picture chosen by the hero's id, the deck name and the element
 * counts. The name's style comes from getNameOptions, and create adds the position; the getters
 * read name back from the finished tile.
 */
#include "game/view/element/deck/Big.h"

#include "core/ProgrammingError.h"
#include "game/view/element/card/Support.h"

namespace game::view::element::deck {

// Leaves x and y unset, so whoever uses these options has to place the text.
core::widget::TextOptions Big::getNameOptions() {
    core::widget::TextOptions o;
    o.fontColor = "beige";
    o.width = 140;
    o.height = 30;
    o.fontSize = "scaling_header3";
    o.multiline = false;
    o.horizontalAlign = "center";
    o.verticalAlign = "center";
    return o;
}

std::shared_ptr<Big> Big::create(const std::string& deckname, const std::shared_ptr<model::Hero>& hero,
                                 const std::map<std::string, int>& counts) {
    if (!hero) throw core::ProgrammingError("deck.Big: the deck has no hero");
    auto tile = platform::makeDisplayObject<Big>();
    tile->image = card::image(card::idImagePath("game/assets/img/ui/deck/cards/", static_cast<double>(hero->id), "png"),
                              WIDTH, HEIGHT);
    tile->insert(tile->image);
    auto o = getNameOptions();
    // Reads the width just set by getNameOptions, so the name stays centred if that width changes.
    o.x = (WIDTH - *o.width) / 2;
    o.y = NAME_Y;
    tile->name = core::widget::Text::create(deckname, o);
    tile->insert(tile->name);
    tile->elementCount = component::ElementCount::create(counts);
    tile->elementCount->x = 23;
    tile->elementCount->y = 165;
    tile->insert(tile->elementCount);
    return tile;
}

// A tile without a name text answers (0, 0), and getDeckName an empty string.
platform::Point Big::getNamePosition() const { return {name ? name->x : 0, name ? name->y : 0}; }

std::string Big::getDeckName() const { return name ? name->text : ""; }

}  // namespace game::view::element::deck
