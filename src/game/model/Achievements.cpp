/*
 * Files each achievement under two indexes, one by category and subcategory and one by id, which
 * share the same objects. A counter or a collected step changed through the id is therefore seen
 * at once by the category queries. Those queries go through byPosition(), which sorts a copy, and
 * then expand each achievement into entries of achievement and step. Everything rests on init(),
 * which rebuilds both indexes from scratch.
 */
#include "game/model/Achievements.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "game/model/Number.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Achievements", core::application::Model, [] { return std::make_shared<Achievements>(); });

void Achievements::init(const nlohmann::json& records) {
    list.clear();
    listById.clear();
    // Both indexes are already cleared here, so a value that is no object leaves the model empty
    // instead of keeping the old achievements.
    if (!records.is_object()) return;
    for (const auto& [key, record] : records.items()) {
        // The key is wrapped as a JSON text because toIndex() reads JSON values; an entry whose
        // key gives no index is skipped.
        auto id = toIndex(nlohmann::json(key));
        if (!id) continue;
        auto a = std::make_shared<achievements::Achievement>(*id, record);
        list[a->category][a->subcategory].push_back(a);
        listById[*id] = a;
    }
}

achievements::AchievementPtr Achievements::getById(std::int64_t achievementId) const {
    auto it = listById.find(achievementId);
    return it == listById.end() ? nullptr : it->second;
}

void Achievements::updateObjectiveCounter(std::int64_t achievementId, double objectiveCounter) {
    // Updates for an unknown id are dropped silently; no achievement is created for them.
    if (auto a = getById(achievementId)) a->objectiveCounterCurrent.set(objectiveCounter);
}

void Achievements::setFetched(std::int64_t achievementId, std::int64_t stepId) {
    if (auto a = getById(achievementId)) a->setFetched(stepId);
}

Achievements::Entry Achievements::getOngoingById(std::int64_t achievementId) const {
    auto a = getById(achievementId);
    if (!a) return {};
    return {a, a->getOngoingStep()};
}

std::vector<achievements::AchievementPtr> Achievements::byPosition(double category, double subcategory) const {
    std::vector<achievements::AchievementPtr> out;
    // Uses find() and not operator[], which would insert empty categories and cannot be called in
    // a const method.
    auto c = list.find(category);
    if (c == list.end()) return out;
    auto s = c->second.find(subcategory);
    if (s == c->second.end()) return out;
    out = s->second;
    // Stable, so equal positions keep the order of insertion. That is the key order of the JSON
    // object, which compares as text: ids 2 and 10 at the same position come out as 10, 2.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->position < b->position; });
    return out;
}

std::vector<Achievements::Entry> Achievements::getUnfetchedInCategory(double category, double subcategory) const {
    std::vector<Entry> out;
    for (const auto& a : byPosition(category, subcategory))
        for (const auto& s : a->getUnfetchedSteps()) out.push_back({a, s});
    return out;
}

std::vector<Achievements::Entry> Achievements::getFinishedInCategory(double category, double subcategory) const {
    std::vector<Entry> out;
    for (const auto& a : byPosition(category, subcategory))
        for (const auto& s : a->getFinishedSteps()) out.push_back({a, s});
    return out;
}

std::vector<Achievements::Entry> Achievements::getOngoingInCategory(double category, double subcategory) const {
    std::vector<Entry> out;
    // An achievement without an ongoing step is left out here, whereas getOngoingById() still
    // returns it with a null step.
    for (const auto& a : byPosition(category, subcategory))
        if (auto s = a->getOngoingStep()) out.push_back({a, s});
    return out;
}

}  // namespace game::model
