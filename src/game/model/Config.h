#pragma once
// The game's configuration from the snapshot: the push socket, the server's version record, the
// text length limits and the push-notification settings.
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/Model.h"

namespace game::model {

class Config : public core::application::Model {
public:
    // The default limits: deck names from 3 to 20 characters.
    static nlohmann::json defaultTextLength();

    // The push socket {url, port}; none when the configuration has none.
    std::optional<nlohmann::json> push;
    // The `server` record ({version, lang, round}); an empty record when the configuration has
    // none; none before the snapshot.
    std::optional<nlohmann::json> server;
    // The server's record as a whole, or the default.
    nlohmann::json textLength = defaultTextLength();
    // Notification id (as text) to whether it is on (the server's value is not 0).
    std::map<std::string, bool> notifications;

    // Takes the configuration record of the snapshot.
    void init(const nlohmann::json& config);
};

}  // namespace game::model
