#pragma once
// The rename plate of an editable deck tile on the "text" sheet ("deck/<state>"): it lies over the
// deck's name, shows the name in black, and a press asks the decks controller to rename the deck.
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "game/view/element/button/Abstract.h"
#include "platform/display/Geometry.h"

namespace game::model {
class Deck;
}

namespace game::view::element::button {

// What the plate needs of the deck view it lies on.
class DeckNameView {
public:
    virtual ~DeckNameView() = default;
    virtual std::string getDeckName() const = 0;
    virtual core::widget::TextOptions getNameOptions() const = 0;
    virtual platform::Point getNamePosition() const = 0;
};

// What a press needs of the game's controller "decks".
class DeckRenamer {
public:
    virtual ~DeckRenamer() = default;
    virtual void startRenameDeck(const std::shared_ptr<model::Deck>& deckModel) = 0;
};

class DeckRename : public Abstract {
public:
    static std::shared_ptr<DeckRename> create(std::shared_ptr<model::Deck> model, std::shared_ptr<DeckNameView> deck);
    explicit DeckRename(std::shared_ptr<model::Deck> model);

    const std::shared_ptr<core::widget::Text>& getLabel() const { return label_; }

    const char* typeName() const override { return "game.view.element.button.DeckRename"; }

protected:
    std::string getImageName(const std::string& state) override { return "deck/" + state; }
    void onStateChange(const std::string& state) override;

private:
    void rename();

    std::shared_ptr<model::Deck> model_;
    std::shared_ptr<core::widget::Text> label_;
};

}  // namespace game::view::element::button
