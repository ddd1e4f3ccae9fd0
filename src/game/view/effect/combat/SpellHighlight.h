#pragma once
// The highlight pulse behind a spell icon: a looping animation that fades in over 350 ms and,
// unless asked to stay, out again over 350 ms, after which the group is empty.
#include <memory>

#include "platform/display/Group.h"

namespace game::view::effect::combat {

class SpellHighlight : public platform::Group {
public:
    static constexpr double FADE_MS = 350;
    static std::shared_ptr<SpellHighlight> create();
    void run(bool shouldStayVisible = false);
    platform::DisplayObjectPtr sprite() const { return sprite_; }
    const char* typeName() const override { return "effect.combat.SpellHighlight"; }

private:
    platform::DisplayObjectPtr sprite_;
};

}  // namespace game::view::effect::combat
