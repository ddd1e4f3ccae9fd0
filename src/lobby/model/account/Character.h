#pragma once
// One character of the device's account, as the server listed or created it. Ids and world
// numbers keep the JSON scalar the server sent, so that they go back on the wire unchanged.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace lobby::model::account {

struct Character {
    nlohmann::json id;     // characterId
    std::string name;
    std::string shard;     // "de" for characters made by this client
    nlohmann::json round;  // the world

    // A world or id as text: numbers without a fraction in decimal, strings as they are.
    static std::string text(const nlohmann::json& value);
};

using CharacterPtr = std::shared_ptr<Character>;

}  // namespace lobby::model::account
