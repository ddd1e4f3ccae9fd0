#pragma once
// The combat's action queue: reads each "action" message into action objects and runs them in
// arrival order, groups as one item each. While inactive it buffers whole messages unread.
// Records that cannot be run (an unknown action name, an unpaired group marker, a record lacking a
// field its type needs) are reported with the record and skipped; the rest of the message goes on.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/controller/combat/Screen.h"
#include "game/controller/combat/queue/Abstract.h"

namespace game::controller::combat {

class Queue : public queue::Abstract {
public:
    // Groups nest at most this deep; a deeper "GroupStart" and its "GroupEnd" are skipped (their
    // records join the group around them), so a message cannot make the run recurse without bound.
    static constexpr std::size_t MAX_GROUP_DEPTH = 16;

    static std::shared_ptr<Queue> create();

    bool active = false;
    // Messages received while inactive, in arrival order.
    std::vector<nlohmann::json> buffer;

    // One ActionMessage (a list of records) and the scene its actions animate.
    void addActions(const screen::ScenePtr& combatScene, const nlohmann::json& actions);
    // Becomes active and reads the buffered messages as if they had just arrived.
    void activate(const screen::ScenePtr& combatScene);
    // The base clear, and the buffer too.
    void clear() override;

private:
    Queue() : queue::Abstract(SEQUENTIAL) {}
};

}  // namespace game::controller::combat
