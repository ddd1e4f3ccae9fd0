#pragma once
// The player character: name, level and experience, league, rating, orbs, base health and state.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/application/Model.h"

namespace game::model {

class Character : public core::application::Model {
public:
    // The state before the last level and experience update, and the experience gained by it.
    struct LevelXp {
        double level = 0, xpMax = 0, xp = 0, xpGained = 0;
        bool operator==(const LevelXp&) const = default;
    };

    std::int64_t id = 0;
    // The record's `state` ({type, data}); an empty record before the snapshot.
    nlohmann::json state = nlohmann::json::object();
    core::Observable<std::string> name{""};
    core::Observable<double> level{0}, xp{0}, xpMax{1}, league{0}, rating{0};
    // 0 before the snapshot, then the record {current, nextLevel}.
    core::Observable<nlohmann::json> orbs{0};
    core::Observable<double> baseHp{0};
    std::optional<LevelXp> levelXpBeforeUpdate;

    // Answers whether a checkpoint is reached (hasReached of the checkpoints controller, which
    // installs it); unset, no checkpoint counts as reached.
    std::function<bool(const std::string& group, int checkpointId)> hasReachedCheckpoint;

    // Fills the character from a character record, last its level and experience.
    void init(const nlohmann::json& characterData);
    // Keeps the state before the update in levelXpBeforeUpdate, then sets level, xpMax and xp in
    // this order; nothing happens when all three equal the current ones.
    void updateLevelXp(double newLevel, double newXp, double newXpMax);
    // floor(xp / xpMax * 100) within 0 to 100; 0 with an xpMax of 0 or less.
    int getXpPercent() const;

    double getMaxCardLevel() const { return maxCardLevel; }
    double getNextCardLevel() const { return nextCardLevel; }
    void increaseMaxCardLevelBy(double n) { maxCardLevel += n; }
    bool getHasOwnName() const { return hasOwnName; }
    void setHasOwnName() { hasOwnName = true; }
    // The name; while the character has no own name, unless asked for the real one, the
    // translation "character" "defaultName".
    std::string getName(bool shouldGetRealName = false) const;

private:
    double maxCardLevel = 1;
    double nextCardLevel = 0;
    bool hasOwnName = false;
};

}  // namespace game::model
