#pragma once
// The highlight behind a hand card: a looping animation that fades in over 350 ms and, unless asked
// to stay, out again over 350 ms, after which the group is empty.
#include <memory>

#include "platform/display/Group.h"

namespace game::view::effect::combat::card {

class Highlight : public platform::Group {
public:
    static constexpr double FADE_MS = 350;
    static std::shared_ptr<Highlight> create();
    void run(bool shouldStayVisible = false);
    // The animation while it shows, null once it has faded out.
    platform::DisplayObjectPtr sprite() const { return sprite_; }
    const char* typeName() const override { return "effect.combat.card.Highlight"; }

private:
    platform::DisplayObjectPtr sprite_;
};

}  // namespace game::view::effect::combat::card
