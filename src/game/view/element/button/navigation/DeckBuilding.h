#pragma once
// Main-menu button "deckbuilding": a press redirects to the scene "selection.deckedit".
#include <memory>

#include <nlohmann/json.hpp>

#include "game/view/element/button/Main.h"

namespace game::view::element::button::navigation {

class DeckBuilding : public button::Main {
public:
    static constexpr const char* TYPE = "deckbuilding";
    static constexpr const char* SCENE = "selection.deckedit";

    // The argument that the corner navigation passes is ignored.
    static std::shared_ptr<DeckBuilding> create(const nlohmann::json& ignored = nullptr);
    DeckBuilding();

    const char* typeName() const override { return "game.view.element.button.navigation.DeckBuilding"; }
};

}  // namespace game::view::element::button::navigation
