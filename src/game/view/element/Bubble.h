#pragma once
// A speech bubble sized around a text, with a pointer on one of its sides ("bottom" by default,
// "top", "left", "right"). Images from "game/assets/img/ui/bubble/".
#include <memory>
#include <optional>
#include <string>

#include "core/widget/Text.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element {

struct BubbleOptions {
    std::optional<std::string> direction{};
    std::optional<std::string> text{};
    core::widget::TextOptions textOptions{};  // fontColor "black" and fontSize 30 by default
};

class Bubble : public platform::Group {
public:
    static constexpr const char* IMAGE_DIRECTORY = "game/assets/img/ui/bubble/";
    static constexpr double POINTER_WIDTH = 73, POINTER_HEIGHT = 37;

    static std::shared_ptr<Bubble> create(BubbleOptions options = {});

    const std::string& getDirection() const { return direction_; }
    const std::shared_ptr<platform::Image>& getPointer() const { return pointer_; }
    const std::shared_ptr<core::widget::Text>& getText() const { return text_; }
    // The bubble's frame size (the pointer not counted).
    double bubbleWidth() const { return bubbleWidth_; }
    double bubbleHeight() const { return bubbleHeight_; }

    const char* typeName() const override { return "game.view.element.Bubble"; }

private:
    void build(BubbleOptions options);

    std::string direction_ = "bottom";
    std::shared_ptr<core::widget::Text> text_;
    std::shared_ptr<platform::Image> pointer_;
    double bubbleWidth_ = 0, bubbleHeight_ = 0;
};

}  // namespace game::view::element
