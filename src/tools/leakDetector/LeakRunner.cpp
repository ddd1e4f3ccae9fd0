/*
 * Counts objects made and released during a run, in one of two ways. A concise run compares
 * serials with a baseline and follows survivors of earlier runs through weak pointers, working out
 * the table only in stop(). A verbose run installs life hooks that record a call stack for each
 * object made, and stop() turns the stacks still left into records.
 */
#include "tools/leakDetector/LeakRunner.h"

#include "tools/leakDetector/DisplayLeakRunner.h"

#include "platform/runtime/Runtime.h"

namespace tools::leakDetector {

LeakRunner& LeakRunner::instance() {
    static LeakRunner runner;
    return runner;
}

std::string LeakRunner::uniqueId(std::uint64_t serial) {
    std::string id(14, 'a');
    // Writes the serial in base 26 from the right, with "a" as zero: 27 gives twelve "a" and then
    // "bb". Fourteen letters are enough for any 64-bit serial.
    for (int i = 13; i >= 0 && serial > 0; --i, serial /= 26) id[static_cast<std::size_t>(i)] = static_cast<char>('a' + serial % 26);
    return id;
}

void LeakRunner::start(bool isVerbose) {
    if (running_ && verbose_) platform::DisplayObject::setLifeHooks({}, {});
    table_.clear();
    verboseTable_ = {};
    madeStacks_.clear();
    verbose_ = isVerbose;
    if (verbose_) {
        platform::DisplayObject::setLifeHooks(
            [this](std::uint64_t serial) { madeStacks_[serial] = platform::Runtime::stackTrace(2); },
            [this](std::uint64_t serial) {
                // Nothing to erase means the object was made before the hooks were set, so its
                // release is noted separately.
                if (madeStacks_.erase(serial) == 0)
                    verboseTable_._notFound.push_back({uniqueId(serial), platform::Runtime::stackTrace(2)});
            });
        running_ = true;
        return;
    }
    baseline_ = highestLiveSerial();
    // Objects released between runs are dropped here, so they do not count as -1 in this run.
    std::erase_if(earlier_, [](const Counted& c) { return c.object.expired(); });
    earlierAtStart_ = earlier_;
    running_ = true;
}

void LeakRunner::stop() {
    if (!running_) return;
    running_ = false;
    if (verbose_) {
        platform::DisplayObject::setLifeHooks({}, {});
        for (const auto& object : platform::DisplayObject::liveObjects()) {
            auto it = madeStacks_.find(object->serial());
            if (it == madeStacks_.end()) continue;
            verboseTable_.records[uniqueId(object->serial())] = {object->typeName(), it->second, object};
        }
        madeStacks_.clear();
        return;
    }
    for (const auto& c : earlierAtStart_)
        if (c.object.expired()) --table_[c.kind];
    earlierAtStart_.clear();
    for (const auto& object : platform::DisplayObject::liveObjects()) {
        if (object->serial() <= baseline_) continue;
        ++table_[object->typeName()];
        earlier_.push_back({object, object->typeName()});
    }
    // One object made and an older one of the same kind released cancel out to 0, and such kinds
    // are left out.
    std::erase_if(table_, [](const auto& entry) { return entry.second == 0; });
}

}  // namespace tools::leakDetector
