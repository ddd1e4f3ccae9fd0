#pragma once
// The two timed server events, "pvpHappyHour" and "seasonEnding"; records of other kinds are ignored.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application/Model.h"
#include "game/model/events/Abstract.h"

namespace game::model {

class Events : public core::application::Model {
public:
    static const std::vector<std::string>& kinds();

    Events();
    // A list of ServerEventData {type, prependTimeLeft, timeLeft, appendTimeLeft}, in list order.
    void init(const nlohmann::json& serverEvents) { updateData(serverEvents); }
    void updateData(const nlohmann::json& serverEvents);
    void activateEvent(const std::string& id, double durationPreparation, double durationRunning, double durationFollowUp);

    std::shared_ptr<events::Abstract> getEvent(const std::string& id) const;
    bool isActive(const std::string& id) const;
    // The kinds of the active events.
    std::vector<std::string> getActiveEvents() const;
    int numActiveEvents() const { return static_cast<int>(getActiveEvents().size()); }

private:
    std::map<std::string, std::shared_ptr<events::Abstract>> events;
};

}  // namespace game::model
