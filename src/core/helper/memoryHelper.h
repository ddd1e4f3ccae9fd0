#pragma once
// helper.memory: copies of records. JSON values are copied by value, so a copy never shares a
// nested table with its source.
#include <nlohmann/json.hpp>

namespace core::helper::memoryHelper {

inline nlohmann::json shallowCopy(const nlohmann::json& t) { return t; }
inline nlohmann::json deepCopy(const nlohmann::json& t) { return t; }

}  // namespace core::helper::memoryHelper
