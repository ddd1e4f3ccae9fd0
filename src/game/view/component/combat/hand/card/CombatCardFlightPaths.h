#pragma once
// The six deal-in paths of the hand cards at the start of a combat: 1 to 3 for the player's hand
// slots, 4 to 6 for the opponent's. Each is a chain of tween steps for the card and one for its
// shadow, in the hand's coordinates; a first step of 0 ms places the object at once.
#include <map>
#include <string>
#include <vector>

namespace game::view::component::combat::hand::card {

class CombatCardFlightPaths {
public:
    struct Step {
        double time = 0;  // ms
        double x = 0, y = 0, xScale = 1, yScale = 1;
        std::string easing = "linear";
    };
    struct FlightConfig {
        bool canFlip = false;
        double flipTime = 300;
        std::vector<Step> cardPath, shadowPath;
    };

    CombatCardFlightPaths();

    // Paths 1 to 6.
    std::map<int, FlightConfig> flightConfigs;

    // The whole length of a step chain.
    static double duration(const std::vector<Step>& steps);
};

}  // namespace game::view::component::combat::hand::card
