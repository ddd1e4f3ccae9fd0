#pragma once
// Main-menu button "pvp": a press redirects to the deck selection for a PvP search. The PvP model,
// server events and countdown of this button come with the PvP screens.
#include <memory>

#include <nlohmann/json.hpp>

#include "game/view/element/button/Main.h"

namespace game::view::element::button::navigation {

class Pvp : public button::Main {
public:
    static constexpr const char* TYPE = "pvp";
    static constexpr const char* SCENE = "selection.deck";

    // `getDeckId`: the corner navigation's argument for "pvp" (none, or the deck overview's handle).
    static std::shared_ptr<Pvp> create(const nlohmann::json& getDeckId = nullptr);
    Pvp();

    const char* typeName() const override { return "game.view.element.button.navigation.Pvp"; }
};

}  // namespace game::view::element::button::navigation
