#pragma once
// Main-menu button "pvp": a press redirects to the deck selection for a PvP search. The PvP model,
// server events and countdown of this button come with the PvP screens.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/view/element/button/Main.h"

namespace game::view::element::button::navigation {

class Pvp : public button::Main {
public:
    static constexpr const char* TYPE = "pvp";
    static constexpr const char* SCENE = "selection.deck";

    // Names the deck to preselect, or none.
    using GetDeckId = std::function<std::optional<std::int64_t>()>;

    // `getDeckId`: the corner navigation's argument for "pvp": none, or the handle of a GetDeckId
    // (game::view::overlay::general::typedCallbackParam), which the deck overview passes.
    static std::shared_ptr<Pvp> create(const nlohmann::json& getDeckId = nullptr);
    explicit Pvp(GetDeckId getDeckId = {});

    // The params of the deck selection a press opens.
    nlohmann::json selectionParams() const;

    const char* typeName() const override { return "game.view.element.button.navigation.Pvp"; }

private:
    GetDeckId getDeckId;
};

}  // namespace game::view::element::button::navigation
