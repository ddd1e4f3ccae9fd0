#pragma once
// The tween helper (helper.animator): ready-made effects on display objects. Every effect but the
// step list runs its transitions under a tag (the caller's, or a new id); the platform ends the
// transitions of an object when it is removed, so a removed object's effect stops without callbacks.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/runtime/Transitions.h"

namespace core::helper {

// Options of the effects; missing members keep these defaults.
struct ShakeOptions {
    double duration = 300;
    double speed = 50;
    std::function<void()> onComplete;
    std::string tag;
};
struct ZoomInOutOptions {
    double scaleMin = 0.4;
    double scaleMax = 1.4;
    int count = 1;
    int maxCount = 1;  // 0: without end
    double time = 500;
    std::string transition;  // empty: the platform's default
    double delay = 0;
    std::function<void()> onComplete;
    std::string tag;
};
struct TransitionStep {
    double duration = 0;
    std::optional<double> xScale, yScale, x, y;
    std::function<void()> onComplete;
};
struct MoveBezierOptions {
    double endX = 0;
    double endY = 0;
    double duration = 300;
    std::function<void()> onComplete;
};
struct FadeOptions {
    std::optional<double> alpha;  // fadeIn: 1, fadeOut: 0
    double time = 1000;
    double delay = 0;
    std::string transition;
    std::function<void()> onComplete;
    std::string tag;
    std::vector<std::pair<std::string, double>> extra;  // further properties of the same transition
};
struct BlinkOptions {
    double time = 1000;
    double delay = 0;
    std::string tag;
    int count = 1;
    int maxCount = 0;  // 0: without end
    std::function<void()> onComplete;
};
// One transition to `properties` with the easing `transition` (for instance one registered by
// addWiggleEasing).
struct WiggleOptions {
    std::vector<std::pair<std::string, double>> properties;
    double time = 500;
    double delay = 0;
    std::string transition;
    std::function<void()> onComplete;
    std::string tag;
};


class Animator {
public:
    using Object = platform::DisplayObjectPtr;
    using Callback = std::function<void()>;
    using Properties = std::vector<std::pair<std::string, double>>;

    using ShakeOptions = helper::ShakeOptions;
    using ZoomInOutOptions = helper::ZoomInOutOptions;
    using TransitionStep = helper::TransitionStep;
    using MoveBezierOptions = helper::MoveBezierOptions;
    using FadeOptions = helper::FadeOptions;
    using BlinkOptions = helper::BlinkOptions;
    using WiggleOptions = helper::WiggleOptions;

    std::string shake(const Object& object, ShakeOptions options = {});
    // Returns the tag, by which the caller can cancel it.
    std::string zoomInOut(const Object& object, ZoomInOutOptions options = {});
    void playTransitionList(const Object& displayObject, std::vector<TransitionStep> steps);
    std::string moveBezier(const Object& object, MoveBezierOptions options);
    std::string fadeIn(const Object& object, FadeOptions options = {});
    std::string fadeOut(const Object& object, FadeOptions options = {});
    std::string blink(const Object& object, BlinkOptions options = {});
    std::string wiggle(const Object& object, WiggleOptions options);

    // Registers an easing under `name`: b + c * A(t)/A(d) * sin(((numWiggles-1)*2pi + pi/2) * F(t)/F(d)).
    static void addWiggleEasing(const std::string& name, int numWiggles, std::function<double(double)> amplitudeFunction,
                                std::function<double(double)> frequencyFunction);
    // The easing curve itself.
    static platform::Easing wiggleEasing(int numWiggles, std::function<double(double)> amplitudeFunction,
                                         std::function<double(double)> frequencyFunction);

private:
    void playStep(const Object& object, std::shared_ptr<std::vector<TransitionStep>> steps, std::size_t index);
};

// The one tween helper of the client (helper.animator).
Animator& animator();

}  // namespace core::helper
