/*
 * Reads a battle set from its record and merges later records into it. The id is taken only at
 * construction; everything else goes through setBattleSetData, which passes the battles on to
 * setBattles. Battles already held are updated in place, so pointers to them stay valid and their
 * unlock tracking works.
 */
#include "game/model/campaign/Battleset.h"

#include "game/model/Number.h"

namespace game::model::campaign {

Battleset::Battleset(const nlohmann::json& record) {
    if (record.is_object())
        if (auto it = record.find("id"); it != record.end())
            if (auto id = toIndex(*it)) battleSetId = *id;
    setBattleSetData(record);
}

void Battleset::setBattleSetData(const nlohmann::json& record) {
    if (!record.is_object()) return;
    if (auto it = record.find("finishedDifficulty"); it != record.end() && it->is_string())
        finishedDifficulty.set(it->get<std::string>());
    if (auto n = numberField(record, "finishedBattle")) finishedBattle.set(*n);
    if (auto it = record.find("battles"); it != record.end()) setBattles(*it);
}

void Battleset::setBattles(const nlohmann::json& battlesRecord) {
    // A battle without a usable number is dropped. Only an existing Battle can see a difficulty
    // turn completed, so it must not be rebuilt here.
    auto merge = [this](std::optional<int> number, const nlohmann::json& data) {
        if (!number) return;
        if (auto existing = battles.getByIndex(*number); existing && *existing) (*existing)->setBattleData(data);
        else battles.insert(std::make_shared<Battle>(data), *number);
    };
    // Numbered from 1 when the battles come as a list.
    if (battlesRecord.is_array()) {
        int number = 1;
        for (const auto& data : battlesRecord) merge(number++, data);
    } else if (battlesRecord.is_object()) {
        // Object keys are text, so they are converted to numbers first.
        for (const auto& [key, data] : battlesRecord.items()) merge(toIndex(nlohmann::json(key)), data);
    }
}

}  // namespace game::model::campaign
