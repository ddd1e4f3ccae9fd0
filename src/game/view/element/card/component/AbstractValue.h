/*
 * Declares a badge that is configured once through its options and then driven by calls. Instances
 * come from create(), which also builds the content; the constructor alone leaves the badge
 * without number or picture. Value, colour and picture are remembered next to the display objects,
 * so a call can tell whether it changes anything. After removal has begun, the badge is not meant
 * to be used again.
 */
#pragma once
// The image-plus-number badge of cards, spell icons and the combat avatars: a number over an active
// or inactive image, cross-faded image switches, a pop on change, a fade-out on removal, dimming.
// A badge built with `snapshot` draws into one snapshot of its size.
#include <memory>
#include <optional>
#include <functional>
#include <string>

#include "core/widget/Number.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Snapshot.h"
#include "platform/runtime/Transitions.h"

namespace game::view::element::card::component {

// Fixed at creation. The value and font colour here are only the starting ones, while the
// pictures, size and text offsets are used throughout the badge's life.
struct AbstractValueOptions {
    std::optional<bool> snapshot;
    std::optional<double> value;
    std::optional<std::string> fontColor;
    std::optional<std::string> fontSize;
    std::string imageActive;
    // When absent, deactivate() shows `imageActive`.
    std::optional<std::string> imageInactive;
    // The size of the picture, the text box and the snapshot alike; pop() also uses it to stay
    // centred.
    double width = 0, height = 0;
    std::optional<double> textOffsetX, textOffsetY;
};

class AbstractValue : public platform::Group {
public:
    static constexpr double DIMMED_DESATURATION = 0.8;
    static constexpr double DIMMED_TEXT_ALPHA = 0.5;
    static constexpr double DEFAULT_DIMMING_TIME_MS = 400;
    static constexpr double IMAGE_FADE_MS = 600;
    static constexpr double POP_MS = 300;
    // Relative to the scale the badge has at that moment: a badge at 0.8 pops to 1.2.
    static constexpr double POP_SCALE = 1.5;
    static constexpr double REMOVE_FADE_MS = 400;

    static std::shared_ptr<AbstractValue> create(AbstractValueOptions options);
    explicit AbstractValue(AbstractValueOptions options);

    // Replaced by every set(), so a pointer kept from outside goes stale.
    std::shared_ptr<core::widget::Number> text;
    std::shared_ptr<platform::Image> background;
    // Goes to true on animateRemove() or onRemove() and is not reset.
    bool removed = false;
    std::string transitionTag;
    // The running pop only; fades are reached through `transitionTag`.
    platform::TransitionHandle transition;
    // Position and scale from before the latest pop, to which the badge returns.
    double startX = 0, startY = 0, startScaleX = 1, startScaleY = 1;

    void set(std::optional<double> value, std::optional<std::string> fontColor = std::nullopt);
    void activate(bool instant = false);
    void deactivate(bool instant = false, std::optional<std::string> fontColor = std::nullopt);
    // An absent time means 400 ms; 0 applies the dimming at once.
    void setDimming(bool isDimmed, std::optional<double> time = std::nullopt);
    void animateChange(std::optional<double> newValue, std::optional<std::string> fontColor = std::nullopt,
                       int iterations = 1, std::function<void()> onComplete = {});
    void animateAdd(std::function<void()> onComplete = {});
    void animateRemove(std::function<void()> onComplete = {});

    // The value and colour name shown; the current image path.
    std::optional<double> getValue() const { return value_; }
    // The name last given to set(), which can differ from the drawn colour after deactivate().
    const std::string& getColor() const { return color_; }
    const std::string& getDrawnColor() const { return drawnColor_; }
    const std::string& getImageName() const { return imageName_; }
    double badgeWidth() const { return options_.width; }
    double badgeHeight() const { return options_.height; }
    bool isDimmed() const { return dimmed_; }
    bool isSnapshot() const { return static_cast<bool>(snapshot_); }

    const char* typeName() const override { return "card.component.AbstractValue"; }

protected:
    void build();
    void onRemove() override;

private:
    // Number and picture must be inserted through this, or a snapshot badge would draw them
    // outside its snapshot.
    platform::Group& content() { return snapshot_ ? *snapshot_->group() : *this; }
    void refresh();
    void switchImage(const std::string& path, bool instant);
    void pop(int iterations, std::function<void()> onComplete);
    void colorText(const std::string& color);

    AbstractValueOptions options_;
    std::shared_ptr<platform::Snapshot> snapshot_;
    std::optional<double> value_;
    std::string color_ = "white";
    std::string imageName_;
    std::string drawnColor_;  // hex digits of the colour the number is drawn in
    bool dimmed_ = false;
};

}  // namespace game::view::element::card::component
