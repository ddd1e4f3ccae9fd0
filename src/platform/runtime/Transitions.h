#pragma once
// Tweens of named numeric properties of a target. Targets are held weakly: when a target is gone
// or reports itself removed, its transitions end silently (no onComplete, no onCancel). Cancelling
// calls onCancel. `to` reads its start values when it starts (after the delay); `from` sets the given
// start values at once. The last step sets the exact end values. An unknown easing name throws
// std::invalid_argument; properties the target does not know are left alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Anything a transition can move. Display objects implement it for x, y, xScale, yScale, alpha,
// rotation, width, height, maskX, maskY, maskScaleX, maskScaleY, path.x1..path.y4 and
// filter parameters ("fill.effect.<name>").
class Tweenable {
public:
    virtual ~Tweenable() = default;
    virtual bool tweenGet(std::string_view property, double& out) const = 0;  // false: unknown
    virtual bool tweenSet(std::string_view property, double value) = 0;
    virtual bool tweenAlive() const = 0;  // false once removed
};

// easing(t, duration, start, change) -> value, the classic form.
using Easing = std::function<double(double t, double d, double b, double c)>;

struct TransitionHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TransitionHandle&) const = default;
};

struct TransitionParams {
    std::vector<std::pair<std::string, double>> properties;  // end values (to) or start values (from)
    double time = 500;
    double delay = 0;
    int iterations = 1;           // 0 or -1: forever
    std::string transition = "linear";  // easing name
    std::string tag;
    bool delta = false;           // values are added to the current ones
    std::function<void()> onStart;
    std::function<void()> onComplete;
    std::function<void()> onCancel;
    std::function<void()> onRepeat;
};

class Transitions {
public:
    virtual ~Transitions() = default;
    virtual TransitionHandle to(const std::shared_ptr<Tweenable>& target, TransitionParams p) = 0;
    virtual TransitionHandle from(const std::shared_ptr<Tweenable>& target, TransitionParams p) = 0;
    virtual void cancel(TransitionHandle h) = 0;
    virtual void cancelTag(const std::string& tag) = 0;
    virtual void cancelTarget(const Tweenable* target) = 0;
    // Ends the target's transitions silently (no onComplete, no onCancel), as removal of the
    // target does.
    virtual void dropTarget(const Tweenable* target) = 0;
    virtual void cancelAll() = 0;
    virtual void pause(TransitionHandle h) = 0;
    virtual void pauseTag(const std::string& tag) = 0;
    virtual void pauseTarget(const Tweenable* target) = 0;
    virtual void resume(TransitionHandle h) = 0;
    virtual void resumeTag(const std::string& tag) = 0;
    virtual void resumeTarget(const Tweenable* target) = 0;
    // Not yet completed or cancelled (a paused transition is still running).
    virtual bool isRunning(TransitionHandle h) const = 0;
    virtual std::size_t activeCount() const = 0;

    // Easing curves by name: linear, inSine/outSine/inOutSine/outInSine ... (Quad, Cubic, Quart,
    // Quint, Expo, Circ, Back, Elastic, Bounce), continuousLoop; and names registered at run time.
    static void registerEasing(const std::string& name, Easing e);
    static const Easing* easing(const std::string& name);  // null when unknown
};

}  // namespace platform
