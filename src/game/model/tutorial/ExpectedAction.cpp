/*
 * Turns the record of the expected move into an action name, two slot lists and a target
 * character, and answers which slots they name. Missing or mistyped parts become an empty text, an
 * empty list or null instead of an error. Slot values are converted only when they are compared or
 * looked up.
 */
#include "game/model/tutorial/ExpectedAction.h"

#include <algorithm>

#include "game/model/Number.h"

namespace game::model::tutorial {
namespace {
std::vector<nlohmann::json> slotsOf(const nlohmann::json& data, const char* key) {
    std::vector<nlohmann::json> slots;
    if (!data.is_object() || !data.contains(key) || !data[key].is_array()) return slots;
    for (const auto& slot : data[key]) {
        // Checked before each push, so of 70 entries the first 64 are kept and the rest dropped.
        if (slots.size() == ExpectedAction::MAX_SLOTS) break;
        slots.push_back(slot);
    }
    return slots;
}
}  // namespace

// The checks must precede each access: get throws on a value that is no string, and operator[] on
// const JSON requires the key to exist.
ExpectedAction::ExpectedAction(const nlohmann::json& data)
    : action(data.is_object() && data.contains("action") && data["action"].is_string() ? data["action"].get<std::string>() : ""),
      sourceSlots(slotsOf(data, "sourceSlots")),
      targetSlots(slotsOf(data, "targetSlots")),
      targetCharacter(data.is_object() && data.contains("targetCharacter") ? data["targetCharacter"] : nlohmann::json()) {}

std::optional<int> ExpectedAction::slotNumber(const nlohmann::json& value) { return toIndex(value); }

bool ExpectedAction::equals(const nlohmann::json& value, int number) {
    const auto slot = slotNumber(value);
    // A value that stands for no slot equals no number, not even 0.
    return slot && *slot == number;
}

namespace {
// Entries that stand for no slot are passed over: null, "x", 2 gives 2.
std::optional<int> firstOf(const std::vector<nlohmann::json>& slots) {
    for (const auto& s : slots)
        if (auto n = ExpectedAction::slotNumber(s)) return n;
    return std::nullopt;
}
}  // namespace

std::optional<int> ExpectedAction::firstSourceSlot() const { return firstOf(sourceSlots); }
std::optional<int> ExpectedAction::firstTargetSlot() const { return firstOf(targetSlots); }

bool ExpectedAction::holds(const std::vector<nlohmann::json>& slots, int number) {
    return std::any_of(slots.begin(), slots.end(), [number](const nlohmann::json& s) { return equals(s, number); });
}

}  // namespace game::model::tutorial
