/*
 * Copies the parts it needs out of the snapshot's configuration record. Each init replaces
 * everything, and a part that is missing or not an object falls back to its empty or default
 * value, so nothing survives from an earlier configuration.
 */
#include "game/model/Config.h"

#include "core/ClassRegistry.h"
#include "game/model/Number.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Config", core::application::Model, [] { return std::make_shared<Config>(); });

nlohmann::json Config::defaultTextLength() { return {{"deck", {{"min", 3}, {"max", 20}}}}; }

void Config::init(const nlohmann::json& config) {
    // The returned pointer leads into `config`, so each part is copied before init returns.
    auto member = [&](const char* key) -> const nlohmann::json* {
        if (!config.is_object()) return nullptr;
        auto it = config.find(key);
        return it != config.end() && it->is_object() ? &*it : nullptr;
    };
    if (auto p = member("push")) push = *p;
    else push.reset();
    if (auto s = member("server")) server = *s;
    else server = nlohmann::json::object();
    if (auto t = member("textLength")) textLength = *t;
    else textLength = defaultTextLength();
    notifications.clear();
    if (auto settings = member("settings"))
        if (auto it = settings->find("pushNotifications"); it != settings->end() && it->is_object())
            for (const auto& [id, value] : it->items()) {
                auto n = toNumber(value);
                // The value 0 stores false and 1 stores true; an unreadable value leaves the id
                // out of the map instead of turning it off.
                if (n) notifications[id] = *n != 0;
            }
}

}  // namespace game::model
