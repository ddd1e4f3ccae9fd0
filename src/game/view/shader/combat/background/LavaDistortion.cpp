/*
 * Shifts texture coordinates by small sums of sine waves, once in C++ for a single point and once
 * as the shader source given to the renderer.
 */
#include "game/view/shader/combat/background/LavaDistortion.h"

#include <cmath>

#include "platform/render/Renderer.h"

namespace game::view::shader::combat::background {

std::string LavaDistortion::fullName() { return std::string(CATEGORY) + "." + GROUP + "." + NAME; }

LavaDistortion::Sample LavaDistortion::samplePoint(double u, double v, double t) {
    // At u = v = t = 0 only the cosines count, giving dx = 0.01 and dy = 0.02.
    const double dx = (std::sin(u + t) + std::cos(3 * u + t) + std::sin(8 * v + t)) * 0.01;
    const double dy = (std::cos(2 * v + t) + std::sin(v + t) + std::sin(3 * u + t)) * 0.02;
    return {u + dx, v + dy};
}

const char* LavaDistortion::fragmentBody() {
    // Factors must change together with those in samplePoint.
    return R"(vec4 filterMain(sampler2D tex, vec2 uv, float time) {
    float dx = (sin(uv.x + time) + cos(3.0 * uv.x + time) + sin(8.0 * uv.y + time)) * 0.01;
    float dy = (cos(2.0 * uv.y + time) + sin(uv.y + time) + sin(3.0 * uv.x + time)) * 0.02;
    return texture2D(tex, uv + vec2(dx, dy));
}
)";
}

void LavaDistortion::registerFilter() { platform::Renderer::registerFilter(fullName(), fragmentBody(), {}); }

}  // namespace game::view::shader::combat::background
