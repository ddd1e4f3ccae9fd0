#include "game/model/combat/Slots.h"

#include <cmath>

#include "game/model/Number.h"

namespace game::model::combat {

std::optional<int> toSlot(const nlohmann::json& value) {
    auto n = toNumber(value);
    if (!n || std::floor(*n) != *n || std::abs(*n) > 1e9) return std::nullopt;
    return static_cast<int>(*n);
}

void forEachSlot(const nlohmann::json& table, int max, const std::function<void(int, const nlohmann::json&)>& fn) {
    if (table.is_object()) {
        for (const auto& [key, value] : table.items()) {
            auto slot = toSlot(nlohmann::json(key));
            if (slot && *slot >= 1 && *slot <= max) fn(*slot, value);
        }
    } else if (table.is_array()) {
        for (int i = 0; i < static_cast<int>(table.size()) && i < max; ++i) fn(i + 1, table[i]);
    }
}

}  // namespace game::model::combat
