#include "game/model/tutorial/ExpectedAction.h"

#include <algorithm>

namespace game::model::tutorial {
namespace {
std::vector<nlohmann::json> slotsOf(const nlohmann::json& data, const char* key) {
    std::vector<nlohmann::json> slots;
    if (!data.is_object() || !data.contains(key) || !data[key].is_array()) return slots;
    for (const auto& slot : data[key]) {
        if (slots.size() == ExpectedAction::MAX_SLOTS) break;
        slots.push_back(slot);
    }
    return slots;
}
}  // namespace

ExpectedAction::ExpectedAction(const nlohmann::json& data)
    : action(data.is_object() && data.contains("action") && data["action"].is_string() ? data["action"].get<std::string>() : ""),
      sourceSlots(slotsOf(data, "sourceSlots")),
      targetSlots(slotsOf(data, "targetSlots")),
      targetCharacter(data.is_object() && data.contains("targetCharacter") ? data["targetCharacter"] : nlohmann::json()) {}

bool ExpectedAction::equals(const nlohmann::json& value, int number) {
    return value.is_number() && value.get<double>() == static_cast<double>(number);
}

bool ExpectedAction::holds(const std::vector<nlohmann::json>& slots, int number) {
    return std::any_of(slots.begin(), slots.end(), [number](const nlohmann::json& s) { return equals(s, number); });
}

}  // namespace game::model::tutorial
