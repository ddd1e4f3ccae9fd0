#pragma once
// An observed value. Subscribers get each change 10 ms after the set() that made it, never inside
// it: every set() starts one tagged one-shot timer per subscriber, carrying that set's new and old
// values. A subscriber's notices run in the timer group "<subscriber>observes<observable>", so
// unsubscribe(subscriber) and the restart's cancelAll() drop the notices still pending.
// The "same value" rule uses ==: identity for shared_ptr, content for values and JSON.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/TaggedTimer.h"

namespace core {

namespace detail {
std::uint64_t nextObservableId();
std::string observerGroup(const void* object, std::uint64_t observableId);
std::size_t& liveSubscriptions();
// Counts itself among the live subscriptions while it lives (one per subscription entry).
struct SubscriptionToken {
    SubscriptionToken() { ++liveSubscriptions(); }
    SubscriptionToken(const SubscriptionToken&) { ++liveSubscriptions(); }
    SubscriptionToken& operator=(const SubscriptionToken&) { return *this; }
    ~SubscriptionToken() { --liveSubscriptions(); }
};
}  // namespace detail

// The subscriptions of every observable and observable array that live now (frame thread only).
inline std::size_t liveSubscriptionCount() { return detail::liveSubscriptions(); }

inline constexpr double OBSERVABLE_NOTICE_DELAY_MS = 10;

template <class T>
class Observable {
public:
    using value_type = T;
    using Callback = std::function<void(const T& newValue, const T& oldValue)>;

    explicit Observable(T defaultValue = T{}) : value(std::move(defaultValue)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;
    virtual ~Observable() = default;

    // Appends a subscription; unless told otherwise the callback runs at once with (value, value).
    // `object` is the subscriber's key for unsubscribe; null means "no object".
    void subscribe(Callback callback, const void* object = nullptr, bool triggerCallbackOnSubscribe = true) {
        subscriptions.push_back({callback, object});
        if (triggerCallbackOnSubscribe && callback) {
            T current = value;
            callback(current, current);
        }
    }

    // Removes every value subscription of `object` and cancels its pending notices.
    virtual void unsubscribe(const void* object = nullptr) { _unsubscribe(object, subscriptions); }

    // Stores the value at once, then schedules one notice per subscriber. With
    // triggerCallbackOnSameValue false an unchanged value notifies nobody; absent or true, it does.
    void set(T newValue, std::optional<bool> triggerCallbackOnSameValue = std::nullopt) {
        T oldValue = std::exchange(value, std::move(newValue));
        if (triggerCallbackOnSameValue.has_value() && !*triggerCallbackOnSameValue && oldValue == value) return;
        for (const auto& s : subscriptions) {
            if (!s.callback) continue;
            timer().performWithDelay(
                OBSERVABLE_NOTICE_DELAY_MS,
                [cb = s.callback, nv = value, ov = oldValue](const platform::TimerEvent&) { cb(nv, ov); },
                1, timerGroup(s.object));
        }
    }

    const T& get() const { return value; }

    std::size_t subscriptionCount() const { return subscriptions.size(); }

    // Expires when the observable is destroyed, so that a subscriber that may outlive it can tell.
    std::weak_ptr<const void> lifetime() const { return alive_; }

protected:
    struct Subscription {
        Callback callback;
        const void* object = nullptr;
        detail::SubscriptionToken token{};
    };

    // The timer group of the notices of `object` (null: the subscriptions without an object).
    std::string timerGroup(const void* object) const { return detail::observerGroup(object, id_); }

    // Removes `object`'s entries from `list` and cancels the object's pending notices.
    template <class Entry>
    void _unsubscribe(const void* object, std::vector<Entry>& list) {
        std::erase_if(list, [object](const Entry& e) { return e.object == object; });
        timer().cancel(timerGroup(object));
    }

    T value;
    std::vector<Subscription> subscriptions;

private:
    std::uint64_t id_ = detail::nextObservableId();
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

// A view's reference to an observable that either side may outlive: get() gives null once the
// observable is gone, so the view never unsubscribes from freed memory.
template <class O>
class WeakObservable {
public:
    WeakObservable() = default;
    explicit WeakObservable(O* observable)
        : target_(observable), alive_(observable ? observable->lifetime() : std::weak_ptr<const void>()) {}
    O* get() const { return alive_.expired() ? nullptr : target_; }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        target_ = nullptr;
        alive_.reset();
    }

private:
    O* target_ = nullptr;
    std::weak_ptr<const void> alive_;
};

}  // namespace core
