/*
 * Turns combat messages into actions and groups and pushes them onto the base queue. While
 * inactive, messages wait in the buffer; activate() replays them through addActions. That method
 * reads the records in order with a stack of open groups, then starts processing unless it is
 * already under way.
 */
#include "game/controller/combat/Queue.h"

#include <string>

#include "core/helper/errorReport.h"
#include "game/controller/combat/action/Abstract.h"
#include "game/controller/combat/queue/Group.h"

namespace game::controller::combat {
namespace {
void report(const std::string& what, const nlohmann::json& record) {
    core::helper::errorReport::logWarning("Combat action skipped: " + what, record);
}

std::string textOf(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::shared_ptr<Queue> Queue::create() {
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Queue> q(new Queue());
    q->listenForResume();
    return q;
}

void Queue::addActions(const screen::ScenePtr& combatScene, const nlohmann::json& actions) {
    if (!actions.is_array()) {
        report("the message is not a list", actions);
        return;
    }
    if (actions.empty()) return;
    if (!active) {
        buffer.push_back(actions);
        return;
    }
    // The open groups, innermost last; each holds its parent only weakly, so this keeps them.
    std::vector<std::shared_ptr<queue::Group>> open;
    // Group starts skipped for depth whose ends are still to come.
    std::size_t tooDeep = 0;
    // A group reaches its parent, or the queue when outermost, only on closing, so it is pushed
    // with its contents complete.
    auto close = [&] {
        auto group = open.back();
        open.pop_back();
        if (open.empty()) push(group);
        else open.back()->push(group);
    };
    for (const auto& record : actions) {
        if (!record.is_object()) {
            report("not a record", record);
            continue;
        }
        const std::string name = textOf(record, "actionName");
        if (name == "GroupStart") {
            std::string groupType = textOf(record, "groupType");
            if (groupType != SEQUENTIAL && groupType != PARALLEL) {
                report("unknown groupType, run as sequential", record);
                groupType = SEQUENTIAL;
            }
            // With 16 groups open, two more starts raise tooDeep to 2; the next two ends bring it
            // back to 0 and the third closes the 16th group.
            if (open.size() >= MAX_GROUP_DEPTH) {
                if (tooDeep++ == 0) report("groups nested too deep", record);
                continue;
            }
            open.push_back(queue::Group::create(open.empty() ? nullptr : open.back(), groupType));
            continue;
        }
        if (name == "GroupEnd") {
            if (tooDeep > 0) --tooDeep;
            else if (open.empty()) report("GroupEnd without an open group", record);
            else close();
            continue;
        }
        std::string why;
        auto action = action::Registry::build(name, combatScene, record, why);
        if (!action) {
            report(why, record);
            continue;
        }
        if (!open.empty()) {
            // Only outside a group can an action with addToQueue off run at once, ahead of what is
            // queued. The callbacks capture the shared pointer, which keeps the action alive while
            // they are held.
            open.back()->push(action);
        } else if (!action->options.addToQueue) {
            action->onAdd();
            action->process(queue::once([action] { action->clear(); }, [action] { return action->describe(); }));
        } else {
            push(action);
        }
    }
    // Groups still open at the end of the message run as if closed there.
    if (!open.empty()) report("GroupStart without GroupEnd", actions);
    while (!open.empty()) close();
    // Starts only after the whole message is read; a queue already processing is not started
    // again.
    if (!processing) process(nullptr);
}

void Queue::activate(const screen::ScenePtr& combatScene) {
    // Must come before the loop, or addActions would put each message back into the buffer.
    active = true;
    auto messages = std::exchange(buffer, {});
    for (const auto& message : messages) addActions(combatScene, message);
}

void Queue::clear() {
    queue::Abstract::clear();
    buffer.clear();
}

}  // namespace game::controller::combat
