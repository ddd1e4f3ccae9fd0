#pragma once
// The move that the combat tutorial waits for, from the combat action "TutorialExpectedAction".
// Slots and the character number are kept as they arrived and read by one rule in every
// comparison (slotNumber): a whole number, given as a JSON number or as a text that reads as one
// ("3", " 3 ", "3.0"), is that number; anything else (a fraction, a negative or other text, null)
// matches no slot.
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

    // The slot number a value stands for; none when it stands for no slot.
    static std::optional<int> slotNumber(const nlohmann::json& value);
    // Whether a list holds a value standing for this number.
    static bool holds(const std::vector<nlohmann::json>& slots, int number);
    static bool equals(const nlohmann::json& value, int number);
    // The first source or target slot that stands for a number; none without one.
    std::optional<int> firstSourceSlot() const;
    std::optional<int> firstTargetSlot() const;
};

}  // namespace game::model::tutorial
