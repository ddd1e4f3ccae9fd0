/*
 * Maps names to easing curves for the transitions. Each curve takes the elapsed time t, the
 * duration d, the start value b and the total change c, and returns the value at t, so b + c is
 * the usual end. The registry is built on first use from the curves above it; findEasing() and
 * Transitions::easing() read it and registerEasing() adds to it or overwrites. It has no lock, so
 * its users must share one thread.
 */
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <unordered_map>

#include "platform/runtime/TransitionEngine.h"

namespace platform {

namespace {

using std::numbers::pi;
using Fn = double (*)(double, double, double, double);

// Here as in the other curves, d must not be zero: the time is turned into a fraction by dividing
// by it.
double linear(double t, double d, double b, double c) { return c * t / d + b; }

double inSine(double t, double d, double b, double c) { return -c * std::cos(t / d * (pi / 2)) + c + b; }
double outSine(double t, double d, double b, double c) { return c * std::sin(t / d * (pi / 2)) + b; }
double inOutSine(double t, double d, double b, double c) { return -c / 2 * (std::cos(pi * t / d) - 1) + b; }

double inQuad(double t, double d, double b, double c) { t /= d; return c * t * t + b; }
double outQuad(double t, double d, double b, double c) { t /= d; return -c * t * (t - 2) + b; }
double inOutQuad(double t, double d, double b, double c) {
    // Time now runs from 0 to 2, one unit for each half. Both halves meet at c / 2 + b: at t = 1
    // the second formula has t = 0 and gives -c / 2 * (0 - 1) + b.
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}

double inCubic(double t, double d, double b, double c) { t /= d; return c * t * t * t + b; }
double outCubic(double t, double d, double b, double c) { t = t / d - 1; return c * (t * t * t + 1) + b; }
double inOutCubic(double t, double d, double b, double c) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    // Shifts the second half to -1..0, so that the cube rises to 0 at the end. With b = 0 and c =
    // 100, three quarters through, t goes from 1.5 to -0.5 and the value is 50 * (-0.125 + 2) =
    // 93.75.
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}

double inQuart(double t, double d, double b, double c) { t /= d; return c * t * t * t * t + b; }
double outQuart(double t, double d, double b, double c) { t = t / d - 1; return -c * (t * t * t * t - 1) + b; }
double inOutQuart(double t, double d, double b, double c) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    // The even power stays positive for negative t, hence the leading minus, where the cubic and
    // quintic curves have a plus.
    return -c / 2 * (t * t * t * t - 2) + b;
}

double inQuint(double t, double d, double b, double c) { t /= d; return c * t * t * t * t * t + b; }
double outQuint(double t, double d, double b, double c) { t = t / d - 1; return c * (t * t * t * t * t + 1) + b; }
double inOutQuint(double t, double d, double b, double c) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}

// At t = 0 the power is 2^-10, not 0, so the start is returned outright; otherwise the curve would
// begin at b + c / 1024. outExpo needs the same at its end.
double inExpo(double t, double d, double b, double c) { return t <= 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b; }
double outExpo(double t, double d, double b, double c) { return t >= d ? b + c : c * (1 - std::pow(2, -10 * t / d)) + b; }
double inOutExpo(double t, double d, double b, double c) {
    if (t <= 0) return b;
    if (t >= d) return b + c;
    t /= d / 2;
    if (t < 1) return c / 2 * std::pow(2, 10 * (t - 1)) + b;
    return c / 2 * (2 - std::pow(2, -10 * (t - 1))) + b;
}

// t must stay within 0..d: past the end 1 - t * t is negative and the square root gives NaN.
double inCirc(double t, double d, double b, double c) { t /= d; return -c * (std::sqrt(1 - t * t) - 1) + b; }
double outCirc(double t, double d, double b, double c) { t = t / d - 1; return c * std::sqrt(1 - t * t) + b; }
double inOutCirc(double t, double d, double b, double c) {
    t /= d / 2;
    if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
    t -= 2;
    return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}

constexpr double BACK = 1.70158;
// Goes below b before rising: halfway, 0.25 * (2.70158 * 0.5 - 1.70158) is about -0.088, so a
// change of 100 stands near b - 8.8.
double inBack(double t, double d, double b, double c) { t /= d; return c * t * t * ((BACK + 1) * t - BACK) + b; }
double outBack(double t, double d, double b, double c) { t = t / d - 1; return c * (t * t * ((BACK + 1) * t + BACK) + 1) + b; }
double inOutBack(double t, double d, double b, double c) {
    const double s = BACK * 1.525;
    t /= d / 2;
    if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

double inElastic(double t, double d, double b, double c) {
    if (t <= 0) return b;
    t /= d;
    if (t >= 1) return b + c;
    // The shift by a quarter of the period makes the sine -1 when t reaches 0 after the
    // subtraction below, so the curve runs into b + c without a jump.
    const double p = d * 0.3, s = p / 4;
    t -= 1;
    return -(c * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * pi) / p)) + b;
}
double outElastic(double t, double d, double b, double c) {
    if (t <= 0) return b;
    t /= d;
    if (t >= 1) return b + c;
    const double p = d * 0.3, s = p / 4;
    return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * pi) / p) + c + b;
}
double inOutElastic(double t, double d, double b, double c) {
    if (t <= 0) return b;
    t /= d / 2;
    if (t >= 2) return b + c;
    const double p = d * (0.3 * 1.5), s = p / 4;
    t -= 1;
    // Both halves give b + c / 2 at t = 0, where the sine is -1 and the power 1.
    if (t < 0) return -0.5 * (c * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * pi) / p)) + b;
    return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * pi) / p) * 0.5 + c + b;
}

double outBounce(double t, double d, double b, double c) {
    t /= d;
    if (t >= 1) return b + c;
    // Four parabolas of the same steepness, each reaching the full change where it meets the next:
    // at 1 / 2.75 the first gives 7.5625 / 2.75^2 = 1. The second dips to 0.75 at 1.5 / 2.75.
    if (t < 1 / 2.75) return c * (7.5625 * t * t) + b;
    if (t < 2 / 2.75) { t -= 1.5 / 2.75; return c * (7.5625 * t * t + 0.75) + b; }
    if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return c * (7.5625 * t * t + 0.9375) + b; }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + 0.984375) + b;
}
// outBounce played backwards in time and subtracted from the whole change.
double inBounce(double t, double d, double b, double c) { return c - outBounce(d - t, d, 0, c) + b; }
double inOutBounce(double t, double d, double b, double c) {
    // The halves are computed from a start of 0, so that the factor 0.5 scales the change and not
    // b.
    if (t < d / 2) return inBounce(t * 2, d, 0, c) * 0.5 + b;
    return outBounce(t * 2 - d, d, 0, c) * 0.5 + c * 0.5 + b;
}

// To the end value at half time and back to the start.
double continuousLoop(double t, double d, double b, double c) {
    const double u = t / d;
    return u < 0.5 ? b + c * (2 * u) : b + c * (2 - 2 * u);
}

// The second curve's first half, then the first curve's second half.
Easing outIn(Fn in, Fn out) {
    return [in, out](double t, double d, double b, double c) {
        // Each half covers half the change in half the time. For "outInQuad" with d = 1000, b = 0
        // and c = 100, t = 250 gives outQuad(500, 1000, 0, 50) = 37.5, and t = 750 gives
        // inQuad(500, 1000, 50, 50) = 62.5.
        if (t < d / 2) return out(t * 2, d, b, c / 2);
        return in(t * 2 - d, d, b + c / 2, c / 2);
    };
}

std::unordered_map<std::string, EasingEntry>& registry() {
    static std::unordered_map<std::string, EasingEntry> table = [] {
        std::unordered_map<std::string, EasingEntry> t;
        t["linear"] = {linear};
        // The one built-in entry that sets the second field; its curve ends at b instead of b + c.
        t["continuousLoop"] = {continuousLoop, true};
        struct Family { const char* name; Fn in, out, inOut; };
        const Family families[] = {
            {"Sine", inSine, outSine, inOutSine},         {"Quad", inQuad, outQuad, inOutQuad},
            {"Cubic", inCubic, outCubic, inOutCubic},     {"Quart", inQuart, outQuart, inOutQuart},
            {"Quint", inQuint, outQuint, inOutQuint},     {"Expo", inExpo, outExpo, inOutExpo},
            {"Circ", inCirc, outCirc, inOutCirc},         {"Back", inBack, outBack, inOutBack},
            {"Elastic", inElastic, outElastic, inOutElastic}, {"Bounce", inBounce, outBounce, inOutBounce},
        };
        // Four names for each of the ten families, such as "inSine", "outSine", "inOutSine" and
        // "outInSine"; with the two above, 42 entries.
        for (const Family& f : families) {
            const std::string n = f.name;
            t["in" + n] = {f.in};
            t["out" + n] = {f.out};
            t["inOut" + n] = {f.inOut};
            t["outIn" + n] = {outIn(f.in, f.out)};
        }
        return t;
    }();
    return table;
}

}  // namespace

// Null for an unknown name; case matters. The pointer stays good as the table grows, since entries
// are not erased and rehashing does not move them.
const EasingEntry* findEasing(const std::string& name) {
    auto& table = registry();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

void Transitions::registerEasing(const std::string& name, Easing e) {
    if (name.empty() || !e) throw std::invalid_argument("registerEasing: a name and a function are required");
    // An existing name, built-in ones included, is overwritten in place, so a pointer obtained
    // earlier from findEasing() sees the new function.
    registry()[name] = EasingEntry{std::move(e), false};
}

const Easing* Transitions::easing(const std::string& name) {
    const EasingEntry* entry = findEasing(name);
    return entry ? &entry->fn : nullptr;
}

}  // namespace platform
