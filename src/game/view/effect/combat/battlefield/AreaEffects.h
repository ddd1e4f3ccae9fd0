#pragma once
// The battlefield-wide spell effects: particle groups under "impact/<id>" that move over the
// battlefield as they start. Area spells name them by id ("burningRage", "callOfTheSea",
// "cleansingStorm", "curseOfElements", "inferno"); an id outside these has no class.
#include <memory>
#include <optional>
#include <string>

#include "game/view/effect/Particle.h"

namespace game::view::effect::combat::battlefield {

class AreaEffect : public Particle {
public:
    enum class Move { Down, Across, Sweep, DownFast, Stay };
    static std::shared_ptr<AreaEffect> create(const std::string& id);
    const std::string& id() const { return id_; }
    const char* typeName() const override { return className_.c_str(); }
    // "cleansingStorm" -> "combat.battlefield.CleansingStorm"; nothing for another id.
    static std::optional<std::string> classNameOf(const std::string& id);

protected:
    void onStart() override;

private:
    std::string id_, className_;
    Move move_ = Move::Stay;
};

}  // namespace game::view::effect::combat::battlefield
