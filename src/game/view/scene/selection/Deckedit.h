#pragma once
// The deck management ("selection.deckedit"): the decks as editable tiles and the new-deck tile;
// the edit-mode button switches the quick-edit mode, in which the tiles offer delete and rename,
// the navigation bar is locked and the screen is dimmed.
#include <cstdint>
#include <memory>

#include "game/view/element/button/EditMode.h"
#include "game/view/scene/selection/DeckAbstract.h"
#include "platform/display/Shapes.h"

namespace game::view::scene::selection {

class Deckedit : public DeckAbstract, public element::button::Editable {
public:
    static constexpr const char* SCENE_NAME = "selection.deckedit";
    static constexpr const char* EDIT_BUTTON = "game.view.element.button.EditMode";
    static constexpr const char* INFO_CLASS = "game.view.component.screenInfo.DeckEditInfo";
    static constexpr double DIMMED = 0.6;

    Deckedit();
    ~Deckedit() override;

    std::shared_ptr<platform::Rect> dimming;

    std::shared_ptr<element::button::EditMode> getEditButton();
    platform::DisplayObjectPtr getInfoButton() { return foregroundLayer.getViewElement("game.view.element.screenInfo.InfoButton"); }
    void showNavigationBar();
    void setEditable(bool isEditable) override;
    bool isInEditMode() const { return editMode; }

protected:
    void beforeShow(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;

private:
    platform::DisplayObjectPtr navigationBar();
    std::uint64_t providerHandle = 0;
    bool editMode = false;
};

}  // namespace game::view::scene::selection
