/*
 * Creates a button that carries a deck's name and passes a press on to the controller found under
 * "decks". The label and position come from the deck view once, at creation, so later changes in
 * that view are not followed here.
 */
#include "game/view/element/button/DeckRename.h"

#include "core/Application.h"
#include "game/model/Deck.h"

namespace game::view::element::button {

std::shared_ptr<DeckRename> DeckRename::create(std::shared_ptr<model::Deck> model, std::shared_ptr<DeckNameView> deck) {
    auto button = platform::makeDisplayObject<DeckRename>(std::move(model));
    button->build();
    std::weak_ptr<DisplayObject> weak = button;
    // The button stores this callback itself; a shared_ptr in it would form a cycle and keep the
    // button alive.
    button->onPress = [weak] {
        if (auto self = std::static_pointer_cast<DeckRename>(weak.lock())) self->rename();
    };
    if (deck) {
        core::widget::TextOptions o = deck->getNameOptions();
        o.fontColor = "black";
        o.x = 0;
        o.y = 0;
        button->label_ = core::widget::Text::create(deck->getDeckName(), o);
        button->insert(button->label_);
        const platform::Point at = deck->getNamePosition();
        button->x = at.x;
        button->y = at.y;
    }
    button->setState("active");
    return button;
}

DeckRename::DeckRename(std::shared_ptr<model::Deck> model) : Abstract("text", {}, "jpg"), model_(std::move(model)) {}

void DeckRename::onStateChange(const std::string& state) {
    Abstract::onStateChange(state);
    // Keeps the name above the frame after a state change. label_ is null when create got no deck
    // view.
    if (label_) label_->toFront();
}

void DeckRename::rename() {
    const auto& game = core::gameApplication();
    if (!game) return;
    // Does nothing if the controller is absent or does not implement DeckRenamer.
    if (auto decks = std::dynamic_pointer_cast<DeckRenamer>(game->findController("decks"))) decks->startRenameDeck(model_);
}

}  // namespace game::view::element::button
