#pragma once
// A card on a battlefield field: the card with its current values and its combat state.
#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "game/model/Card.h"

namespace game::model::card::combat {

class Active : public game::model::Card {
public:
    struct Current {
        core::Observable<double> damage{0}, hp{0}, armor{0}, thorns{0};
    };

    // From a combat card record: `damage`, `hp`, `armor` and `thorns` are the current values.
    explicit Active(nlohmann::json cardData);

    Current current;
    core::Observable<bool> ready{false};
    // Rounds of stun left.
    core::Observable<double> stunned{0};
    core::Observable<bool> poisoned{false};
    core::Observable<bool> aura{false};
};

}  // namespace game::model::card::combat
