#pragma once
// Drives a display leak runner from the keyboard: "a" starts, "d" stops and prints the objects left
// per kind (and, after the grace time, the removed objects still referenced), "t" and "z" make a
// rectangle or a text test object, "r" removes the last test object. Output goes through the debug
// output, so only outside "live". Reacts only to key releases.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "tools/leakDetector/DisplayLeakRunner.h"

namespace tools::leakDetector {

class DisplayLeakReporter {
public:
    explicit DisplayLeakReporter(double graceMs = DisplayLeakRunner::DEFAULT_GRACE_MS);
    ~DisplayLeakReporter();
    DisplayLeakReporter(const DisplayLeakReporter&) = delete;
    DisplayLeakReporter& operator=(const DisplayLeakReporter&) = delete;

    // What the key "a" does.
    void start();
    void onKey(const std::string& keyName);

    DisplayLeakRunner& runner() { return runner_; }
    const platform::DisplayObjectPtr& testObject() const { return testObject_; }

private:
    DisplayLeakRunner runner_;
    platform::DisplayObjectPtr testObject_;
    std::uint64_t listener_ = 0;
};

}  // namespace tools::leakDetector
