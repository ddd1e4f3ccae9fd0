#pragma once
// The opponent hero of a campaign difficulty, built from the difficulty record's `npc` only.
#include <cstdint>
#include <optional>

#include "game/model/Hero.h"

namespace game::model::campaign::difficulty {

class Legend : public Hero {
public:
    // `npc`: {id, level, hp, spells}.
    explicit Legend(const nlohmann::json& npc);

    std::optional<double> hp;
    std::int64_t npcId = 0;

private:
    static nlohmann::json heroData(const nlohmann::json& npc);
};

}  // namespace game::model::campaign::difficulty
