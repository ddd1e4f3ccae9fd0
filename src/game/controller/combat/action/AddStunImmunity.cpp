// Announced only; the card's flags show the immunity.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class AddStunImmunity : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;
};

ORV_REGISTER_COMBAT_ACTION(AddStunImmunity, {});

}  // namespace game::controller::combat::action
