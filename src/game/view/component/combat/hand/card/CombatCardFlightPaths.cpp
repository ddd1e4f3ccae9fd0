/*
 * Fills the table of deal-in paths and adds up the length of a step chain. A step's time counts
 * from the end of the step before it, not from the start of the flight, and x and y are absolute
 * points rather than offsets.
 */
#include "game/view/component/combat/hand/card/CombatCardFlightPaths.h"

namespace game::view::component::combat::hand::card {

namespace {
using Step = CombatCardFlightPaths::Step;
Step at(double ms, double x, double y, double scale, const char* easing = "linear") { return {ms, x, y, scale, scale, easing}; }
// Separate scales let a shadow shrink to a yScale of 0.01, almost a line, halfway through its
// flight.
Step flat(double ms, double x, double y, double xScale, double yScale) { return {ms, x, y, xScale, yScale, "linear"}; }
}  // namespace

CombatCardFlightPaths::CombatCardFlightPaths() {
    // Card and shadow chains need not last equally long: here the card takes 500 ms and its shadow
    // 175 + 175 = 350 ms. The last card step must match Self::slotPlace(1).
    flightConfigs[1] = {true, 300, {at(0, 360, -130, 0.4), at(500, -1, 18, 1, "outBack")},
                        {at(0, 360, -130, 0.4), flat(175, 180, -65, 0.7, 0.01), at(175, -1, 18, 1)}};
    flightConfigs[2] = {true, 300, {at(0, 360, -130, 0.4), at(150, 200, -100, 0.8, "inCirc"), at(350, 160, 0, 1, "outBack")},
                        {at(0, 360, -130, 0.4), flat(150, 260, -60, 0.8, 0.01), at(300, 160, 0, 1)}};
    flightConfigs[3] = {true, 300, {at(0, 360, -130, 0.4), at(220, 200, -20, 0.8, "inCirc"), at(350, 320, 3, 1, "outBack")},
                        {at(0, 360, -130, 0.4), flat(175, 340, 20, 0.8, 0.01), at(250, 320, 3, 1)}};
    // Paths 4 to 6 must end at the places of Enemy::slotPlace for slots 1 to 3, here (10, -12).
    flightConfigs[4] = {false, 300, {at(0, 900, 240, 0.4), at(250, 70, 140, 1.1, "inCirc"), at(250, 10, -12, 1, "outBack")},
                        {at(0, 900, 240, 0.4), at(250, 470, 340, 1.3, "inCirc"), at(250, 10, -12, 1, "outCirc")}};
    flightConfigs[5] = {false, 300, {at(0, 900, 240, 0.4), at(250, 100, 140, 1.1, "inCirc"), at(250, 60, 10, 1, "outBack")},
                        {at(0, 900, 240, 0.4), at(250, 500, 340, 1.3, "inCirc"), at(250, 60, 10, 1, "outCirc")}};
    flightConfigs[6] = {false, 300, {at(0, 900, 240, 0.4), at(250, 130, 140, 1.1, "inCirc"), at(250, 115, 15, 1, "outBack")},
                        {at(0, 900, 240, 0.4), at(250, 530, 340, 1.3, "inCirc"), at(250, 115, 15, 0.9, "outCirc")}};
}

// For the card of path 3 this is 0 + 220 + 350 = 570 ms; an empty chain gives 0.
double CombatCardFlightPaths::duration(const std::vector<Step>& steps) {
    double ms = 0;
    for (const auto& s : steps) ms += s.time;
    return ms;
}

}  // namespace game::view::component::combat::hand::card
