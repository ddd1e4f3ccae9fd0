#pragma once
// The selected hero's description and one block per spell, laid out by the animator layout
// "legend/SimpleLegendDetails".
#include <memory>

#include "core/animator/Animator.h"
#include "game/model/Hero.h"
#include "platform/display/Group.h"

namespace game::view::element::character {

class DetailsSimple : public platform::Group {
public:
    static constexpr const char* LAYOUT = "game/config/animator/legend/SimpleLegendDetails.json";
    static std::shared_ptr<DetailsSimple> create(const std::shared_ptr<model::Hero>& model);
    std::shared_ptr<core::animator::Animator> animator;
    const char* typeName() const override { return "character.DetailsSimple"; }
};

}  // namespace game::view::element::character
