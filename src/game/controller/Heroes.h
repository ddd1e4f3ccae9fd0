#pragma once
// The legends' area: their reload.
#include "game/controller/Reloadable.h"

namespace game::controller {

class Heroes : public Reloadable {
public:
    using Reloadable::Reloadable;
    // "Heroes.get", then init of the owned heroes.
    void reloadData(Callback callback) override;
};

}  // namespace game::controller
