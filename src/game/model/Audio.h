#pragma once
// The three volumes of the game, each a fraction from 0 to 1; the server keeps them as whole
// percents (setting group 2: 1 sound, 2 music, 3 voice-over).
#include <nlohmann/json.hpp>

#include "core/application/Model.h"

namespace game::model {

class Audio : public core::application::Model {
public:
    double soundVolume = 1;
    double musicVolume = 1;
    double voiceoverVolume = 1;

    // The audio record {"1": sound, "2": music, "3": voice-over} in percent, 100 for each absent one.
    void init(const nlohmann::json& record);
    // {soundVolume, musicVolume, voiceoverVolume} as whole percents, rounded down.
    nlohmann::json getRawData() const;
    static int toPercent(double fraction);
};

}  // namespace game::model
