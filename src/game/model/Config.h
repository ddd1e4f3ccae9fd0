#pragma once
// The game's configuration from the snapshot. Only the server record is held so far.
#include <optional>

#include <nlohmann/json.hpp>

#include "core/application/Model.h"

namespace game::model {

class Config : public core::application::Model {
public:
    // The snapshot configuration's `server` record ({version, lang, round}); an empty record when
    // the configuration has none; none before the snapshot.
    std::optional<nlohmann::json> server;

    // Takes the configuration record of the snapshot.
    void init(const nlohmann::json& config);
};

}  // namespace game::model
