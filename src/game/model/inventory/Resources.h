#pragma once
// The player's purse: one observable amount per resource kind, each 0 at first.
#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/application/Model.h"

namespace game::model::inventory {

class Resources : public core::application::Model {
public:
    using Amount = core::Observable<double>;
    // The resource kinds in the order updateResources() sets them.
    static const std::array<std::string, 6>& kinds();

    Amount gold{0}, premium{0}, earth{0}, fire{0}, water{0}, air{0};

    // The amount of a kind; null for a name that is no resource kind.
    Amount* get(const std::string& kind);
    const Amount* get(const std::string& kind) const;

    // updateResources with the record's `resources`.
    void init(const nlohmann::json& record);
    // Sets each kind that the record holds with a (numeric) amount other than the current one;
    // absent and unchanged kinds notify nobody.
    void updateResources(const nlohmann::json& resources);
};

}  // namespace game::model::inventory
