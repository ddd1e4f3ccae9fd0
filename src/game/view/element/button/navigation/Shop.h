#pragma once
// Main-menu button "shop": a press redirects to the scene "selection.shop".
#include <memory>

#include <nlohmann/json.hpp>

#include "game/view/element/button/Main.h"

namespace game::view::element::button::navigation {

class Shop : public button::Main {
public:
    static constexpr const char* TYPE = "shop";
    static constexpr const char* SCENE = "selection.shop";

    // The argument that the corner navigation passes is ignored.
    static std::shared_ptr<Shop> create(const nlohmann::json& ignored = nullptr);
    Shop();

    const char* typeName() const override { return "game.view.element.button.navigation.Shop"; }
};

}  // namespace game::view::element::button::navigation
