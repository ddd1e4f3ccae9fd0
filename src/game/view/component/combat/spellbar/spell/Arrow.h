#pragma once
// The particle line of a spell being aimed: purple particles drifting slowly upwards along a line
// that starts at the arrow's origin and points at the targeting ring.
#include <functional>
#include <memory>

#include "platform/display/Emitter.h"
#include "platform/display/Group.h"

namespace game::view::component::combat::spellbar::spell {

class Arrow : public platform::Group {
public:
    static constexpr double START_X = 10, START_Y = -20, END_X = 180, END_Y = -15;
    static constexpr double STRETCH_UNIT = 200, HIDE_MS = 200;
    static constexpr int PER_EMISSION = 10;
    static constexpr double EMISSION_MS = 80, FADE_OUT_MS = 1000, TINT_MS = 200, GRAVITY_Y = -0.02;

    static std::shared_ptr<Arrow> create();

    std::shared_ptr<platform::Emitter> emitter;

    // Points the line from the arrow's screen position at the screen point.
    void update(double targetX, double targetY);
    // The line fades out in 200 ms, then the arrow goes and calls back.
    void hide(std::function<void()> onComplete = {});

    // The emitter's line end, in the arrow's own coordinates.
    double lineEndX() const { return endX_; }
    double lineEndY() const { return endY_; }
    const char* typeName() const override { return "game.view.component.combat.spellbar.spell.Arrow"; }

private:
    double endX_ = 0, endY_ = 0;
};

}  // namespace game::view::component::combat::spellbar::spell
