/*
 * Starts and stops the shared LeakRunner on key releases and sends its result to output_ line by
 * line. running_ guards the order: a start during a run is refused with a message, and a stop
 * without one is ignored. report() only builds the lines, so it works on any table without a run.
 */
#include "tools/leakDetector/SimpleLeakReporter.h"

#include <cstdio>

#include "platform/runtime/Runtime.h"

namespace tools::leakDetector {

SimpleLeakReporter::SimpleLeakReporter(Output output)
    : output_(output ? std::move(output) : Output([](const std::string& line) { std::printf("%s\n", line.c_str()); })) {
    // The callback uses this, which is why the destructor removes the listener, provided the
    // runtime still exists.
    listener_ = platform::Runtime::current().events().addEventListener(platform::event::KEY, [this](const platform::Event& e) {
        if (e.data.value("phase", "") == "up") onKey(e.data.value("keyName", ""));
        return false;
    });
}

SimpleLeakReporter::~SimpleLeakReporter() {
    if (platform::Runtime::exists()) platform::Runtime::current().events().removeEventListener(listener_);
}

std::vector<std::string> SimpleLeakReporter::report(const ClassLeakTable& table) {
    std::vector<std::string> lines{"---------------------", "[Leak Detector] Result:"};
    bool any = false;
    for (const auto& [name, amount] : table) {
        if (amount == 0) continue;
        // Amounts can be negative: -1 means one more object of that kind from an earlier run was
        // released than was made.
        lines.push_back("Possible Leak: " + std::to_string(amount) + " instances of " + name);
        any = true;
    }
    if (!any) lines.push_back("[Leak Detector] no leaks");
    lines.push_back("---------------------");
    return lines;
}

void SimpleLeakReporter::onKey(const std::string& keyName) {
    auto& runner = LeakRunner::instance();
    if (keyName == "a") {
        if (running_) {
            output_("[Leak Detector] Already running");
            return;
        }
        output_("[Leak Detector] Starting");
        running_ = true;
        runner.start();
    } else if (keyName == "d") {
        if (!running_) return;
        running_ = false;
        // Must come before getLeaks(), because the concise table is filled only when the run
        // stops.
        runner.stop();
        for (const auto& line : report(runner.getLeaks())) output_(line);
    }
}

}  // namespace tools::leakDetector
