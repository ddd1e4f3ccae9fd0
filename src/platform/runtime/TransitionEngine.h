#pragma once
// The runtime's transitions, kept in creation order (so by handle id) in one vector and stepped
// in place once per frame. Internal to the runtime.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Transitions.h"

namespace platform {

class Runtime;

struct EasingEntry {
    Easing fn;
    bool returnsToStart = false;  // the curve ends where it began (continuousLoop)
};
const EasingEntry* findEasing(const std::string& name);

class TransitionEngine final : public Transitions {
public:
    explicit TransitionEngine(Runtime& runtime) : runtime_(runtime) {}

    TransitionHandle to(const std::shared_ptr<Tweenable>& target, TransitionParams p) override;
    TransitionHandle from(const std::shared_ptr<Tweenable>& target, TransitionParams p) override;
    void cancel(TransitionHandle h) override;
    void cancelTag(const std::string& tag) override;
    void cancelTarget(const Tweenable* target) override;
    void dropTarget(const Tweenable* target) override;
    void cancelAll() override;
    void pause(TransitionHandle h) override;
    void pauseTag(const std::string& tag) override;
    void pauseTarget(const Tweenable* target) override;
    void resume(TransitionHandle h) override;
    void resumeTag(const std::string& tag) override;
    void resumeTarget(const Tweenable* target) override;
    bool isRunning(TransitionHandle h) const override;
    std::size_t activeCount() const override { return active_; }

    // Moves every transition to `now`; ends those whose target is gone.
    void step(double now);
    // Drops every transition without callbacks; returns false when there was none.
    bool clear();

private:
    struct Callbacks {
        std::function<void()> onStart, onComplete, onCancel, onRepeat;
    };
    struct Property {
        std::string name;
        double start = 0;
        double end = 0;
        double given = 0;  // the value passed in (an end value for `to`, a start value for `from`)
        bool known = true; // false when the target has no such property
    };
    struct Tween {
        std::uint64_t id = 0;
        std::weak_ptr<Tweenable> target;
        const Tweenable* raw = nullptr;
        std::vector<Property> props;
        const EasingEntry* easing = nullptr;
        std::string tag;
        std::shared_ptr<Callbacks> callbacks;  // shared so a callback survives growth of tweens_
        double created = 0;
        double time = 0;
        double delay = 0;
        double pausedAt = 0;
        double pausedTotal = 0;
        long long cycle = 0;  // completed iterations
        int iterations = 1;   // <= 0: forever
        bool delta = false;
        bool isFrom = false;
        bool started = false;
        bool paused = false;
        bool done = false;
    };

    TransitionHandle add(const std::shared_ptr<Tweenable>& target, TransitionParams p, bool isFrom);
    Tween* find(TransitionHandle h);
    const Tween* find(TransitionHandle h) const;
    void cancelAt(std::size_t index);
    void pauseAt(std::size_t index);
    void resumeAt(std::size_t index);
    void call(std::size_t index, std::function<void()> Callbacks::*which);
    void compact();

    Runtime& runtime_;
    std::vector<Tween> tweens_;
    std::uint64_t nextId_ = 1;
    std::size_t active_ = 0;
    int busy_ = 0;        // inside step, a bulk operation or a callback: no compaction
    bool dirty_ = false;  // finished entries wait for compaction
};

}  // namespace platform
