#pragma once
// The text panel of a tutorial step: a papyrus box with a translated text and, for tap to
// continue, the marker in its bottom-right corner. It is placed by alignment or by an offset from
// the screen's centre, fades in (after 1500 ms when delayed) and then calls back; the marker
// shimmers from 4000 ms after the fade-in started. Its timers and transitions carry a tag of its
// own and end when the box is removed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/display/Group.h"
#include "platform/runtime/Timers.h"

namespace game::view::effect::codeEffect {
class BloomEffect;
}

namespace game::view::component::tutorial {

// "left" / "right" (x), "top" / "bottom" (y), or an offset from the screen's centre.
using BoxPosition = std::variant<double, std::string>;

class TutorialTextBox : public platform::Group {
public:
    static constexpr double APPEARANCE_DELAY = 1500;
    static constexpr double FADE_IN_DURATION = 300;
    static constexpr double FADE_OUT_DURATION = 0;
    static constexpr double SCREEN_EDGE_MARGIN = 20;
    static constexpr double STANDARD_X_OFFSET = -90;
    static constexpr double STANDARD_Y_OFFSET = 0;
    static constexpr double TEXT_OFFSET_X = 55;
    static constexpr double TEXT_OFFSET_Y = 45;
    static constexpr double BOX_WIDTH = 812;
    static constexpr double BOX_HEIGHT_ADD = 90;
    static constexpr double TEXT_WIDTH = BOX_WIDTH - 1.5 * TEXT_OFFSET_X;
    static constexpr const char* MARKER_IMAGE = "game/assets/img/ui/tutorial/further.png";
    static constexpr double MARKER_WIDTH = 32, MARKER_HEIGHT = 42;
    static constexpr double MARKER_RIGHT = 62, MARKER_BOTTOM = 72, MARKER_HEIGHT_ADD = 32;
    static constexpr double SHIMMER_FIRST_MS = 4000, SHIMMER_MS = 1300, SHIMMER_EVERY_MS = 2000;
    static constexpr const char* SHIMMER_EFFECT = "LeftTopToRightBottomStrong";

    static std::shared_ptr<TutorialTextBox> create(const std::string& msg, BoxPosition x = STANDARD_X_OFFSET,
                                                   BoxPosition y = STANDARD_Y_OFFSET, bool delayAppearance = false,
                                                   std::function<void()> callbackWhenVisible = {},
                                                   bool displayTapToContinueText = false, double textHeightOffset = 0,
                                                   double boxWidth = BOX_WIDTH);

    // Hides the box at once (0 ms), stops the shimmer, then the callback.
    void fadeOut(std::function<void()> callbackWhenInvisible = {});
    double getShowDelay() const { return delayAppearance_ ? APPEARANCE_DELAY : 0; }
    bool isFullyVisible() const { return visible_; }
    const platform::DisplayObjectPtr& getMarker() const { return marker_; }
    const char* typeName() const override { return "game.view.component.tutorial.TutorialTextBox"; }

protected:
    void onRemove() override;

private:
    void build(const std::string& msg, const BoxPosition& x, const BoxPosition& y, bool tapToContinue, double textHeightOffset,
               double boxWidth);
    void fadeIn(std::function<void()> callbackWhenVisible);
    void shimmer();
    void stopShimmer();

    std::string tag_;
    bool delayAppearance_ = false;
    bool visible_ = false;
    platform::DisplayObjectPtr marker_;
    std::optional<platform::TimerHandle> shimmerTimer_;
    bool shimmering_ = false;
    std::shared_ptr<effect::codeEffect::BloomEffect> shimmerEffect_;
};

}  // namespace game::view::component::tutorial
