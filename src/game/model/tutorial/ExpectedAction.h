#pragma once
// The move that the combat tutorial waits for, from the combat action "TutorialExpectedAction".
// Slots and the character number are kept as they arrived: they are compared with the callers'
// numbers without conversion, so a slot that arrives as a text never matches.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::model::tutorial {

class ExpectedAction {
public:
    // The most slots a list keeps; the combat has five fields and three hand slots.
    static constexpr std::size_t MAX_SLOTS = 64;

    explicit ExpectedAction(const nlohmann::json& data);

    std::string action;
    std::vector<nlohmann::json> sourceSlots;
    std::vector<nlohmann::json> targetSlots;
    nlohmann::json targetCharacter;

    // Whether a list holds exactly this whole number (a JSON number, not a text).
    static bool holds(const std::vector<nlohmann::json>& slots, int number);
    static bool equals(const nlohmann::json& value, int number);
};

}  // namespace game::model::tutorial
