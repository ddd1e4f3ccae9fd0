#pragma once
// A projectile by type: sprite rows play "combat.projectile.<type>" endlessly, particle rows run the
// file "projectile/<type>". Anchor (0.5, 0.25) and speed 1 point per ms unless the row says
// otherwise; an unknown type flies as "fireball". The caller stops and removes it on arrival.
#include <memory>
#include <string>

#include "game/view/effect/EffectPreset.h"

namespace game::view::effect::combat {

class Projectile : public Preset {
public:
    static const PresetTable& table();
    static std::shared_ptr<Projectile> create(const std::string& type);
    double speed = 1;
};

}  // namespace game::view::effect::combat
