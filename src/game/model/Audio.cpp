#include "game/model/Audio.h"

#include <algorithm>
#include <cmath>

#include "core/ClassRegistry.h"
#include "game/model/Number.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Audio", core::application::Model, [] { return std::make_shared<Audio>(); });

void Audio::init(const nlohmann::json& record) {
    auto volume = [&](const char* key) { return std::clamp(numberField(record, key).value_or(100), 0.0, 100.0) * 0.01; };
    soundVolume = volume("1");
    musicVolume = volume("2");
    voiceoverVolume = volume("3");
}

// A fraction read from a percent (57 * 0.01) lies a hair below it; the small allowance keeps
// rounding down from losing a whole percent.
int Audio::toPercent(double fraction) {
    return static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100 + 1e-7));
}

nlohmann::json Audio::getRawData() const {
    return {{"soundVolume", toPercent(soundVolume)},
            {"musicVolume", toPercent(musicVolume)},
            {"voiceoverVolume", toPercent(voiceoverVolume)}};
}

}  // namespace game::model
