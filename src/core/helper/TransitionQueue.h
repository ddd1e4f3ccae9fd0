#pragma once
// Transitions run one after another under one tag. start() gives each item's params the queue's
// tag and runs the items in order: an item's completion calls its own callback first and then
// starts what follows. One start holds each item once (memory linear in the queue's length). A
// queue is reset before it is filled and started again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Transitions.h"

namespace core::helper {

class TransitionQueue {
public:
    using Target = std::shared_ptr<platform::Tweenable>;
    using TransitionFunc = std::function<void(const Target& target, const platform::TransitionParams& params)>;

    TransitionQueue();

    // Appends an item; without a function the item is the platform's tween to the params' values.
    void add(Target target, TransitionFunc transitionFunc, platform::TransitionParams params);
    void add(Target target, platform::TransitionParams params);
    // Runs the items one after another, then onComplete (at once for an empty queue).
    void start(std::function<void()> onComplete = {});
    // Cancels every running transition of the queue's tag.
    void cancel();
    // Empties the list.
    void reset();

    const std::string& tag() const { return tag_; }
    std::size_t size() const { return items_.size(); }

    struct Item {
        Target target;
        TransitionFunc transitionFunc;
        platform::TransitionParams params;
    };

private:
    std::string tag_;
    std::vector<Item> items_;
};

}  // namespace core::helper
