#pragma once
// A game scene with an optional back arrow in the top left corner, a title at the top centre, a top
// bar image, and a bottom strip or the navigation bar carried across scenes.
//
// Options beyond the base's: back (scene name or false), backParams ({}), title (text, or false for
// none), barTop, barBottom, showNavigation (booleans). The scene's create params may carry
// hideNavigationBar true.
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "game/view/element/button/Arrow.h"
#include "game/view/scene/Abstract.h"

namespace game::view::scene {

class AbstractWithBars : public Abstract {
public:
    static constexpr const char* NAVIGATION_BAR = "game.view.element.button.NavigationBar";
    static constexpr const char* BOTTOM_BAR = "game.view.element.BottomBar";

    AbstractWithBars(std::string sceneName, nlohmann::json options = nlohmann::json::object());

    std::shared_ptr<core::widget::Button> getBackKeyButton() const override;
    void addTitle();
    void removeTitle();
    void showTitle();
    void hideTitle();
    const std::shared_ptr<element::button::Arrow>& getBackButton() const { return backButton; }
    const std::shared_ptr<core::widget::Text>& getTitleText() const { return titleText; }

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void beforeShow(const platform::SceneEvent& event) override;

    void addBackButton();
    void hideNavigationBar();

    std::shared_ptr<element::button::Arrow> backButton;
    std::shared_ptr<platform::Image> barTop;
    std::shared_ptr<core::widget::Text> titleText;

private:
    void removeBackButton();
};

}  // namespace game::view::scene
