// Announced only; the end of the combat follows.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class KillCharacter : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;
};

ORV_REGISTER_COMBAT_ACTION(KillCharacter, {});

}  // namespace game::controller::combat::action
