#pragma once
// The heat distortion of the combat background's lava: every pixel is sampled at a point that
// wanders with the running time, by at most 0.03 of the image's width and 0.06 of its height.
// Registered with the renderer as the custom filter "filter.vantorel.lavaDistortion".
#include <string>

namespace game::view::shader::combat::background {

class LavaDistortion {
public:
    static constexpr const char* CATEGORY = "filter";
    static constexpr const char* GROUP = "vantorel";
    static constexpr const char* NAME = "lavaDistortion";
    static constexpr bool IS_TIME_DEPENDENT = true;

    // "filter.vantorel.lavaDistortion".
    static std::string fullName();
    // The texture coordinate sampled for (u, v) at `seconds` of running time.
    struct Sample {
        double u = 0, v = 0;
    };
    static Sample samplePoint(double u, double v, double seconds);
    // The fragment body handed to the renderer (the same formula as samplePoint).
    static const char* fragmentBody();
    // Registers the filter (again: the renderer replaces an earlier body).
    static void registerFilter();
};

}  // namespace game::view::shader::combat::background
