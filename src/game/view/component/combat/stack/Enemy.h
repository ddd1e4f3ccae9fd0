/*
 * Binds a draw pile to the model it is given, with all drawing and animation inherited.
 */
#pragma once
// The opponent's draw pile.
#include "game/view/component/combat/stack/Abstract.h"

namespace game::view::component::combat::stack {

class Enemy : public Abstract {
public:
    static std::shared_ptr<Enemy> create(const std::shared_ptr<model::combat::character::Abstract>& model) {
        auto s = platform::makeDisplayObject<Enemy>();
        s->setModel(model);
        // Comes after setModel(), because subscribe() reads the model.
        s->subscribe();
        return s;
    }
    const char* typeName() const override { return "game.view.component.combat.stack.Enemy"; }
};

}  // namespace game::view::component::combat::stack
