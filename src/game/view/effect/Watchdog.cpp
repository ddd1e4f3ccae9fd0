/*
 * Wraps a completion callback and, outside live, sets one timer that can report it as overdue. The
 * wrapper owns a shared flag that the timer holds only weakly, so the timer can tell a finished
 * effect, a dropped callback and a late effect apart.
 */
#include "game/view/effect/Watchdog.h"

#include <memory>

#include "core/helper/debugHelper.h"
#include "platform/runtime/Runtime.h"

namespace game::view::effect {

std::function<void()> watch(const std::string& name, double expectedMs, std::function<void()> onFinish) {
    auto done = std::make_shared<bool>(false);
    // A negative duration turns the report off; with 1200 the timer fires after 11200 ms.
    if (!core::helper::debugHelper::isLive() && platform::Runtime::exists() && expectedMs >= 0) {
        std::weak_ptr<bool> weak = done;
        platform::runtime().timers().performWithDelay(expectedMs + WATCHDOG_GRACE_MS, [weak, name, expectedMs](const platform::TimerEvent&) {
            // The effect dropped its callback (removed): nothing to report.
            auto d = weak.lock();
            if (d && !*d)
                core::helper::debugHelper::print("Effect " + name + " has not completed " +
                                                 std::to_string(static_cast<int>(WATCHDOG_GRACE_MS / 1000)) +
                                                 " s after its expected " + std::to_string(static_cast<int>(expectedMs)) + " ms");
        });
    }
    return [done, f = std::move(onFinish)]() mutable {
        // Copies of the wrapper share this flag, which is set before the call, so a nested call
        // returns here.
        if (*done) return;
        *done = true;
        if (f) {
            auto g = std::move(f);
            f = nullptr;
            g();
        }
    };
}

}  // namespace game::view::effect
