#include "tools/leakDetector/LeakRunner.h"

#include "tools/leakDetector/DisplayLeakRunner.h"

namespace tools::leakDetector {

LeakRunner& LeakRunner::instance() {
    static LeakRunner runner;
    return runner;
}

void LeakRunner::start() {
    table_.clear();
    baseline_ = highestLiveSerial();
    std::erase_if(earlier_, [](const Counted& c) { return c.object.expired(); });
    earlierAtStart_ = earlier_;
    running_ = true;
}

void LeakRunner::stop() {
    if (!running_) return;
    running_ = false;
    for (const auto& c : earlierAtStart_)
        if (c.object.expired()) --table_[c.kind];
    earlierAtStart_.clear();
    for (const auto& object : platform::DisplayObject::liveObjects()) {
        if (object->serial() <= baseline_) continue;
        ++table_[object->typeName()];
        earlier_.push_back({object, object->typeName()});
    }
    std::erase_if(table_, [](const auto& entry) { return entry.second == 0; });
}

}  // namespace tools::leakDetector
