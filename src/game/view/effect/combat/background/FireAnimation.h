#pragma once
// The combat background's fire: "combat.background.fireanimation" ("idle", frames 1 to 25 in 1000 ms,
// endless, scale 5), rising to 0.75 of its height for the player's turn and sinking to 0.5 for the
// opponent's in 1000 ms (ease-in-out cubic). Removal cancels its moves.
#include <memory>
#include <string>

#include "game/view/effect/Sprite.h"

namespace game::view::effect::combat::background {

class FireAnimation : public platform::Group {
public:
    static constexpr double PLAYER_FACTOR = 0.75, ENEMY_FACTOR = 0.5, MOVE_MS = 1000;
    static std::shared_ptr<FireAnimation> create(const std::shared_ptr<platform::Group>& parent);
    void runSequence(const std::string& sequence);
    void playerTurn();
    void enemyTurn();
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    const char* typeName() const override { return "game.view.effect.combat.background.FireAnimation"; }

protected:
    void onRemove() override;

private:
    void moveTo(double factor);
    std::shared_ptr<Sprite> sprite_;
    std::string tag_;
};

}  // namespace game::view::effect::combat::background
