#pragma once
// Main-menu button "library": a press redirects to the scene "library".
#include <memory>

#include <nlohmann/json.hpp>

#include "game/view/element/button/Main.h"

namespace game::view::element::button::navigation {

class Library : public button::Main {
public:
    static constexpr const char* TYPE = "library";
    static constexpr const char* SCENE = "library";

    // The argument that the corner navigation passes is ignored.
    static std::shared_ptr<Library> create(const nlohmann::json& ignored = nullptr);
    Library();

    const char* typeName() const override { return "game.view.element.button.navigation.Library"; }
};

}  // namespace game::view::element::button::navigation
