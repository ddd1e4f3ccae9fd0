#pragma once
// The sub-screen navigation bar (a view element): four navigation buttons for "library", "mine",
// "scrollListVertical.card.upgrade" and "selection.deckedit"; the button of the bar's own scene is
// "on" and locked. Params: {sceneName}.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application/layer/Layer.h"
#include "game/view/element/button/Navigation.h"
#include "platform/display/Group.h"

namespace game::view::element::button {

class NavigationBar : public platform::Group, public core::application::layer::ViewElement {
public:
    static constexpr double BUTTON_GAP = 20;
    static constexpr double CENTER_ABOVE_BOTTOM = 56;
    // Where the main navigation's buttons (home, PvP) end at the left, plus a gap.
    static constexpr double MAIN_NAVIGATION_RIGHT = 300;

    static std::shared_ptr<NavigationBar> create();

    // The icon name of a scene: "cardupgrade", "decks", "shop", "library"; "mine" for every other.
    static std::string iconNameOf(const std::string& sceneName);
    static const std::vector<std::string>& navigationOptions();

    void init(const nlohmann::json& params) override;
    // Always true: the bar is shared by every two scenes that declare it.
    bool isEqual(const nlohmann::json& params) const override { (void)params; return true; }
    void enableButtons(bool areEnabled);

    const std::vector<std::shared_ptr<Navigation>>& getButtons() const { return buttons_; }
    const std::optional<std::string>& getSceneName() const { return sceneName_; }

    const char* typeName() const override { return "game.view.element.button.NavigationBar"; }

private:
    void onButtonPress(const std::string& sceneName);

    std::optional<std::string> sceneName_{};
    std::shared_ptr<platform::Group> buttonsGroup_;
    std::vector<std::shared_ptr<Navigation>> buttons_;
};

}  // namespace game::view::element::button
