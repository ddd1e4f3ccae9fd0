#pragma once
// The gold that the palace gathers: once a second `current` grows by the rate up to `max`, where
// the tick stops.
#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/application/Model.h"
#include "core/helper/Ticker.h"

namespace game::model {

class Taxes : public core::application::Model {
public:
    core::Observable<double> current{0};
    core::Observable<double> max{50};

    // A taxes record {goldCurrent, goldMax, goldRate}: updateData, then (re)starts the tick.
    void init(const nlohmann::json& record);
    // Takes the values that the record holds; the tick stays as it is.
    void updateData(const nlohmann::json& record);
    void stopTick() { ticker.stop(); }
    bool isTicking() const { return ticker.isRunning(); }
    double getRate() const { return rate; }

private:
    void tick();

    double rate = 0.1;
    core::helper::Ticker ticker;
};

}  // namespace game::model
