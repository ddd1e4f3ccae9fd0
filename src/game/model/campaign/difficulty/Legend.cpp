/*
 * Turns an opponent record into the shape the Hero base reads, then adds what is specific to the
 * opponent.
 */
#include "game/model/campaign/difficulty/Legend.h"

#include "game/model/Number.h"

namespace game::model::campaign::difficulty {

nlohmann::json Legend::heroData(const nlohmann::json& npc) {
    nlohmann::json data = nlohmann::json::object();
    if (!npc.is_object()) return data;
    // The opponent's `id` becomes the hero's `heroId`; hp is left out and read separately by the
    // constructor.
    if (auto it = npc.find("id"); it != npc.end()) data["heroId"] = *it;
    if (auto it = npc.find("level"); it != npc.end()) data["level"] = *it;
    if (auto it = npc.find("spells"); it != npc.end()) data["spells"] = *it;
    return data;
}

Legend::Legend(const nlohmann::json& npc) : Hero(heroData(npc)) {
    // Hero is already built here, so this replaces its type, and id is ready to copy.
    type = "npc";
    hp = numberField(npc, "hp");
    npcId = id;
}

}  // namespace game::model::campaign::difficulty
