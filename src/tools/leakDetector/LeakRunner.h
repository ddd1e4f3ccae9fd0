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

// The verbose form: every object made during the run and not released by its end, under its
// unique id, and the objects released during the run that had no record (made before it).
struct VerboseLeakRecord {
    std::string name;        // its kind
    std::string stacktrace;  // the call stack when it was made
    std::weak_ptr<platform::DisplayObject> object;
};
struct NotFoundRecord {
    std::string id;
    std::string stacktrace;  // the call stack when it was released
};
struct VerboseLeakTable {
    std::map<std::string, VerboseLeakRecord> records;
    std::vector<NotFoundRecord> _notFound;
};

class LeakRunner {
public:
    static LeakRunner& instance();

    // Starts a new run with an empty table, in the verbose form when isVerbose is set.
    void start(bool isVerbose = false);
    // Ends the run; the table stays readable.
    void stop();
    bool isRunning() const { return running_; }
    bool isVerbose() const { return verbose_; }
    // The concise table of the current or last run (empty after a verbose run).
    const ClassLeakTable& getLeaks() const { return table_; }
    // The verbose table of the last verbose run (empty after a concise run).
    const VerboseLeakTable& getVerboseLeaks() const { return verboseTable_; }
    // The unique id of the object of that serial: 14 letters from "a" to "z".
    static std::string uniqueId(std::uint64_t serial);

private:
    struct Counted {
        std::weak_ptr<platform::DisplayObject> object;
        std::string kind;
    };
    bool running_ = false;
    bool verbose_ = false;
    std::uint64_t baseline_ = 0;
    ClassLeakTable table_;
    VerboseLeakTable verboseTable_;
    // Verbose run: the stack texts of the objects made and not yet released, by serial.
    std::map<std::uint64_t, std::string> madeStacks_;
    // Objects made during earlier runs and alive at their end: a release during a later run counts -1.
    std::vector<Counted> earlier_;
    std::vector<Counted> earlierAtStart_;
};

}  // namespace tools::leakDetector
