#pragma once
// What the two tutorial fingers share: an animator finger (hidden and paused until started) that
// shows where to tap or moves from a start to an end point at 0.25 units per ms with in-out
// quadratic easing. Coordinates are content coordinates (the finger group stands at 0, 0). The
// moves carry the finger's own tag.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/animator/Animator.h"
#include "platform/display/Group.h"

namespace game::view::component::tutorial {

class Finger : public platform::Group {
public:
    static constexpr double DRAG_SPEED_PIXEL_PER_MS = 0.25;

    // iterations 0 repeats the move without end; the callback runs when the last move ends.
    virtual void startDragging(double startX, double startY, double endX, double endY, int iterations = 1,
                               std::function<void()> callback = {});
    virtual void stopDragging();

    const std::shared_ptr<core::animator::Animator>& getAnimation() const { return animation_; }
    bool isMoving() const { return moving_; }
    const std::string& getTag() const { return tag_; }

protected:
    // Builds the animator of the layout, hidden and paused.
    void build(const std::string& layout);
    virtual void show() = 0;
    virtual void hide() = 0;
    // Plays the animation at (x, y); a missing coordinate keeps the current one.
    void playAt(std::optional<double> x, std::optional<double> y);
    void pauseAnimation();
    void onRemove() override;

    std::shared_ptr<core::animator::Animator> animation_;
    std::string tag_;

private:
    void moveOnce(double sx, double sy, double ex, double ey, int remaining, std::shared_ptr<std::function<void()>> callback);
    bool moving_ = false;
};

}  // namespace game::view::component::tutorial
