/*
 * Keeps, for each tag, the ids of the platform timers started under it, so that one call can
 * cancel, pause or resume them together. Public calls go through bind() before they touch the
 * groups or runtime_, because ids of one runtime mean nothing to the next. Ids enter a group in
 * addToGroup(). They leave it by pruning or by a cancel, not by firing, so a group may hold ids of
 * timers that are done.
 */
#include "core/TaggedTimer.h"

#include <algorithm>

namespace core {
namespace {
// A listener under this name marks the runtime the groups belong to; a runtime without it is new
// (even at the address of an old one), so the groups of the old one are dropped.
constexpr const char* BOUND_MARK = "core.TaggedTimer.bound";
}  // namespace

void TaggedTimer::bind() {
    auto& rt = platform::Runtime::current();
    if (runtime_ == &rt && rt.events().hasListeners(BOUND_MARK)) return;
    groups_.clear();
    groups_[DEFAULT_TAG];
    pruneAt_.clear();
    runtime_ = &rt;
    // Only the presence of this listener counts: bind() asks hasListeners() for it, so the
    // function has nothing to do.
    rt.events().addEventListener(BOUND_MARK, [](const platform::Event&) { return false; });
}

void TaggedTimer::addToGroup(const std::string& tag, TimerId id) {
    auto& ids = groups_[tag];
    ids.push_back(id);
    // Ids of fired timers may be dropped at any time; do it now and then so groups stay small.
    auto& limit = pruneAt_[tag];
    // A tag's first use creates a limit of 0, raised here to 64. At 64 ids the finished ones go.
    // If 50 remain the next limit is 100, if 10 remain it stays 64, so a large group of live
    // timers isn't scanned on every add.
    if (limit == 0) limit = 64;
    if (ids.size() >= limit) {
        auto& timers = runtime_->timers();
        std::erase_if(ids, [&](TimerId t) { return !timers.isPending(t); });
        limit = std::max<std::size_t>(64, ids.size() * 2);
    }
}

TaggedTimer::TimerId TaggedTimer::performWithDelay(double delay, Listener listener) {
    return performWithDelay(delay, std::move(listener), 1, DEFAULT_TAG);
}

TaggedTimer::TimerId TaggedTimer::performWithDelay(double delay, Listener listener, const std::string& tag) {
    return performWithDelay(delay, std::move(listener), 1, tag);
}

TaggedTimer::TimerId TaggedTimer::performWithDelay(double delay, Listener listener, const char* tag) {
    return performWithDelay(delay, std::move(listener), 1, std::string(tag));
}

TaggedTimer::TimerId TaggedTimer::performWithDelay(double delay, Listener listener, int iterations,
                                                   const std::string& tag) {
    bind();
    TimerId id = runtime_->timers().performWithDelay(delay, std::move(listener), iterations);
    addToGroup(tag, id);
    return id;
}

void TaggedTimer::cancel(TimerId id) {
    bind();
    runtime_->timers().cancel(id);
    auto& def = groups_[DEFAULT_TAG];
    // A timer started under another tag keeps its id in that group until the group is pruned or
    // cancelled.
    std::erase(def, id);
}

void TaggedTimer::cancel(const std::string& tag) {
    bind();
    auto it = groups_.find(tag);
    if (it == groups_.end()) return;
    // The ids are taken out before the cancels, so the loop walks a local list that later changes
    // to groups_ can't disturb.
    std::vector<TimerId> ids = std::move(it->second);
    groups_.erase(it);
    pruneAt_.erase(tag);
    if (tag == DEFAULT_TAG) groups_[DEFAULT_TAG];
    auto& timers = runtime_->timers();
    for (auto id : ids) timers.cancel(id);
}

void TaggedTimer::pause(TimerId id) {
    bind();
    runtime_->timers().pause(id);
}

void TaggedTimer::pause(const std::string& tag) {
    bind();
    auto it = groups_.find(tag);
    if (it == groups_.end()) return;
    auto& timers = runtime_->timers();
    for (auto id : it->second) timers.pause(id);
}

void TaggedTimer::resume(TimerId id) {
    bind();
    runtime_->timers().resume(id);
}

void TaggedTimer::resume(const std::string& tag) {
    bind();
    auto it = groups_.find(tag);
    if (it == groups_.end()) return;
    auto& timers = runtime_->timers();
    for (auto id : it->second) timers.resume(id);
}

void TaggedTimer::cancelAll() {
    bind();
    auto groups = std::move(groups_);
    // A moved-from map has no guaranteed content, so it is cleared before the "default" group is
    // put back.
    groups_.clear();
    groups_[DEFAULT_TAG];
    pruneAt_.clear();
    auto& timers = runtime_->timers();
    for (auto& [tag, ids] : groups)
        for (auto id : ids) timers.cancel(id);
}

bool TaggedTimer::isPending(TimerId id) {
    bind();
    return runtime_->timers().isPending(id);
}

platform::Timers& TaggedTimer::platformTimers() {
    bind();
    return runtime_->timers();
}

TaggedTimer& timer() {
    static TaggedTimer instance;
    return instance;
}

}  // namespace core
