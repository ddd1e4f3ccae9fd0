#pragma once
// The new-deck tile: the placeholder at full alpha with a round "add" button on it outside
// quick-edit mode; the button and a tap on the tile start a new deck while the button is there.
#include <memory>

#include "game/view/component/pageview/item/deck/Placeholder.h"
#include "game/view/element/button/Round.h"

namespace game::view::component::pageview::item::deck {

class Empty : public Placeholder {
public:
    static std::shared_ptr<Empty> create();
    Empty();

    void setEditable(bool isEditable) override;
    std::shared_ptr<element::button::Round> button;
    const char* typeName() const override { return "game.view.component.pageview.item.deck.Empty"; }

protected:
    void tapped() override;

private:
    void addButton();
};

}  // namespace game::view::component::pageview::item::deck
