/*
 * Adds opening, renaming and deleting to the deck tile. The base draws the picture and then calls
 * pictureBuilt(), which puts the edit buttons on again if quick-edit mode is on; setEditable()
 * switches the mode and adds or removes them at once. Both buttons exist together or not at all,
 * and the tutorial lookup reads the same two members.
 */
#include "game/view/component/pageview/item/deck/EditableDeck.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "game/controller/Decks.h"
#include "game/model/Translate.h"
#include "game/view/overlay/general/Callback.h"

namespace game::view::component::pageview::item::deck {

namespace {
// The deck picture as the rename plate reads it.
class PictureName : public element::button::DeckNameView {
public:
    // Shares ownership of the picture, so the rename plate can still read it after the tile has
    // dropped it.
    explicit PictureName(std::shared_ptr<element::deck::Big> picture) : picture(std::move(picture)) {}
    std::string getDeckName() const override { return picture->getDeckName(); }
    core::widget::TextOptions getNameOptions() const override { return element::deck::Big::getNameOptions(); }
    platform::Point getNamePosition() const override {
        const auto at = picture->getNamePosition();
        // The name position is relative to the picture, the plate sits on the tile: a picture at x
        // 5 with its name at 20 gives 25.
        return {picture->x + at.x, picture->y + at.y};
    }

private:
    std::shared_ptr<element::deck::Big> picture;
};
}  // namespace

std::shared_ptr<EditableDeck> EditableDeck::create(std::shared_ptr<model::Deck> model) {
    auto tile = platform::makeDisplayObject<EditableDeck>(std::move(model));
    tile->setup();
    return tile;
}

EditableDeck::EditableDeck(std::shared_ptr<model::Deck> model) : Deck(std::move(model), {}) {
    using core::helper::tutorialHelper::TutorialMember;
    // The functions read the members at lookup time, so a lookup gets the button of the moment, or
    // null outside quick-edit mode.
    extendTutorialData({{"deleteButton", [this]() -> TutorialMember { return deleteButton; }},
                        {"nameEditButton", [this]() -> TutorialMember { return nameEditButton; }}});
}

bool EditableDeck::onTap(const core::TouchEvent&) {
    if (!shouldInteract()) return false;
    // The tap still counts as handled here, though nothing opens.
    if (isInQuickEditMode || !deckModel) return true;
    if (const auto& game = core::gameApplication(); game && game->view)
        game->view->redirect("deckmanager.overview", {.params = {{"deckId", deckModel->id}}});
    return true;
}

void EditableDeck::setEditable(bool isEditable) {
    isInQuickEditMode = isEditable;
    if (isEditable) addButtons();
    else removeButtons();
}

// The old buttons belong to the previous picture and model, so they are rebuilt, not moved.
void EditableDeck::pictureBuilt() {
    removeButtons();
    if (isInQuickEditMode) addButtons();
}

void EditableDeck::addButtons() {
    // deleteButton stands for both buttons: a second call while it is set adds nothing.
    if (!deck || deleteButton) return;
    // The tile owns the button, so a strong pointer in the button's callback would form a cycle.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    deleteButton = element::button::Icon::create({.icon = "remove", .onPress = [weak] {
                                                      if (auto self = std::static_pointer_cast<EditableDeck>(weak.lock())) self->askDelete();
                                                  }});
    // Centres the button on the picture's top right corner, half of it outside on each axis.
    deleteButton->x = deck->x + element::deck::Big::WIDTH - deleteButton->contentWidth() / 2;
    deleteButton->y = deck->y - deleteButton->contentHeight() / 2;
    nameEditButton = element::button::DeckRename::create(deckModel, std::make_shared<PictureName>(deck));
    insert(nameEditButton);
    insert(deleteButton);
}

void EditableDeck::removeButtons() {
    if (deleteButton) deleteButton->removeSelf();
    if (nameEditButton) nameEditButton->removeSelf();
    deleteButton = nullptr;
    nameEditButton = nullptr;
}

void EditableDeck::askDelete() {
    const auto& game = core::gameApplication();
    if (!game || !game->view || !deckModel) return;
    // The id is copied, so a late "yes" deletes the deck that was asked about even if the tile is
    // gone or shows another one.
    const std::int64_t id = deckModel->id;
    core::application::layer::OverlayOptions o;
    o.params = {{"text", model::translate("deck", "deleteQuestion", {{"deckName", deckModel->name.get()}})},
                {"onYes", view::overlay::general::callbackParam([id] {
                     if (auto decks = controller::Decks::ofGame()) decks->deleteDeck(id);
                 })}};
    game->view->showOverlay("general.Question", o);
}

}  // namespace game::view::component::pageview::item::deck
