#pragma once
// One ability call-out of the card detail: a light box of 447 x 105 with the ability's icon, name
// and description.
#include <memory>
#include <string>

#include "platform/display/Group.h"

namespace game::view::overlay::card::detail {

class DetailCallout : public platform::Group {
public:
    static constexpr double BOX_WIDTH = 447, BOX_HEIGHT = 105;
    static std::shared_ptr<DetailCallout> create(const std::string& abilityName);
    const char* typeName() const override { return "overlay.card.detail.DetailCallout"; }
};

}  // namespace game::view::overlay::card::detail
