#pragma once
// Main-menu button "home": a press redirects to the scene "city".
#include <memory>

#include <nlohmann/json.hpp>

#include "game/view/element/button/Main.h"

namespace game::view::element::button::navigation {

class Home : public button::Main {
public:
    static constexpr const char* TYPE = "home";
    static constexpr const char* SCENE = "city";

    // The argument that the corner navigation passes is ignored.
    static std::shared_ptr<Home> create(const nlohmann::json& ignored = nullptr);
    Home();

    const char* typeName() const override { return "game.view.element.button.navigation.Home"; }
};

}  // namespace game::view::element::button::navigation
