#pragma once
// One achievement: its place in the achievements screen, its text values, its steps in ascending id
// and the progress towards its objective.
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "game/model/achievements/Step.h"

namespace game::model::achievements {

using StepPtr = std::shared_ptr<Step>;

class Achievement {
public:
    // An achievement record {category, subcategory, position, values, steps, objectiveCounterCurrent}.
    Achievement(std::int64_t id, const nlohmann::json& record);

    // The step with the lowest id that is not completed, or null.
    StepPtr getOngoingStep() const;
    // Completed steps whose reward is not yet collected, and those whose reward is, ascending.
    std::vector<StepPtr> getUnfetchedSteps() const;
    std::vector<StepPtr> getFinishedSteps() const;
    void setFetched(std::int64_t stepId);
    StepPtr getStep(std::int64_t stepId) const;

    const std::int64_t id;
    double category = 0, subcategory = 0, position = 0;
    nlohmann::json values = nlohmann::json::object();
    std::vector<StepPtr> steps;
    core::Observable<double> objectiveCounterCurrent{0};
};

using AchievementPtr = std::shared_ptr<Achievement>;

}  // namespace game::model::achievements
