// Announced only.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class RemoveCard : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;
};

// With no field rules, check accepts any record, even one without characterNr.
ORV_REGISTER_COMBAT_ACTION(RemoveCard, {});

}  // namespace game::controller::combat::action
