#pragma once
// The deck tile of the deck management: a tap opens the deck's overview; in quick-edit mode it
// carries a delete button at the picture's top right corner and a rename plate over the name, and
// a tap does nothing.
#include <memory>

#include "core/helper/tutorialHelper.h"
#include "game/view/component/pageview/item/Deck.h"
#include "game/view/element/button/DeckRename.h"
#include "game/view/element/button/EditMode.h"
#include "game/view/element/button/Icon.h"

namespace game::view::component::pageview::item::deck {

class EditableDeck : public Deck, public element::button::Editable, public core::helper::tutorialHelper::TutorialPublisher {
public:
    static std::shared_ptr<EditableDeck> create(std::shared_ptr<model::Deck> model);
    explicit EditableDeck(std::shared_ptr<model::Deck> model);

    void setEditable(bool isEditable) override;
    bool getEditable() const { return isInQuickEditMode; }

    bool isInQuickEditMode = false;
    std::shared_ptr<element::button::Icon> deleteButton;
    std::shared_ptr<element::button::DeckRename> nameEditButton;

    // The delete question; "yes" deletes the deck on the server.
    void askDelete();
    const char* typeName() const override { return "game.view.component.pageview.item.deck.EditableDeck"; }

protected:
    bool onTap(const core::TouchEvent& event) override;
    void pictureBuilt() override;

private:
    void addButtons();
    void removeButtons();
};

}  // namespace game::view::component::pageview::item::deck
