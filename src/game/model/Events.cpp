/*
 * Creates one event object per kind at construction and keeps it, so those who watch an event
 * never need to fetch it again. Server records only activate these objects: a kind absent from a
 * list is left as it was, and isActive reads the event's own `active` flag.
 */
#include "game/model/Events.h"

#include "core/ClassRegistry.h"
#include "game/model/Reader.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Events", core::application::Model, [] { return std::make_shared<Events>(); });

const std::vector<std::string>& Events::kinds() {
    static const std::vector<std::string> k = {"pvpHappyHour", "seasonEnding"};
    return k;
}

Events::Events() {
    for (const auto& kind : kinds()) events[kind] = std::make_shared<events::Abstract>(kind);
}

void Events::updateData(const nlohmann::json& serverEvents) {
    if (!serverEvents.is_array()) return;
    const Reader events(serverEvents, "events");
    for (std::size_t i = 0; i < serverEvents.size(); ++i) {
        const Reader event = events.at(i);
        auto type = event.optionalText("type");
        // A record without a type is skipped and the rest still apply. Missing times count as 0,
        // and a second record of the same kind activates the event again.
        if (!type) continue;
        activateEvent(*type, event.number("prependTimeLeft", 0), event.number("timeLeft", 0),
                      event.number("appendTimeLeft", 0));
    }
}

void Events::activateEvent(const std::string& id, double preparation, double running, double followUp) {
    // An unknown kind finds no event and is dropped here, so updateData needs no check of its own.
    if (auto e = getEvent(id)) e->activate(preparation, running, followUp);
}

std::shared_ptr<events::Abstract> Events::getEvent(const std::string& id) const {
    auto it = events.find(id);
    return it == events.end() ? nullptr : it->second;
}

bool Events::isActive(const std::string& id) const {
    auto e = getEvent(id);
    return e && e->active.get();
}

std::vector<std::string> Events::getActiveEvents() const {
    std::vector<std::string> out;
    // Walking kinds() gives the result that list's order, whatever order the events were activated
    // in.
    for (const auto& kind : kinds())
        if (isActive(kind)) out.push_back(kind);
    return out;
}

}  // namespace game::model
