#pragma once
// A booster of the shop: its gold price, the palace level it needs, the level range of its cards and
// its premium price with the key it is bought under.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/Model.h"

namespace game::model::shop {

class Booster : public core::application::Model {
public:
    // A booster record {boosterId, costs {gold}, trainingLevel, cardLevelMin, cardLevelMax}.
    explicit Booster(const nlohmann::json& record);
    // A costs record {premium}; 0 without one.
    void setPremiumCosts(const nlohmann::json& costs);

    std::optional<double> id;
    std::optional<double> costs;
    std::optional<double> trainingLevel;
    double cardLevelMin = 0, cardLevelMax = 0;
    double premiumCosts = 0;
    // The key under which the booster stands in the shop record.
    std::string premiumId;
};

}  // namespace game::model::shop
