/*
 * Keeps a fixed table of group names and numbers, which idOf searches from the front for an exact,
 * case-sensitive match.
 */
#include "game/config/CheckpointMapping.h"

namespace game::config {

const std::vector<std::pair<std::string, int>>& CheckpointMapping::groups() {
    // Built once on the first call, so the returned reference stays valid between calls.
    static const std::vector<std::pair<std::string, int>> list = {
        {"app_start", 1},          {"tutorial_combat", 2}, {"tutorial_booster", 3}, {"tutorial_card_upgrade", 4},
        {"tutorial_deck_building", 5}, {"tutorial_mine", 6}, {"tutorial_store", 7},   {"tutorial_campaign", 8},
        {"tutorial_gold", 9},      {"tutorial_city_upgrade", 10}, {"tutorial_shrine", 11}, {"tutorial_spell_orb", 12},
        {"tutorial_end", 13},      {"events", 14}};
    return list;
}

std::optional<int> CheckpointMapping::idOf(const std::string& group) {
    // "tutorial_mine", for example, gives 6.
    for (const auto& [name, id] : groups())
        if (name == group) return id;
    return std::nullopt;
}

}  // namespace game::config
