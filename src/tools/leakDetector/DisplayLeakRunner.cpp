/*
 * Compares the registry of live objects with a serial noted at the start of a run. stop() sorts
 * the newer objects into those still in use, which go into the table, and those already removed,
 * which are watched through weak pointers. A timer then looks at the watched ones after the grace
 * time, and whichever has not expired is a leak. start(), clear() and the destructor cancel a
 * pending timer, since its callback uses this.
 */
#include "tools/leakDetector/DisplayLeakRunner.h"

#include <algorithm>

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "platform/runtime/Runtime.h"

namespace tools::leakDetector {

std::uint64_t highestLiveSerial() {
    std::uint64_t highest = 0;
    for (const auto& object : platform::DisplayObject::liveObjects()) highest = std::max(highest, object->serial());
    return highest;
}

std::string DisplayLeakRunner::identityOf(const platform::DisplayObject& object) {
    return std::string(object.typeName()) + "#" + std::to_string(object.serial());
}

DisplayLeakRunner::~DisplayLeakRunner() {
    cancelCheck();
}

void DisplayLeakRunner::cancelCheck() {
    if (!timerTag_.empty() && platform::Runtime::exists()) core::timer().cancel(timerTag_);
}

void DisplayLeakRunner::start() {
    clear();
    baseline_ = highestLiveSerial();
    table_ = DisplayAllocationTable{};
    running_ = true;
}

std::optional<DisplayAllocationTable> DisplayLeakRunner::stop() {
    // Repeated calls return the kept table and leave a pending check undisturbed.
    if (!running_) return table_;
    running_ = false;
    DisplayAllocationTable table;
    removed_.clear();
    leaks_.clear();
    leakCheckDone_ = false;
    for (const auto& object : platform::DisplayObject::liveObjects()) {
        // With a baseline of 40, the object with serial 40 is older than the run and 41 is the
        // first that counts.
        if (object->serial() <= baseline_) continue;
        Leak entry{object->typeName(), identityOf(*object)};
        // Removed stores a weak pointer, so watching an object does not itself keep it alive.
        if (object->isRemoved()) removed_.push_back({object, entry});
        else table[entry.kind].push_back(entry.identity);
    }
    table_ = std::move(table);

    // The tag is reused by later runs, so an earlier check must go before the new one is scheduled
    // under it.
    cancelCheck();
    if (timerTag_.empty()) timerTag_ = core::helper::generateId();
    core::timer().performWithDelay(
        graceMs_,
        [this](const platform::TimerEvent&) {
            for (const auto& r : removed_)
                if (!r.object.expired()) leaks_.push_back(r.leak);
            removed_.clear();
            leakCheckDone_ = true;
            if (onLeakCheck) onLeakCheck(leaks_);
        },
        timerTag_);
    return table_;
}

void DisplayLeakRunner::clear() {
    cancelCheck();
    running_ = false;
    table_.reset();
    removed_.clear();
    leaks_.clear();
    leakCheckDone_ = false;
}

}  // namespace tools::leakDetector
