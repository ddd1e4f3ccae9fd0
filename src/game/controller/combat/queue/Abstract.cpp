/*
 * Runs queued items either one after another or, for the PARALLEL type, all at once, and calls the
 * run's callback when they are done. In sequence, step starts the front item and its completion
 * comes back through onItemDone into loop; in parallel, completions are counted. A queue must be
 * owned by a shared_ptr, since loop takes a shared reference and the completions hold weak ones.
 */
#include "game/controller/combat/queue/Abstract.h"

#include <utility>

#include "core/helper.h"
#include "core/helper/errorReport.h"

namespace game::controller::combat::queue {

bool isDevelopmentBuild() { return !core::helper::debugHelper::isLive(); }

// The flag is shared by all copies of the returned function, so a second call through any copy is
// logged and dropped.
Item::Callback once(Item::Callback callback, std::function<nlohmann::json()> what) {
    auto called = std::make_shared<bool>(false);
    return [called, callback = std::move(callback), what = std::move(what)] {
        if (*called) {
            core::helper::errorReport::logError("Combat action completed twice", what ? what() : nlohmann::json());
            return;
        }
        *called = true;
        if (callback) callback();
    };
}

Abstract::Abstract(std::string queueType) : type(std::move(queueType)), tag_("combatQueue." + core::helper::generateId()) {}

Abstract::~Abstract() {
    if (removeResumeListener_) removeResumeListener_();
    // watched_ skips the timer when no watchdog was started, and the runtime check covers a queue
    // destroyed after the platform is gone.
    if (watched_ && platform::Runtime::exists()) core::timer().cancel(tag_);
}

// Must be called after construction, as weak_from_this is empty inside a constructor.
void Abstract::listenForResume() {
    auto& handler = core::suspendResumeHandler();
    if (!handler) return;
    std::weak_ptr<Abstract> weak = weak_from_this();
    removeResumeListener_ = handler->addResumeListener([weak](bool shouldReload) {
        if (auto self = weak.lock()) self->abortByReload = shouldReload;
    });
}

void Abstract::push(ItemPtr item) {
    if (!item) return;
    items_.push_back(item);
    item->onAdd();
}

nlohmann::json Abstract::describe() const {
    nlohmann::json members = nlohmann::json::array();
    for (const auto& item : items_) members.push_back(item->describe());
    return {{"group", type}, {"items", members}};
}

void Abstract::process(Callback callback) {
    abortByReload = false;
    runCallback_ = std::move(callback);
    // The callback is already stored, but resumeQueue replaces it with its own.
    if (paused) return;
    if (type == PARALLEL) {
        runParallel();
        return;
    }
    // The item in flight continues the loop when it completes, and the run then ends with the new
    // callback.
    if (inFlight_) return;
    loop();
}

void Abstract::resumeQueue(Callback callback) {
    paused = false;
    process(std::move(callback));
}

void Abstract::clear() {
    // The list is emptied first, so an item's clear that reaches the queue does not change the
    // list being walked.
    auto items = std::exchange(items_, {});
    for (const auto& item : items) {
        stopWatchdog(item.get());
        item->clear();
    }
}

// Each pass runs one step, then clears the item whose completion led to it, so the order is that of
// a completion that runs the next step first and clears its item afterwards.
void Abstract::loop() {
    // An item that completes inside its own process gets here while step is still running. Asking
    // for another pass instead of recursing keeps the stack flat through a long row of instant
    // items.
    if (looping_) {
        again_ = true;
        return;
    }
    looping_ = true;
    // The run's callback may release the last outside reference to the queue.
    auto keep = shared_from_this();
    do {
        again_ = false;
        // Taken before step, which may set finished_ again. With instant items A and B, pass one
        // runs A, pass two runs B and clears A, pass three runs the callback and clears B.
        auto finished = std::exchange(finished_, nullptr);
        step();
        if (finished) finished->clear();
    } while (again_);
    looping_ = false;
}

void Abstract::step() {
    // Stops without running the callback; the items not yet started stay queued.
    if (paused || abortByReload) {
        processing = false;
        return;
    }
    processing = true;
    if (items_.empty()) {
        processing = false;
        // Emptied before the call, so a callback that starts a new run does not lose the callback
        // it sets.
        if (auto callback = std::exchange(runCallback_, nullptr)) callback();
        return;
    }
    auto item = items_.front();
    items_.pop_front();
    inFlight_ = item;
    startWatchdog(item);
    std::weak_ptr<Abstract> weak = weak_from_this();
    std::weak_ptr<Item> weakItem = item;
    item->process(once(
        [weak, item] {
            if (auto self = weak.lock()) self->onItemDone(item);
        },
        [weakItem] {
            auto i = weakItem.lock();
            return i ? i->describe() : nlohmann::json();
        }));
}

void Abstract::onItemDone(const ItemPtr& item) {
    stopWatchdog(item.get());
    if (inFlight_ == item) inFlight_ = nullptr;
    finished_ = item;
    loop();
}

void Abstract::runParallel() {
    processed = 0;
    // Iterates over a copy, because an item may complete at once and change the queue. Unlike in
    // step, the items stay in items_.
    const std::deque<ItemPtr> items = items_;
    if (items.empty()) {
        if (auto callback = std::exchange(runCallback_, nullptr)) callback();
        return;
    }
    const std::size_t total = items.size();
    std::weak_ptr<Abstract> weak = weak_from_this();
    for (const auto& item : items) {
        startWatchdog(item);
        std::weak_ptr<Item> weakItem = item;
        item->process(once(
            [weak, item, total] {
                auto self = weak.lock();
                if (!self) return;
                self->stopWatchdog(item.get());
                // total is fixed before the first item starts, so with three items only the third
                // completion runs the callback, even if the first two complete instantly.
                if (++self->processed == total) {
                    if (auto callback = std::exchange(self->runCallback_, nullptr)) callback();
                }
                item->clear();
            },
            [weakItem] {
                auto i = weakItem.lock();
                return i ? i->describe() : nlohmann::json();
            }));
    }
}

void Abstract::startWatchdog(const ItemPtr& item) {
    if (!isDevelopmentBuild()) return;
    watched_ = true;
    std::weak_ptr<Item> weakItem = item;
    std::weak_ptr<Abstract> weak = weak_from_this();
    // The raw pointer serves as map key only and is not dereferenced.
    const Item* key = item.get();
    watchdogs_[key] = core::timer().performWithDelay(
        WATCHDOG_MS,
        [weak, weakItem, key](const platform::TimerEvent&) {
            auto self = weak.lock();
            // The timer has fired, so its entry goes. The watchdog only reports; the item is
            // neither completed nor cleared.
            if (self) self->watchdogs_.erase(key);
            auto i = weakItem.lock();
            core::helper::errorReport::logError(
                "Combat action not completed after " + std::to_string(static_cast<int>(WATCHDOG_MS)) + " ms",
                i ? i->describe() : nlohmann::json());
        },
        1, tag_);
}

void Abstract::stopWatchdog(const Item* item) {
    auto it = watchdogs_.find(item);
    // Nothing to cancel in a live build or once the watchdog has fired.
    if (it == watchdogs_.end()) return;
    core::timer().cancel(it->second);
    watchdogs_.erase(it);
}

}  // namespace game::controller::combat::queue
