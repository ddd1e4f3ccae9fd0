#pragma once
// The opponent's side (side 2): a play calls back at once and remembers where the card left the
// hand; the positioning flies a copy from there onto the field and calls back when it has landed
// (at once, reported, when the field holds no card).
#include <memory>

#include "game/view/component/combat/Character.h"

namespace game::view::component::combat {

class Enemy : public Character {
public:
    static constexpr double POSITION_DELAY_MS = 200, POSITION_MS = 400, LAND_MS = 200;

    static std::shared_ptr<Enemy> create(const std::shared_ptr<platform::Group>& animationLayer,
                                         const std::shared_ptr<Battlefield>& battlefield,
                                         const std::shared_ptr<model::combat::character::Abstract>& model);

    void animatePlayCard(int handSlot, int field, screen::Done done) override;
    void animatePositionCard(int field, screen::Done done) override;
    const char* typeName() const override { return "game.view.component.combat.Enemy"; }

private:
    std::optional<screen::Point> playStart_;
};

}  // namespace game::view::component::combat
