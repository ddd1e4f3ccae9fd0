#pragma once
// Scene transition effects: an entering half for the scene being shown and a leaving half for the
// scene being hidden. Each half names start and end values of the view's properties; a property a
// half does not name keeps its value (the entering view starts from x 0, y 0, scale 1, alpha 1,
// rotation 0). The halves run side by side (`concurrent`) or one after the other, leaving first,
// each taking half the time.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class DisplayObject;

struct EffectValues {
    std::optional<double> x, y, xScale, yScale, rotation, alpha;

    bool empty() const { return !x && !y && !xScale && !yScale && !rotation && !alpha; }
    // The named values as transition properties.
    std::vector<std::pair<std::string, double>> properties() const;
    // Sets the named values on the object.
    void applyTo(DisplayObject& object) const;
};

struct EffectHalf {
    EffectValues from;
    EffectValues to;
    std::string easing = "linear";
};

struct SceneEffect {
    EffectHalf entering;
    EffectHalf leaving;
    bool concurrent = false;
    bool sceneAbove = true;  // the entering scene is placed above the leaving one (else below)
};

// The built-in effects for a design area of width by height: "fade", "crossFade",
// "zoomOutInFade", "zoomInOutFade", "slideLeft", "slideRight",
// "slideUp", "slideDown", "fromRight", "fromLeft", "fromTop", "fromBottom".
std::map<std::string, SceneEffect> builtInSceneEffects(double width, double height);

}  // namespace platform
