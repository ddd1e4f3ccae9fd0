#pragma once
// The tap-and-hold finger (layout "tutorial/TapAndHoldFinger"), shown and hidden by alpha; it has
// no touch detector.
#include <memory>
#include <optional>

#include "game/view/component/tutorial/Finger.h"

namespace game::view::component::tutorial {

class TutorialTapAndHold : public Finger {
public:
    static constexpr const char* LAYOUT = "game/config/animator/tutorial/TapAndHoldFinger.json";

    static std::shared_ptr<TutorialTapAndHold> create();

    void startTapAndHold(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt) { playAt(x, y); }
    void stopTapAndHold() { pauseAnimation(); }
    const char* typeName() const override { return "game.view.component.tutorial.TutorialTapAndHold"; }

protected:
    void show() override;
    void hide() override;
};

}  // namespace game::view::component::tutorial
