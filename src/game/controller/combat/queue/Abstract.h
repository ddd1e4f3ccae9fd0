#pragma once
// An ordered list of queue items, run one after another ("sequential") or all at once
// ("parallel"). Items are taken from the front. A sequential run that completes many items at once
// runs them in a loop, never in a recursion that grows with their number. In development builds an
// item that has not completed 10 s after it started is reported by name with its record.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/SuspendResumeHandler.h"
#include "core/TaggedTimer.h"
#include "game/controller/combat/queue/Item.h"

namespace game::controller::combat::queue {

class Abstract : public Item, public std::enable_shared_from_this<Abstract> {
public:
    static constexpr const char* SEQUENTIAL = "sequential";
    static constexpr const char* PARALLEL = "parallel";
    static constexpr double WATCHDOG_MS = 10000;

    ~Abstract() override;

    const std::string type;
    // Items of a parallel run that have called back.
    std::size_t processed = 0;
    bool paused = false;
    // The reload flag of the last resume.
    bool abortByReload = false;
    // True while a sequential run is under way.
    bool processing = false;

    // Appends the item and calls its onAdd() at once.
    void push(ItemPtr item);
    // Runs the items; `callback` once the run is over (not while paused). Called while an item of
    // the run is still working, it only takes the new callback: that item's completion goes on.
    void process(Callback callback) override;
    void onAdd() override {}
    // Clears and drops every item still held; the running item and the flags stay.
    void clear() override;
    void pauseQueue() { paused = true; }
    void resumeQueue(Callback callback);
    std::size_t size() const { return items_.size(); }
    nlohmann::json describe() const override;

protected:
    explicit Abstract(std::string type);
    // Second construction step: the resume listener (needs the shared pointer).
    void listenForResume();

private:
    void loop();
    void step();
    void runParallel();
    void onItemDone(const ItemPtr& item);
    void startWatchdog(const ItemPtr& item);
    void stopWatchdog(const Item* item);

    std::deque<ItemPtr> items_;
    Callback runCallback_;
    ItemPtr inFlight_;
    ItemPtr finished_;
    bool looping_ = false;
    bool again_ = false;
    // Whether a watchdog ran in the timer group of tag_ (dropped with the queue).
    bool watched_ = false;
    std::string tag_;
    std::map<const Item*, core::TaggedTimer::TimerId> watchdogs_;
    core::SuspendResumeHandler::Remover removeResumeListener_;
};

}  // namespace game::controller::combat::queue
