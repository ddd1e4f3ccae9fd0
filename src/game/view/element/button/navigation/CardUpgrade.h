#pragma once
// Main-menu button "cardupgrade": a press redirects to the scene "scrollListVertical.card.upgrade".
#include <memory>

#include <nlohmann/json.hpp>

#include "game/view/element/button/Main.h"

namespace game::view::element::button::navigation {

class CardUpgrade : public button::Main {
public:
    static constexpr const char* TYPE = "cardupgrade";
    static constexpr const char* SCENE = "scrollListVertical.card.upgrade";

    // The argument that the corner navigation passes is ignored.
    static std::shared_ptr<CardUpgrade> create(const nlohmann::json& ignored = nullptr);
    CardUpgrade();

    const char* typeName() const override { return "game.view.element.button.navigation.CardUpgrade"; }
};

}  // namespace game::view::element::button::navigation
