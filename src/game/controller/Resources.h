#pragma once
// The purse's area: its reload, and answers of other callers that carry the purse.
#include <nlohmann/json.hpp>

#include "game/controller/Reloadable.h"

namespace game::controller {

class Resources : public Reloadable {
public:
    using Reloadable::Reloadable;
    // "Resources.get", then init of the purse.
    void reloadData(Callback callback) override;
    // The purse from a record with `resources` that another caller received.
    void updateResources(const nlohmann::json& result);
};

}  // namespace game::controller
