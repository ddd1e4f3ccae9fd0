#pragma once
// The timed server events: their reload.
#include "game/controller/Reloadable.h"

namespace game::controller {

class Events : public Reloadable {
public:
    using Reloadable::Reloadable;
    // "ServerEvents.get", then updateData of the events with the answer's `events`.
    void reloadData(Callback callback) override;
};

}  // namespace game::controller
