#pragma once
// A card in the local player's hand during a combat.
#include <nlohmann/json.hpp>

#include "game/model/Card.h"

namespace game::model::card::combat {

class OnHand : public game::model::Card {
public:
    explicit OnHand(nlohmann::json cardData) : Card(std::move(cardData)) {}

    // Set once a discard of this card is announced: it can no longer be played.
    bool discarded = false;
};

}  // namespace game::model::card::combat
