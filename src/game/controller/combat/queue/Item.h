#pragma once
// One entry of the action queue: an action or a group of them.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace game::controller::combat::queue {

class Item {
public:
    using Callback = std::function<void()>;

    virtual ~Item() = default;
    // Called once, when the item is pushed into a queue or group.
    virtual void onAdd() = 0;
    // Does the item's work and calls `callback` once when it is done.
    virtual void process(Callback callback) = 0;
    // Drops what the item holds; may be called more than once.
    virtual void clear() = 0;
    // The item's name and record, for reports.
    virtual nlohmann::json describe() const = 0;
};

using ItemPtr = std::shared_ptr<Item>;

// `callback` behind a guard: the first call goes through, a later one is reported with `what` and
// dropped.
Item::Callback once(Item::Callback callback, std::function<nlohmann::json()> what);

// Whether stalled items are watched and reported (every environment but "live").
bool isDevelopmentBuild();

}  // namespace game::controller::combat::queue
