#pragma once
// What the player owns: the purse, the cards, the heroes and the decks.
#include <memory>

#include "core/application/Model.h"
#include "game/model/inventory/Cards.h"
#include "game/model/inventory/Decks.h"
#include "game/model/inventory/Heroes.h"
#include "game/model/inventory/Resources.h"

namespace game::model {

class Inventory : public core::application::Model {
public:
    Inventory();

    const std::shared_ptr<inventory::Resources> resources;
    const std::shared_ptr<inventory::Cards> cards;
    const std::shared_ptr<inventory::Heroes> heroes;
    const std::shared_ptr<inventory::Decks> decks;
};

}  // namespace game::model
