/*
 * Chains transitions through their completion callbacks. start() copies the list into a shared
 * run, and runFrom() starts one item whose onComplete starts the next index. The completions hold
 * the run alive, so no member of the queue is touched after start().
 */
#include "core/helper/TransitionQueue.h"

#include <utility>

#include "core/helper.h"
#include "platform/runtime/Runtime.h"

namespace core::helper {

TransitionQueue::TransitionQueue() : tag_(generateId()) {}

void TransitionQueue::add(Target target, TransitionFunc transitionFunc, platform::TransitionParams params) {
    if (!transitionFunc) {
        transitionFunc = [](const Target& t, const platform::TransitionParams& p) {
            platform::Runtime::current().transitions().to(t, p);
        };
    }
    items_.push_back({std::move(target), std::move(transitionFunc), std::move(params)});
}

void TransitionQueue::add(Target target, platform::TransitionParams params) {
    add(std::move(target), nullptr, std::move(params));
}

namespace {
// One start of a queue: its items and final callback, shared by the completions that move it on,
// so every item is held once whatever the queue's length.
struct QueueRun {
    std::vector<TransitionQueue::Item> items;
    std::function<void()> onComplete;
};

void runFrom(const std::shared_ptr<QueueRun>& run, std::size_t index) {
    if (index >= run->items.size()) {
        // The callback is taken out before it is called, so it runs at most once per start. Two
        // items give the indexes 0, 1 and then 2, which ends here.
        if (auto done = std::exchange(run->onComplete, nullptr)) done();
        return;
    }
    const TransitionQueue::Item& item = run->items[index];
    platform::TransitionParams params = item.params;
    params.onComplete = [run, index, own = item.params.onComplete] {
        if (own) own();
        runFrom(run, index + 1);
    };
    // A custom function must pass on these params: their onComplete is what moves the queue
    // forward.
    item.transitionFunc(item.target, params);
}
}  // namespace

void TransitionQueue::start(std::function<void()> onComplete) {
    auto run = std::make_shared<QueueRun>();
    run->items = items_;
    // This replaces a tag set by the caller, so that cancel() reaches the item.
    for (auto& item : run->items) item.params.tag = tag_;
    run->onComplete = std::move(onComplete);
    runFrom(run, 0);
}

void TransitionQueue::cancel() {
    if (platform::Runtime::exists()) platform::Runtime::current().transitions().cancelTag(tag_);
}

void TransitionQueue::reset() { items_.clear(); }

}  // namespace core::helper
