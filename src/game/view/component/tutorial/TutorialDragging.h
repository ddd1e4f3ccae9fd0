#pragma once
// The tapping and dragging finger (layout "tutorial/TappingFinger"). While it drags, a touch
// detector over the whole screen, on top of the stage, hides the finger at every touch that
// begins and shows it again 8000 ms after the last one; the detector never takes a touch.
#include <memory>
#include <optional>

#include "game/view/component/tutorial/Finger.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Timers.h"

namespace game::view::component::tutorial {

class TutorialDragging : public Finger {
public:
    static constexpr const char* LAYOUT = "game/config/animator/tutorial/TappingFinger.json";
    static constexpr double RESHOW_HAND_AFTER_MS = 8000;

    static std::shared_ptr<TutorialDragging> create();

    void startDragging(double startX, double startY, double endX, double endY, int iterations = 1,
                       std::function<void()> callback = {}) override;
    // Stops the move and takes the touch detector away.
    void stopDragging() override;
    void startTapping(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt);
    void stopTapping();

    const std::shared_ptr<platform::Rect>& getTouchDetector() const { return detector_; }
    const char* typeName() const override { return "game.view.component.tutorial.TutorialDragging"; }

protected:
    void show() override;
    void hide() override;
    void onRemove() override;

private:
    void makeDetector();
    void cancelReshow();
    std::shared_ptr<platform::Rect> detector_;
    std::optional<platform::TimerHandle> reshow_;
};

}  // namespace game::view::component::tutorial
