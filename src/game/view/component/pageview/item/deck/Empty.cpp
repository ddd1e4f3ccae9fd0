/*
 * Offers a new deck in an empty place, through the tile itself or its "add" button. The button's
 * presence is also the switch: setEditable() removes or restores it, and tapped() checks it.
 */
#include "game/view/component/pageview/item/deck/Empty.h"

#include "core/Application.h"
#include "game/controller/Decks.h"

namespace game::view::component::pageview::item::deck {

namespace {
void startCreateDeck() {
    if (auto decks = controller::Decks::ofGame()) decks->startCreateDeck();
}
}  // namespace

std::shared_ptr<Empty> Empty::create() {
    auto tile = platform::makeDisplayObject<Empty>();
    tile->build();
    tile->addButton();
    return tile;
}

// A default alpha of 1 means that the change of mode does not alter the look of the picture.
Empty::Empty() : Placeholder(startCreateDeck, 1) {}

void Empty::addButton() {
    // setEditable(false) may come twice in a row; this keeps it to one button.
    if (button) return;
    button = element::button::Round::create({.type = "add", .onPress = [] { startCreateDeck(); }});
    button->x = (WIDTH - button->contentWidth()) / 2;
    button->y = (HEIGHT - button->contentHeight()) / 2;
    insert(button);
}

void Empty::tapped() {
    if (button) Placeholder::tapped();
}

void Empty::setEditable(bool editable) {
    Placeholder::setEditable(editable);
    if (editable) {
        if (button) button->removeSelf();
        button = nullptr;
    } else {
        addButton();
    }
}

}  // namespace game::view::component::pageview::item::deck
