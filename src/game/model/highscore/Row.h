#pragma once
// One row of a highscore table.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game::model::highscore {

class Row {
public:
    // A row record {rank, character_name, level, rating}.
    explicit Row(const nlohmann::json& record);

    std::optional<double> rank;
    std::string name;
    std::optional<double> level, rating;
};

}  // namespace game::model::highscore
