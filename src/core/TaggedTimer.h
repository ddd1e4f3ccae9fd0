#pragma once
// The platform timer with groups: every timer belongs to a tag's group ("default" when untagged),
// and groups can be cancelled, paused or resumed as a whole. cancelAll() (the restart) cancels every
// timer of every group. The one instance is core::timer(); it works on the current runtime and
// starts over with an empty "default" group when a new runtime is made.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

namespace core {

class TaggedTimer {
public:
    using TimerId = platform::TimerHandle;
    using Listener = platform::Timers::Fn;
    static constexpr const char* DEFAULT_TAG = "default";

    // Fires once after `delay` ms, in the "default" group.
    TimerId performWithDelay(double delay, Listener listener);
    // Fires once, in the group of `tag`.
    TimerId performWithDelay(double delay, Listener listener, const std::string& tag);
    TimerId performWithDelay(double delay, Listener listener, const char* tag);
    // Fires `iterations` times (0 or -1: until cancelled), in the group of `tag`.
    TimerId performWithDelay(double delay, Listener listener, int iterations,
                             const std::string& tag = DEFAULT_TAG);

    // A timer: cancels it and drops its id from the "default" group. A tag: cancels every timer of
    // the group and forgets the group.
    void cancel(TimerId id);
    void cancel(const std::string& tag);
    void cancel(const char* tag) { cancel(std::string(tag)); }
    void pause(TimerId id);
    void pause(const std::string& tag);
    void pause(const char* tag) { pause(std::string(tag)); }
    void resume(TimerId id);
    void resume(const std::string& tag);
    void resume(const char* tag) { resume(std::string(tag)); }
    void cancelAll();

    // Pass-through of the platform timer.
    bool isPending(TimerId id);
    platform::Timers& platformTimers();

    bool hasGroup(const std::string& tag) {
        bind();
        return groups_.count(tag) != 0;
    }

private:
    void bind();
    void addToGroup(const std::string& tag, TimerId id);

    std::map<std::string, std::vector<TimerId>> groups_{{DEFAULT_TAG, {}}};
    std::map<std::string, std::size_t> pruneAt_;
    platform::Runtime* runtime_ = nullptr;
};

// The tagged timer of the client (the global `timer`).
TaggedTimer& timer();

}  // namespace core
