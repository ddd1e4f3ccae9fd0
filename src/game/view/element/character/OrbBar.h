#pragma once
// The player's orb bar: eight slots, the owned orbs filled, then the emblem with the level of the
// next orb, then empty orbs; optionally the hero's hit points first. Laid out by "legend/OrbBar".
#include <memory>

#include "core/animator/Animator.h"
#include "game/model/Character.h"
#include "platform/display/Group.h"

namespace game::view::element::character {

class OrbBar : public platform::Group {
public:
    static constexpr const char* LAYOUT = "game/config/animator/legend/OrbBar.json";
    static constexpr int MAX_ORBS = 8;

    // Reads the game's player character ("character" of the game application).
    static std::shared_ptr<OrbBar> create(bool shouldShowHealth = false);
    static std::shared_ptr<OrbBar> create(bool shouldShowHealth, const std::shared_ptr<model::Character>& character);

    std::shared_ptr<core::animator::Animator> animator;
    const char* typeName() const override { return "character.OrbBar"; }
};

}  // namespace game::view::element::character
