#pragma once
// Outside "live", an effect whose completion has not come 10 s after its expected duration is
// reported on the debug output by name. watch() wraps a completion so that it runs at most once
// and tells the watchdog; drop() on the returned token stops watching an effect removed early.
#include <functional>
#include <string>

namespace game::view::effect {

constexpr double WATCHDOG_GRACE_MS = 10000;

// The callback to hand to the effect in place of `onFinish`.
std::function<void()> watch(const std::string& name, double expectedMs, std::function<void()> onFinish);

}  // namespace game::view::effect
