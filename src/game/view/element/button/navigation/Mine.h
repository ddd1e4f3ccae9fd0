#pragma once
// Main-menu button "mine": a press redirects to the scene "mine".
#include <memory>

#include <nlohmann/json.hpp>

#include "game/view/element/button/Main.h"

namespace game::view::element::button::navigation {

class Mine : public button::Main {
public:
    static constexpr const char* TYPE = "mine";
    static constexpr const char* SCENE = "mine";

    // The argument that the corner navigation passes is ignored.
    static std::shared_ptr<Mine> create(const nlohmann::json& ignored = nullptr);
    Mine();

    const char* typeName() const override { return "game.view.element.button.navigation.Mine"; }
};

}  // namespace game::view::element::button::navigation
