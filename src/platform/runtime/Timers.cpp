/*
 * Keeps timers in reusable slots and orders their firings through small entries that point at a
 * slot. Starting or resuming a timer arms its slot, which sends an entry to the heap, or to the
 * queue when it is already due; fireDue consumes both and runs the callbacks. Cancelling and
 * pausing do not search for an entry: they bump the slot's arm counter, and entries with an old
 * counter are skipped when met. A separate generation, carried in the handle, makes handles to a
 * freed slot fail.
 */
#include "platform/runtime/TimerQueue.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/runtime/Runtime.h"

namespace platform {

namespace {
constexpr std::uint64_t INDEX_MASK = 0xffffffffULL;

// Index plus one fills the low half, so no handle equals the empty id 0: slot 0 in generation 1
// gives 0x100000001.
TimerHandle makeHandle(std::uint32_t index, std::uint32_t gen) {
    return TimerHandle{(static_cast<std::uint64_t>(gen) << 32) | (static_cast<std::uint64_t>(index) + 1)};
}
}  // namespace

TimerQueue::Slot* TimerQueue::find(TimerHandle h) {
    return const_cast<Slot*>(static_cast<const TimerQueue*>(this)->find(h));
}

const TimerQueue::Slot* TimerQueue::find(TimerHandle h) const {
    const std::uint64_t low = h.id & INDEX_MASK;
    if (low == 0 || low > slots_.size()) return nullptr;
    const Slot& s = slots_[low - 1];
    if (s.state == State::Free || s.gen != static_cast<std::uint32_t>(h.id >> 32)) return nullptr;
    return &s;
}

TimerHandle TimerQueue::performWithDelay(double delayMs, Fn fn, int iterations, const std::string& tag) {
    if (!fn) throw std::invalid_argument("performWithDelay needs a function");
    if (!(delayMs > 0)) delayMs = 0;  // negative and NaN delays fire on the next pass
    std::uint32_t index;
    // A reused slot keeps its gen and armGen, so handles and entries of its earlier timer still
    // fail to match.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.fn = std::move(fn);
    s.tag = tag;
    s.delay = delayMs;
    s.remaining = 0;
    s.seq = nextSeq_++;
    s.iterations = iterations;
    s.count = 0;
    s.firing = false;
    s.finished = false;
    ++pending_;
    const double now = runtime_.nowMs();
    const double deadline = now + delayMs;
    // Comparing the sum also catches a positive delay too small to change now, which is queued
    // like a zero one.
    arm(index, deadline, deadline <= now);
    return makeHandle(index, s.gen);
}

void TimerQueue::arm(std::uint32_t index, double deadline, bool nextPass) {
    Slot& s = slots_[index];
    s.deadline = deadline;
    s.state = State::Scheduled;
    ++s.armGen;
    // The entry carries the seq given at the start, so a resumed or repeating timer keeps its
    // place among equal deadlines.
    const Entry e{deadline, s.seq, index, s.armGen};
    if (nextPass) {
        queued_.push_back(e);
    } else {
        heapPush(e);
    }
}

// A 4-ary min-heap: half the depth of a binary one, and the children of a node share cache lines.
void TimerQueue::heapPush(const Entry& e) {
    // A hole moves up while later parents are copied down into it, and e is written once at the
    // end. Nodes 5 to 8 have node 1 as their parent.
    std::size_t i = heap_.size();
    heap_.push_back(e);
    while (i > 0) {
        const std::size_t parent = (i - 1) / 4;
        if (!earlier(e, heap_[parent])) break;
        heap_[i] = heap_[parent];
        i = parent;
    }
    heap_[i] = e;
}

TimerQueue::Entry TimerQueue::heapPop() {
    const Entry top = heap_.front();
    const Entry last = heap_.back();
    heap_.pop_back();
    const std::size_t n = heap_.size();
    if (n == 0) return top;
    // The former last entry refills the root: the earliest child moves up into the hole until no
    // child is earlier than that entry.
    std::size_t i = 0;
    for (;;) {
        const std::size_t first = 4 * i + 1;
        if (first >= n) break;
        std::size_t best = first;
        const std::size_t end = std::min(first + 4, n);
        for (std::size_t c = first + 1; c < end; ++c)
            if (earlier(heap_[c], heap_[best])) best = c;
        if (!earlier(heap_[best], last)) break;
        heap_[i] = heap_[best];
        i = best;
    }
    heap_[i] = last;
    return top;
}

bool TimerQueue::live(const Entry& e) const {
    const Slot& s = slots_[e.slot];
    return s.state == State::Scheduled && !s.finished && s.armGen == e.armGen;
}

void TimerQueue::release(std::uint32_t index) {
    Slot& s = slots_[index];
    s.fn = nullptr;
    s.tag.clear();
    s.state = State::Free;
    s.firing = false;
    s.finished = false;
    ++s.gen;
    if (s.gen == 0) s.gen = 1;
    ++s.armGen;
    free_.push_back(index);
}

void TimerQueue::fire(std::uint32_t index, double now) {
    Slot& s = slots_[index];
    ++s.count;
    const TimerEvent ev{makeHandle(index, s.gen), s.count, now};
    // A last firing leaves pending_ before its callback runs, so the callback already sees its own
    // timer as not pending.
    if (s.iterations > 0 && s.count >= s.iterations) {
        s.finished = true;
        --pending_;
    } else {
        // Re-armed before the callback, so that it can pause or cancel its own next firing.
        const double next = s.deadline + s.delay;
        // Counting from the old deadline instead of now avoids drift: with a delay of 10 and a
        // deadline of 100, a pass at 135 fires for 100, 110, 120 and 130. A delay of 0 goes to the
        // queue, since in the heap it would fire again in the same pass without end.
        arm(index, next, next <= s.deadline);
    }
    s.firing = true;
    Fn fn = std::move(s.fn);  // slots_ may grow while the callback runs
    runtime_.guarded([&] { fn(ev); }, "timer");
    // The slot is looked up again because s may dangle by now. Its finished flag covers both a
    // last firing and a cancel made inside the callback.
    Slot& after = slots_[index];
    after.firing = false;
    if (after.finished)
        release(index);
    else
        after.fn = std::move(fn);
}

void TimerQueue::fireDue(double now) {
    if (!queued_.empty()) {
        std::vector<Entry> batch;
        batch.swap(queued_);  // zero-delay timers armed during this pass wait for the next one
        // Each entry is checked just before it fires, since an earlier callback of the batch can
        // cancel or pause a later timer.
        for (const Entry& e : batch)
            if (live(e)) fire(e.slot, now);
    }
    while (!heap_.empty() && heap_.front().deadline <= now) {
        const Entry e = heapPop();
        if (live(e)) fire(e.slot, now);
    }
}

// Stale entries are popped first, or a cancelled timer could supply a deadline at which nothing
// fires.
double TimerQueue::nextDeadline() {
    while (!heap_.empty() && !live(heap_.front())) heapPop();
    return heap_.empty() ? std::numeric_limits<double>::infinity() : heap_.front().deadline;
}

// Cancelled and paused timers leave their entries behind until they reach the top; when those
// outnumber the live ones, the heap is rebuilt so that long delays cannot pile them up.
void TimerQueue::dropStaleEntries() {
    // A live entry belongs to a pending timer, so a heap above twice pending_ is more than half
    // stale: 64 entries against 20 pending timers are rebuilt.
    if (heap_.size() < 64 || heap_.size() <= 2 * pending_) return;
    std::vector<Entry> old;
    old.swap(heap_);
    for (const Entry& e : old)
        if (live(e)) heapPush(e);
}

bool TimerQueue::cancelSlot(std::uint32_t index) {
    Slot& s = slots_[index];
    if (s.state == State::Free || s.finished) return false;
    s.finished = true;
    --pending_;
    ++s.armGen;
    // While the callback runs, the release is left to fire; otherwise a timer started by that
    // callback could take over the slot before fire is done with it.
    if (!s.firing) release(index);
    dropStaleEntries();
    return true;
}

bool TimerQueue::pauseSlot(std::uint32_t index) {
    Slot& s = slots_[index];
    if (s.state != State::Scheduled || s.finished) return false;
    // With a deadline of 500, a pause at 420 keeps 80 and a resume at 1000 sets 1080. An overdue
    // timer keeps 0 and is queued when resumed.
    s.remaining = std::max(0.0, s.deadline - runtime_.nowMs());
    s.state = State::Paused;
    ++s.armGen;
    dropStaleEntries();
    return true;
}

bool TimerQueue::resumeSlot(std::uint32_t index) {
    Slot& s = slots_[index];
    if (s.state != State::Paused || s.finished) return false;
    const double now = runtime_.nowMs();
    const double deadline = now + s.remaining;
    arm(index, deadline, deadline <= now);
    return true;
}

namespace {
// Valid only for a handle that find has accepted, as the empty id would wrap to the largest index.
std::uint32_t indexOf(TimerHandle h) { return static_cast<std::uint32_t>((h.id & INDEX_MASK) - 1); }
}  // namespace

bool TimerQueue::cancel(TimerHandle h) { return find(h) && cancelSlot(indexOf(h)); }
bool TimerQueue::pause(TimerHandle h) { return find(h) && pauseSlot(indexOf(h)); }
bool TimerQueue::resume(TimerHandle h) { return find(h) && resumeSlot(indexOf(h)); }

bool TimerQueue::isPending(TimerHandle h) const {
    const Slot* s = find(h);
    // During its last firing a timer still has its slot, so being found is not enough.
    return s && !s->finished;
}

void TimerQueue::cancelTag(const std::string& tag) {
    if (tag.empty()) return;
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state != State::Free && slots_[i].tag == tag) cancelSlot(i);
}

void TimerQueue::pauseTag(const std::string& tag) {
    if (tag.empty()) return;
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state != State::Free && slots_[i].tag == tag) pauseSlot(i);
}

void TimerQueue::resumeTag(const std::string& tag) {
    if (tag.empty()) return;
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state != State::Free && slots_[i].tag == tag) resumeSlot(i);
}

void TimerQueue::cancelAll() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state != State::Free) cancelSlot(i);
}

bool TimerQueue::clear() {
    if (slots_.empty()) return false;
    std::vector<Slot> old;
    old.swap(slots_);
    free_.clear();
    heap_.clear();
    queued_.clear();
    pending_ = 0;
    return true;  // `old` (and what its callbacks hold) dies after the queue is empty
}

}  // namespace platform
