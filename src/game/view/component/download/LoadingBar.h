#pragma once
// The download bar: 566 by 12, a track with the fill clipped to the share done from the left, and
// while paused the paused fill instead, blinking.
#include <memory>
#include <string>

#include "game/view/element/FillFrame.h"
#include "platform/display/Group.h"

namespace game::view::component::download {

class LoadingBar : public platform::Group {
public:
    static constexpr double WIDTH = 566, HEIGHT = 12;
    static constexpr double BLINK_INTERVAL_MS = 1500, BLINK_FADE_MS = 1490;
    static constexpr double BLINK_LOW_ALPHA = 0.1;

    static std::shared_ptr<LoadingBar> create();

    // floor(566 * current / total) points of the fill; none when total is 0.
    void setProgress(double current, double total);
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    double shownWidth() const { return full_->shownWidth(); }
    const char* typeName() const override { return "game.view.component.download.LoadingBar"; }

protected:
    void onRemove() override;

private:
    void blink();

    std::shared_ptr<element::FillFrame> full_, pausedFill_;
    bool paused_ = false;
    std::string tag_;
};

}  // namespace game::view::component::download
