#include "platform/scene/SceneEffect.h"

#include "platform/display/DisplayObject.h"

namespace platform {

std::vector<std::pair<std::string, double>> EffectValues::properties() const {
    std::vector<std::pair<std::string, double>> out;
    if (x) out.emplace_back("x", *x);
    if (y) out.emplace_back("y", *y);
    if (xScale) out.emplace_back("xScale", *xScale);
    if (yScale) out.emplace_back("yScale", *yScale);
    if (rotation) out.emplace_back("rotation", *rotation);
    if (alpha) out.emplace_back("alpha", *alpha);
    return out;
}

void EffectValues::applyTo(DisplayObject& object) const {
    if (x) object.x = *x;
    if (y) object.y = *y;
    if (xScale) object.xScale = *xScale;
    if (yScale) object.yScale = *yScale;
    if (rotation) object.rotation = *rotation;
    if (alpha) object.alpha = *alpha;
}

std::map<std::string, SceneEffect> builtInSceneEffects(double w, double h) {
    std::map<std::string, SceneEffect> e;
    constexpr double TINY = 0.001;  // a zero scale cannot be inverted for hit tests

    {
        SceneEffect fade;
        fade.leaving.from.alpha = 1;
        fade.leaving.to.alpha = 0;
        fade.entering.from.alpha = 0;
        fade.entering.to.alpha = 1;
        e["fade"] = fade;
        fade.concurrent = true;
        e["crossFade"] = fade;
    }
    {
        // The old scene shrinks into the centre, then the new one grows out of it.
        SceneEffect z;
        z.leaving.from = {0, 0, 1, 1, std::nullopt, 1};
        z.leaving.to = {w / 2, h / 2, TINY, TINY, std::nullopt, 0};
        z.entering.from = {w / 2, h / 2, TINY, TINY, std::nullopt, 0};
        z.entering.to = {0, 0, 1, 1, std::nullopt, 1};
        e["zoomOutInFade"] = z;
    }
    {
        // The old scene grows about the centre, then the new one shrinks down to its place.
        SceneEffect z;
        z.leaving.from = {0, 0, 1, 1, std::nullopt, 1};
        z.leaving.to = {-w / 2, -h / 2, 2, 2, std::nullopt, 0};
        z.entering.from = {-w / 2, -h / 2, 2, 2, std::nullopt, 0};
        z.entering.to = {0, 0, 1, 1, std::nullopt, 1};
        e["zoomInOutFade"] = z;
    }
    // Slides move both scenes; "from" effects move the new scene over the old one.
    struct Dir { const char* slide; const char* from; double dx, dy; };
    for (const Dir& d : {Dir{"slideLeft", "fromRight", w, 0}, Dir{"slideRight", "fromLeft", -w, 0},
                         Dir{"slideUp", "fromBottom", 0, h}, Dir{"slideDown", "fromTop", 0, -h}}) {
        SceneEffect s;
        s.concurrent = true;
        s.entering.easing = "outQuad";
        s.leaving.easing = "outQuad";
        s.entering.from.x = d.dx;
        s.entering.from.y = d.dy;
        s.entering.to.x = 0;
        s.entering.to.y = 0;
        SceneEffect from = s;
        s.leaving.from.x = 0;
        s.leaving.from.y = 0;
        s.leaving.to.x = -d.dx;
        s.leaving.to.y = -d.dy;
        e[d.slide] = s;
        e[d.from] = from;
    }
    return e;
}

}  // namespace platform
