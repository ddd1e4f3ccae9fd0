#include "game/model/Config.h"

#include "core/ClassRegistry.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Config", core::application::Model, [] { return std::make_shared<Config>(); });

void Config::init(const nlohmann::json& config) {
    if (config.is_object() && config.contains("server") && config["server"].is_object()) server = config["server"];
    else server = nlohmann::json::object();
}

}  // namespace game::model
