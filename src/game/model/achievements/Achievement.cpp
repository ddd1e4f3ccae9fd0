/*
 * Reads an achievement record into steps sorted by id and tells which are ongoing, collectable or
 * finished. The queries walk the steps in order and so depend on the constructor's sort. They hand
 * out shared steps, so a later setFetched also shows in lists returned earlier.
 */
#include "game/model/achievements/Achievement.h"

#include <algorithm>

#include "game/model/Number.h"

namespace game::model::achievements {

Achievement::Achievement(std::int64_t achievementId, const nlohmann::json& record) : id(achievementId) {
    category = numberField(record, "category").value_or(0);
    subcategory = numberField(record, "subcategory").value_or(0);
    position = numberField(record, "position").value_or(0);
    // Anything but an object leaves values as the empty object.
    if (record.is_object() && record.contains("values") && record["values"].is_object()) values = record["values"];
    objectiveCounterCurrent.set(numberField(record, "objectiveCounterCurrent").value_or(0));
    if (record.is_object() && record.contains("steps") && record["steps"].is_object())
        for (const auto& [key, step] : record["steps"].items())
            if (auto stepId = toIndex(nlohmann::json(key))) steps.push_back(std::make_shared<Step>(*stepId, step));
    // Keys arrive in text order, with "10" before "2", so they need a numeric sort.
    std::stable_sort(steps.begin(), steps.end(), [](const StepPtr& a, const StepPtr& b) { return a->id < b->id; });
}

StepPtr Achievement::getOngoingStep() const {
    for (const auto& s : steps)
        if (!s->completed.get()) return s;
    return nullptr;
}

std::vector<StepPtr> Achievement::getUnfetchedSteps() const {
    std::vector<StepPtr> out;
    for (const auto& s : steps)
        if (s->completed.get() && !s->fetched.get()) out.push_back(s);
    return out;
}

std::vector<StepPtr> Achievement::getFinishedSteps() const {
    std::vector<StepPtr> out;
    for (const auto& s : steps)
        if (s->completed.get() && s->fetched.get()) out.push_back(s);
    return out;
}

StepPtr Achievement::getStep(std::int64_t stepId) const {
    for (const auto& s : steps)
        if (s->id == stepId) return s;
    return nullptr;
}

void Achievement::setFetched(std::int64_t stepId) {
    // An unknown id changes nothing.
    if (auto s = getStep(stepId)) s->fetched.set(true);
}

}  // namespace game::model::achievements
