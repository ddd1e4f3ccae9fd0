/*
 * Turns effect options into platform transitions. Each effect that returns a tag checks its
 * object, settles the tag and hands its transitions to the current runtime. shake and moveBezier
 * queue all their moves at once, staggered by delay; zoomInOut, blink and playTransitionList chain
 * each transition from the onComplete of the one before. The chained effects keep their state in a
 * shared block held by the pending callbacks, which refer to the object weakly so as not to keep
 * it alive.
 */
#include "core/helper/Animator.h"

#include <algorithm>
#include <cmath>

#include "core/ProgrammingError.h"
#include "core/helper.h"
#include "core/helper/transformHelper.h"
#include "platform/runtime/Runtime.h"

namespace core::helper {
namespace {

platform::Transitions& transitions() { return platform::Runtime::current().transitions(); }

void require(const Animator::Object& object, const char* what) {
    if (!object) throw ProgrammingError(std::string("animator.") + what + ": no display object");
}

std::string tagOr(const std::string& tag) { return tag.empty() ? generateId() : tag; }

platform::TransitionParams params(Animator::Properties properties, double time, double delay,
                                  const std::string& easing, const std::string& tag) {
    platform::TransitionParams p;
    p.properties = std::move(properties);
    p.time = time;
    p.delay = delay;
    if (!easing.empty()) p.transition = easing;
    p.tag = tag;
    return p;
}

// Step 5 of the repeating effects: run again, or end with onComplete.
template <class Run>
void repeatOrEnd(const std::shared_ptr<Run>& run, void (*again)(const std::shared_ptr<Run>&)) {
    auto& op = run->options;
    // count is the number of the run just finished, 1 by default at the start: with maxCount 3,
    // the first two runs raise it to 2 and 3, and the third calls onComplete. With maxCount 0 the
    // effect repeats and onComplete is not called.
    if (op.maxCount > 0) {
        if (op.count < op.maxCount) {
            ++op.count;
            again(run);
        } else if (op.onComplete) {
            op.onComplete();
        }
    } else {
        again(run);
    }
}

struct ZoomRun {
    std::weak_ptr<platform::DisplayObject> object;
    Animator::ZoomInOutOptions options;
    std::string tag;
    double x, y, w, h;
    // Shifts the left edge so that the box stays centred while scaling: with w 100, scale 0.4
    // gives x + 30 and scale 1.4 gives x - 20.
    double posX(double s) const { return x + (w - w * s) / 2; }
    double posY(double s) const { return y + (h - h * s) / 2; }
};

void zoomOnce(const std::shared_ptr<ZoomRun>& run) {
    auto obj = run->object.lock();
    // A vanished or removed object ends the chain here, without onComplete.
    if (!obj || obj->isRemoved()) return;
    const auto& op = run->options;
    // Set directly, so the object jumps to scaleMin at once, even while op.delay holds back the
    // growth.
    obj->xScale = obj->yScale = op.scaleMin;
    obj->x = run->posX(op.scaleMin);
    obj->y = run->posY(op.scaleMin);
    // Growing takes 40% of op.time and settling back 60%: 200 and 300 ms of the default 500.
    // op.delay comes before both parts, so it counts twice per run.
    auto grow = params({{"xScale", op.scaleMax}, {"yScale", op.scaleMax}, {"x", run->posX(op.scaleMax)},
                        {"y", run->posY(op.scaleMax)}},
                       op.time * 0.4, op.delay, op.transition, run->tag);
    grow.onComplete = [run] {
        auto obj = run->object.lock();
        if (!obj) return;
        const auto& op = run->options;
        auto shrink = params({{"xScale", 1}, {"yScale", 1}, {"x", run->x}, {"y", run->y}}, op.time * 0.6, op.delay,
                             op.transition, run->tag);
        shrink.onComplete = [run] { repeatOrEnd(run, &zoomOnce); };
        transitions().to(obj, shrink);
    };
    transitions().to(obj, grow);
}

struct BlinkRun {
    std::weak_ptr<platform::DisplayObject> object;
    Animator::BlinkOptions options;
    std::string tag;
};

void blinkOnce(const std::shared_ptr<BlinkRun>& run) {
    auto obj = run->object.lock();
    if (!obj || obj->isRemoved()) return;
    const auto& op = run->options;
    // The delay precedes the fade-out but not the fade-in, on repeats as well: one run lasts
    // op.delay + 2 * op.time.
    auto out = params({{"alpha", 0}}, op.time, op.delay, "", run->tag);
    out.onComplete = [run] {
        auto obj = run->object.lock();
        if (!obj) return;
        auto in = params({{"alpha", 1}}, run->options.time, 0, "", run->tag);
        in.onComplete = [run] { repeatOrEnd(run, &blinkOnce); };
        transitions().to(obj, in);
    };
    transitions().to(obj, out);
}

std::string fade(const Animator::Object& object, Animator::FadeOptions o, double defaultAlpha) {
    const std::string tag = tagOr(o.tag);
    Animator::Properties props = o.extra;
    props.insert(props.begin(), {"alpha", o.alpha.value_or(defaultAlpha)});
    auto p = params(std::move(props), o.time, o.delay, o.transition, tag);
    p.onComplete = o.onComplete;
    transitions().to(object, p);
    return tag;
}

}  // namespace

std::string Animator::shake(const Object& object, ShakeOptions o) {
    require(object, "shake");
    const std::string tag = tagOr(o.tag);
    const double x = object->x, y = object->y;
    const double left = x - randomInt(5, 10);
    const double right = x + randomInt(5, 10);
    // With the defaults, 300 / 50 gives 6 ticks, hence seven moves starting at 0, 50 and so on up
    // to 300 ms, left first. A speed of 0 or less skips the division and leaves one move.
    const int ticks = o.speed > 0 ? static_cast<int>(std::floor(o.duration / o.speed)) : 0;
    for (int i = 0; i <= ticks; ++i)
        transitions().to(object, params({{"x", i % 2 == 0 ? left : right}}, o.speed, i * o.speed, "inOutSine", tag));
    auto back = params({{"x", x}, {"y", y}}, 2 * o.speed, o.duration, "inOutSine", tag);
    back.onComplete = o.onComplete;
    transitions().to(object, back);
    return tag;
}

std::string Animator::zoomInOut(const Object& object, ZoomInOutOptions o) {
    require(object, "zoomInOut");
    auto run = std::make_shared<ZoomRun>(
        ZoomRun{object, std::move(o), "", object->x, object->y, object->width(), object->height()});
    // o has been moved into the run, so its tag must be read from there.
    run->tag = tagOr(run->options.tag);
    zoomOnce(run);
    return run->tag;
}

void Animator::playTransitionList(const Object& displayObject, std::vector<TransitionStep> steps) {
    require(displayObject, "playTransitionList");
    playStep(displayObject, std::make_shared<std::vector<TransitionStep>>(std::move(steps)), 0);
}

// Runs one step; its onComplete starts the next, until the list ends or the object is removed. A
// step member left unset adds no property, so this step does not animate that value.
void Animator::playStep(const Object& object, std::shared_ptr<std::vector<TransitionStep>> steps, std::size_t index) {
    if (index >= steps->size() || object->isRemoved()) return;
    const TransitionStep& step = (*steps)[index];
    Properties props;
    if (step.xScale) props.emplace_back("xScale", *step.xScale);
    if (step.yScale) props.emplace_back("yScale", *step.yScale);
    if (step.x) props.emplace_back("x", *step.x);
    if (step.y) props.emplace_back("y", *step.y);
    auto p = params(std::move(props), step.duration, 0, "inOutSine", "");
    std::weak_ptr<platform::DisplayObject> weak = object;
    p.onComplete = [this, weak, steps, index] {
        // The step's callback runs even when the object is gone; if it removes the object itself,
        // the chain ends with this step.
        if (const auto& done = (*steps)[index].onComplete) done();
        if (auto obj = weak.lock()) playStep(obj, steps, index + 1);
    };
    transitions().to(object, p);
}

std::string Animator::moveBezier(const Object& object, MoveBezierOptions o) {
    require(object, "moveBezier");
    const std::string tag = generateId();
    const platform::Point start = transformHelper::localToContent(object);
    // The control point may lie up to 300 beyond either end sideways, but stays between the end
    // heights: from x 100 to 400, cx falls in -200 to 700.
    const double cx = randomInt(static_cast<int>(std::floor(std::min(start.x, o.endX) - 300)),
                                static_cast<int>(std::ceil(std::max(start.x, o.endX) + 300)));
    const double cy = randomInt(static_cast<int>(std::floor(std::min(start.y, o.endY))),
                                static_cast<int>(std::ceil(std::max(start.y, o.endY))));
    // Quadratic Bezier curve: t = 0 gives the start, t = 1 the end point.
    auto point = [&](double t) {
        const double u = 1 - t;
        return platform::Point{u * u * start.x + 2 * u * t * cx + t * t * o.endX,
                               u * u * start.y + 2 * u * t * cy + t * t * o.endY};
    };
    // Ten moves start a ninth of the duration apart: for 300 ms, tick is about 33.3 ms, and the
    // tenth move starts at 300 and ends at about 333. point(0) is the start itself, so k begins at
    // 1.
    const double tick = o.duration / 9;
    for (int k = 1; k <= 10; ++k) {
        const platform::Point p = point(k / 10.0);
        auto move = params({{"x", p.x}, {"y", p.y}}, tick, (k - 1) * tick, "", tag);
        if (k == 10) move.onComplete = o.onComplete;
        transitions().to(object, move);
    }
    return tag;
}

std::string Animator::fadeIn(const Object& object, FadeOptions options) {
    require(object, "fadeIn");
    return fade(object, std::move(options), 1);
}

std::string Animator::fadeOut(const Object& object, FadeOptions options) {
    require(object, "fadeOut");
    return fade(object, std::move(options), 0);
}

std::string Animator::blink(const Object& object, BlinkOptions o) {
    require(object, "blink");
    auto run = std::make_shared<BlinkRun>(BlinkRun{object, std::move(o), ""});
    run->tag = tagOr(run->options.tag);
    blinkOnce(run);
    return run->tag;
}

std::string Animator::wiggle(const Object& object, WiggleOptions o) {
    require(object, "wiggle");
    const std::string tag = tagOr(o.tag);
    auto p = params(std::move(o.properties), o.time, o.delay, o.transition, tag);
    p.onComplete = o.onComplete;
    transitions().to(object, p);
    return tag;
}

platform::Easing Animator::wiggleEasing(int numWiggles, std::function<double(double)> amplitude,
                                        std::function<double(double)> frequency) {
    if (!amplitude || !frequency) throw ProgrammingError("addWiggleEasing: amplitude and frequency are required");
    // The extra quarter turn makes the sine 1 at t = d, so the curve lands on b + c: 3 wiggles
    // give 4.5 pi.
    const double turns = (numWiggles - 1) * mathHelper::TWO_PI + mathHelper::HALF_PI;
    return [turns, amplitude, frequency](double t, double d, double b, double c) {
        if (d <= 0 || t >= d) return b + c;
        const double ad = amplitude(d), fd = frequency(d);
        // Both values are divisors below; when either is 0 the curve goes straight to its end
        // value.
        if (ad == 0 || fd == 0) return b + c;
        return b + c * amplitude(t) / ad * std::sin(turns * frequency(t) / fd);
    };
}

void Animator::addWiggleEasing(const std::string& name, int numWiggles, std::function<double(double)> amplitudeFunction,
                               std::function<double(double)> frequencyFunction) {
    platform::Transitions::registerEasing(name,
                                          wiggleEasing(numWiggles, std::move(amplitudeFunction), std::move(frequencyFunction)));
}

Animator& animator() {
    // Made on first use. The callbacks of playStep capture this instance, so it must outlive the
    // pending transitions.
    static Animator instance;
    return instance;
}

}  // namespace core::helper
