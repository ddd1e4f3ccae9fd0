#include "core/helper/TransitionQueue.h"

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

void TransitionQueue::start(std::function<void()> onComplete) {
    std::function<void()> next = std::move(onComplete);
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        it->params.tag = tag_;
        if (next) {
            it->params.onComplete = [own = it->params.onComplete, next] {
                if (own) own();
                next();
            };
        }
        next = [func = it->transitionFunc, target = it->target, params = it->params] { func(target, params); };
    }
    if (next) next();
}

void TransitionQueue::cancel() {
    if (platform::Runtime::exists()) platform::Runtime::current().transitions().cancelTag(tag_);
}

void TransitionQueue::reset() { items_.clear(); }

}  // namespace core::helper
