#pragma once
// Main-menu button "campaign": a press redirects to the scene "campaign.world".
#include <memory>

#include <nlohmann/json.hpp>

#include "game/view/element/button/Main.h"

namespace game::view::element::button::navigation {

class Campaign : public button::Main {
public:
    static constexpr const char* TYPE = "campaign";
    static constexpr const char* SCENE = "campaign.world";

    // The argument that the corner navigation passes is ignored.
    static std::shared_ptr<Campaign> create(const nlohmann::json& ignored = nullptr);
    Campaign();

    const char* typeName() const override { return "game.view.element.button.navigation.Campaign"; }
};

}  // namespace game::view::element::button::navigation
