/*
 * Registers the inventory model and builds its four parts, with the decks working on the same card
 * and hero objects that the inventory exposes.
 */
#include "game/model/Inventory.h"

#include "core/ClassRegistry.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Inventory", core::application::Model, [] { return std::make_shared<Inventory>(); });

// Members initialise in declaration order, so cards and heroes must stay declared before decks,
// which is built from them.
Inventory::Inventory()
    : resources(std::make_shared<inventory::Resources>()),
      cards(std::make_shared<inventory::Cards>()),
      heroes(std::make_shared<inventory::Heroes>()),
      decks(std::make_shared<inventory::Decks>(cards, heroes)) {}

}  // namespace game::model
