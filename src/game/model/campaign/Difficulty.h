#pragma once
// One difficulty of a campaign battle: whether it is completed, its rewards and its opponent.
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/model/campaign/difficulty/Legend.h"

namespace game::model::campaign {

class Difficulty {
public:
    struct Rewards {
        std::optional<double> xp, gold;
        bool reduced = false;  // the rewards are reduced
        bool operator==(const Rewards&) const = default;
    };

    // A difficulty record: {completed, rewards {xp, gold, reduced}, npc}.
    explicit Difficulty(const nlohmann::json& record);
    // Takes `completed` and the rewards and builds a new opponent.
    void setDifficultyData(const nlohmann::json& record);

    bool completed = false;
    Rewards rewards;
    std::shared_ptr<difficulty::Legend> npc;
};

}  // namespace game::model::campaign
