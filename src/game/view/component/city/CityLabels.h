#pragma once
// The place labels of the city (layout "city/BuildingLabel"), shown only by the label sequence.
#include <memory>

#include "core/animator/Animator.h"
#include "platform/display/Group.h"

namespace game::view::component::city {

class CityLabels : public platform::Group {
public:
    static constexpr const char* LAYOUT = "game/config/animator/city/BuildingLabel.json";
    static std::shared_ptr<CityLabels> create();
    const std::shared_ptr<core::animator::Animator>& getAnimator() const { return animator; }
    const char* typeName() const override { return "game.view.component.city.CityLabels"; }

private:
    std::shared_ptr<core::animator::Animator> animator;
};

}  // namespace game::view::component::city
