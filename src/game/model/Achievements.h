#pragma once
// The achievements by category and subcategory (the screen asks for subcategory 0) and by id.
#include <cstdint>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application/Model.h"
#include "game/model/achievements/Achievement.h"

namespace game::model {

class Achievements : public core::application::Model {
public:
    // An achievement with one of its steps (or none).
    struct Entry {
        achievements::AchievementPtr achievement;
        achievements::StepPtr step;
    };

    // Achievement id (as text) to achievement record.
    void init(const nlohmann::json& records);
    void updateObjectiveCounter(std::int64_t achievementId, double objectiveCounter);
    void setFetched(std::int64_t achievementId, std::int64_t stepId);
    achievements::AchievementPtr getById(std::int64_t achievementId) const;
    // The achievement with its ongoing step; both null for an unknown id.
    Entry getOngoingById(std::int64_t achievementId) const;
    // One entry per completed step without (or with) collected reward, achievements ordered by
    // position, each one's steps in ascending id.
    std::vector<Entry> getUnfetchedInCategory(double category, double subcategory) const;
    std::vector<Entry> getFinishedInCategory(double category, double subcategory) const;
    // One entry per achievement that has an ongoing step, ordered by position.
    std::vector<Entry> getOngoingInCategory(double category, double subcategory) const;

private:
    std::vector<achievements::AchievementPtr> byPosition(double category, double subcategory) const;

    std::map<double, std::map<double, std::vector<achievements::AchievementPtr>>> list;
    std::map<std::int64_t, achievements::AchievementPtr> listById;
};

}  // namespace game::model
