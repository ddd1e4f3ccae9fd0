/*
 * Creates a reduced avatar that takes its behaviour from the base class.
 */
#pragma once
// The opponent's avatar: scaled 0.82, without a mana callback.
#include <memory>

#include "game/view/component/combat/avatar/Abstract.h"

namespace game::view::component::combat::avatar {

class Enemy : public Abstract {
public:
    static constexpr double SCALE = 0.82;
    static std::shared_ptr<Enemy> create(const std::shared_ptr<model::combat::character::Abstract>& model) {
        auto a = platform::makeDisplayObject<Enemy>();
        // Runs once a shared_ptr owns the object, because the portrait's hold listener takes a
        // weak reference from it.
        a->build(model, SCALE, nullptr);
        return a;
    }
    const char* typeName() const override { return "game.view.component.combat.avatar.Enemy"; }
};

}  // namespace game::view::component::combat::avatar
