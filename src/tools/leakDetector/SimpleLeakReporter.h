#pragma once
// Drives the leak runner from the keyboard: "a" starts a run, "d" stops it and prints the report
// on standard output, in every environment. Reacts only to key releases.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/leakDetector/LeakRunner.h"

namespace tools::leakDetector {

class SimpleLeakReporter {
public:
    using Output = std::function<void(const std::string& line)>;

    // Listens to the current runtime's key events; lines go to `output` (standard output by default).
    explicit SimpleLeakReporter(Output output = {});
    ~SimpleLeakReporter();
    SimpleLeakReporter(const SimpleLeakReporter&) = delete;
    SimpleLeakReporter& operator=(const SimpleLeakReporter&) = delete;

    void onKey(const std::string& keyName);
    // The report lines of a leak table.
    static std::vector<std::string> report(const ClassLeakTable& table);

private:
    Output output_;
    bool running_ = false;
    std::uint64_t listener_ = 0;
};

}  // namespace tools::leakDetector
