#pragma once
// The runtime's timer store: a heap keyed by (deadline, start sequence) with lazy removal, and a
// queue of zero-delay firings for the next pass. Internal to the runtime.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/Timers.h"

namespace platform {

class Runtime;

class TimerQueue final : public Timers {
public:
    explicit TimerQueue(Runtime& runtime) : runtime_(runtime) {}

    TimerHandle performWithDelay(double delayMs, Fn fn, int iterations = 1, const std::string& tag = {}) override;
    bool cancel(TimerHandle h) override;
    bool pause(TimerHandle h) override;
    bool resume(TimerHandle h) override;
    void cancelTag(const std::string& tag) override;
    void pauseTag(const std::string& tag) override;
    void resumeTag(const std::string& tag) override;
    void cancelAll() override;
    bool isPending(TimerHandle h) const override;
    std::size_t pendingCount() const override { return pending_; }

    // Fires the zero-delay timers queued before this pass, then every timer due at `now`,
    // in order of deadline and start.
    void fireDue(double now);
    // The earliest deadline in the heap (zero-delay firings excluded), or +infinity.
    double nextDeadline();
    bool hasQueued() const { return !queued_.empty(); }
    // Drops every timer without firing it; returns false when there was none.
    bool clear();

private:
    enum class State : std::uint8_t { Free, Scheduled, Paused };
    struct Slot {
        Fn fn;
        std::string tag;
        double delay = 0;
        double deadline = 0;
        double remaining = 0;  // while paused
        std::uint64_t seq = 0;
        int iterations = 1;    // <= 0: forever
        int count = 0;
        std::uint32_t gen = 1;     // bumped on free: stale handles no longer match
        std::uint32_t armGen = 0;  // bumped on every (re)arm: stale heap entries no longer match
        State state = State::Free;
        bool firing = false;
        bool finished = false;     // cancelled, or its last firing has begun
    };
    struct Entry {
        double deadline;
        std::uint64_t seq;
        std::uint32_t slot;
        std::uint32_t armGen;
    };
    static bool earlier(const Entry& a, const Entry& b) {
        return a.deadline < b.deadline || (a.deadline == b.deadline && a.seq < b.seq);
    }
    void heapPush(const Entry& e);
    void dropStaleEntries();
    Entry heapPop();

    Slot* find(TimerHandle h);
    const Slot* find(TimerHandle h) const;
    void arm(std::uint32_t index, double deadline, bool nextPass);
    bool live(const Entry& e) const;
    void fire(std::uint32_t index, double now);
    void release(std::uint32_t index);
    bool cancelSlot(std::uint32_t index);
    bool pauseSlot(std::uint32_t index);
    bool resumeSlot(std::uint32_t index);

    Runtime& runtime_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Entry> heap_;
    std::vector<Entry> queued_;   // zero-delay firings for the next pass
    std::uint64_t nextSeq_ = 1;
    std::size_t pending_ = 0;
};

}  // namespace platform
