#pragma once
// The combat background's lava lines: eight masked jpg pegs in two rows and the main line, whose
// animated masks grow and shrink with the turn. run() starts the main line and plays
// "K4_Card_Fireline_Horizontal_01"; showActive(type) lights the player's (lower) row for "self" and
// the opponent's (upper) row otherwise, playing a vertical fire-line sound.
#include <memory>
#include <string>
#include <vector>

#include "game/view/effect/Sprite.h"

namespace game::view::effect::combat::background {

class LavaLines : public platform::Group {
public:
    static constexpr int MASK_FRAMES = 19, MAIN_MASK_FRAMES = 8;
    static std::shared_ptr<LavaLines> create();
    void run();
    void showActive(const std::string& type);
    // Pegs left to right: upper row (peg numbers 5 to 8), then lower row (1 to 4).
    const std::vector<std::shared_ptr<Sprite>>& upperRow() const { return upper_; }
    const std::vector<std::shared_ptr<Sprite>>& lowerRow() const { return lower_; }
    const std::shared_ptr<Sprite>& mainLine() const { return main_; }
    static int maskNumber(int peg);  // 1..8 -> 4, 3, 2, 1, 8, 7, 6, 5
    const char* typeName() const override { return "game.view.effect.combat.background.LavaLines"; }

private:
    std::vector<std::shared_ptr<Sprite>> upper_, lower_;
    std::shared_ptr<Sprite> main_;
    bool first_ = true;
};

}  // namespace game::view::effect::combat::background
