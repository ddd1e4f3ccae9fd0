#pragma once
// Reading the slot tables of combat records: keys are slot numbers that may come as text.
#include <functional>

#include <nlohmann/json.hpp>

namespace game::model::combat {

// Calls fn(slot, value) for every entry of an object (keys "1".."max") or a list (positions from 1)
// whose slot is a whole number from 1 to `max`; other entries and other values are ignored.
void forEachSlot(const nlohmann::json& table, int max, const std::function<void(int, const nlohmann::json&)>& fn);

}  // namespace game::model::combat
