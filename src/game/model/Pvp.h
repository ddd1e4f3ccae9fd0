#pragma once
// The PvP matchmaking state, the queue's health and the waiting-time estimate with its countdown.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/application/Model.h"
#include "core/helper/Cooldown.h"

namespace game::model {

// The server's matchmaking state numbers 1 to 4 and their names.
inline constexpr std::array<const char*, 4> PVP_MATCHMAKING_STATES = {"None", "Primary", "LevelMatching", "AI"};

class Pvp : public core::application::Model {
public:
    // The name of a state number from 1 to 4; none for any other value.
    static std::optional<std::string> stateName(const nlohmann::json& number);

    // A state name; none after a state number outside the table.
    core::Observable<std::optional<std::string>> state{std::string("None")};
    core::Observable<bool> isMatchingLevel{false};
    core::Observable<bool> isQueueHealthy{false};
    // Seconds; -1 when no estimate is known.
    core::Observable<double> estimatedWaitingTime{-1};
    // The countdown of the current estimate (stopped once it ran out).
    std::unique_ptr<core::helper::Cooldown> cooldownWaitingTime;

    // A record with `state`, a state number.
    void init(const nlohmann::json& record) { updateData(record); }
    void updateData(const nlohmann::json& record);
    // Takes one of the four names when it differs from the current one; other names are ignored.
    void setState(const std::string& name);
    void setIsLevelMatching(bool flag) { isMatchingLevel.set(flag); }
    // None: no estimate (-1). The same value lets the countdown run on; another restarts it.
    void updateEstimatedWaitingTime(std::optional<double> seconds);
};

}  // namespace game::model
