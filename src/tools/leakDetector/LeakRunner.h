#pragma once
// Counts, per kind of display object, how many objects made during a run were not released by its
// end. Objects are counted under their kind (a class that names no kind of its own counts under
// its base's). Objects made while no run is going on are never counted.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace tools::leakDetector {

// Kind to the number made minus the number released during the run; only non-zero entries.
using ClassLeakTable = std::map<std::string, long>;

class LeakRunner {
public:
    static LeakRunner& instance();

    // Starts a new run with an empty table.
    void start();
    // Ends the run; the table stays readable.
    void stop();
    bool isRunning() const { return running_; }
    const ClassLeakTable& getLeaks() const { return table_; }

private:
    struct Counted {
        std::weak_ptr<platform::DisplayObject> object;
        std::string kind;
    };
    bool running_ = false;
    std::uint64_t baseline_ = 0;
    ClassLeakTable table_;
    // Objects made during earlier runs and alive at their end: a release during a later run counts -1.
    std::vector<Counted> earlier_;
    std::vector<Counted> earlierAtStart_;
};

}  // namespace tools::leakDetector
