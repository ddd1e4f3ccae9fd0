/*
 * Joins the shared pile to one side's model and adds only its type name.
 */
#pragma once
// The player's draw pile.
#include "game/view/component/combat/stack/Abstract.h"

namespace game::view::component::combat::stack {

class Self : public Abstract {
public:
    static std::shared_ptr<Self> create(const std::shared_ptr<model::combat::character::Abstract>& model) {
        auto s = platform::makeDisplayObject<Self>();
        // Set before subscribe(), which would otherwise find no model to follow.
        s->setModel(model);
        s->subscribe();
        return s;
    }
    const char* typeName() const override { return "game.view.component.combat.stack.Self"; }
};

}  // namespace game::view::component::combat::stack
