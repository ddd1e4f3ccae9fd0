#pragma once
// Finds display objects that outlive their use, on the platform's registry of live display objects.
// A run notes what is created between start() and stop(); stop() gives, per kind of display object,
// those that were created during the run and not removed since. An object created during the run
// that was removed but is still referenced `graceMs` after stop() is a leak.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace tools::leakDetector {

// Kind of display object ("Rect", "Text", "Group", ...) to the identity texts of its objects.
using DisplayAllocationTable = std::map<std::string, std::vector<std::string>>;

struct Leak {
    std::string kind;
    std::string identity;
};

class DisplayLeakRunner {
public:
    static constexpr double DEFAULT_GRACE_MS = 1000;

    explicit DisplayLeakRunner(double graceMs = DEFAULT_GRACE_MS) : graceMs_(graceMs) {}
    ~DisplayLeakRunner();

    void start();
    // Ends the run and gives the table, kept until the next start or clear; none without a run.
    std::optional<DisplayAllocationTable> stop();
    void clear();
    bool isRunning() const { return running_; }
    const std::optional<DisplayAllocationTable>& table() const { return table_; }

    // The leaks found once the grace time after the last stop() has passed.
    const std::vector<Leak>& leaks() const { return leaks_; }
    bool leakCheckDone() const { return leakCheckDone_; }
    // Called with the leaks when a check has run.
    std::function<void(const std::vector<Leak>&)> onLeakCheck;

    // Any text that tells live objects apart: the kind and the object's serial number.
    static std::string identityOf(const platform::DisplayObject& object);

private:
    void cancelCheck();

    double graceMs_;
    bool running_ = false;
    std::uint64_t baseline_ = 0;  // serials above it were created during the run
    std::optional<DisplayAllocationTable> table_;
    struct Removed {
        std::weak_ptr<platform::DisplayObject> object;
        Leak leak;
    };
    std::vector<Removed> removed_;
    std::vector<Leak> leaks_;
    bool leakCheckDone_ = false;
    std::string timerTag_;
};

// The highest serial of the display objects alive now (0 when none).
std::uint64_t highestLiveSerial();

}  // namespace tools::leakDetector
