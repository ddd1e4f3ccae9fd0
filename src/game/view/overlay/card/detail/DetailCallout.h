#pragma once
// One ability call-out of the card detail: a light box of 447 x 105 with the ability's icon, name
// and description.
#include <memory>
#include <string>

#include "game/view/element/card/component/AbilityIcon.h"
#include "platform/display/Group.h"

namespace game::view::overlay::card::detail {

class DetailCallout : public platform::Group {
public:
    static constexpr double BOX_WIDTH = 447, BOX_HEIGHT = 105;
    // The texts keep this far from the box's edges; the description starts this far below the headline.
    static constexpr double TEXT_MARGIN = 8, DESCRIPTION_Y = 35;
    static std::shared_ptr<DetailCallout> create(const std::string& abilityName);

    std::string abilityName;
    std::shared_ptr<element::card::component::AbilityIcon> icon;
    const char* typeName() const override { return "overlay.card.detail.DetailCallout"; }
};

}  // namespace game::view::overlay::card::detail
