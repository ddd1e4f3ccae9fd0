/*
 * Lets the gold grow locally between records: init takes the values and starts a ticker whose
 * ticks add the rate.
 */
#include "game/model/Taxes.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "game/model/Number.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Taxes", core::application::Model, [] { return std::make_shared<Taxes>(); });

void Taxes::init(const nlohmann::json& record) {
    updateData(record);
    ticker.start([this] { tick(); });
}

void Taxes::updateData(const nlohmann::json& record) {
    // A missing or unreadable value keeps the old one.
    if (auto n = numberField(record, "goldCurrent")) current.set(*n);
    if (auto n = numberField(record, "goldMax")) max.set(*n);
    if (auto n = numberField(record, "goldRate")) rate = *n;
}

void Taxes::tick() {
    if (current.get() >= max.get()) {
        ticker.stop();
        return;
    }
    // Capped at the maximum: 49.95 plus 0.1 becomes 50, and the next tick stops the ticker.
    current.set(std::min(current.get() + rate, max.get()));
}

}  // namespace game::model
