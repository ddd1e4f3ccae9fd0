/*
 * Walks a slot table in either of its two forms and hands each valid slot to the callback.
 */
#include "game/model/combat/Slots.h"

#include "game/model/Number.h"

namespace game::model::combat {

void forEachSlot(const nlohmann::json& table, int max, const std::function<void(int, const nlohmann::json&)>& fn) {
    if (table.is_object()) {
        for (const auto& [key, value] : table.items()) {
            auto slot = toIndex(nlohmann::json(key));
            if (slot && *slot >= 1 && *slot <= max) fn(*slot, value);
        }
    } else if (table.is_array()) {
        // Position 0 is slot 1; with a max of 5, a list of seven yields its first five.
        for (int i = 0; i < static_cast<int>(table.size()) && i < max; ++i) fn(i + 1, table[i]);
    }
}

}  // namespace game::model::combat
