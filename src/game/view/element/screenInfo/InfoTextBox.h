#pragma once
// A help text on a light orange box, placed by one of its points, with an optional arrow from the
// box toward a pointed-at point beside or above/below the text.
#include <memory>
#include <optional>
#include <string>

#include "core/widget/Text.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::screenInfo {

struct Point2 {
    double x = 0, y = 0;
};

struct InfoTextBoxOptions {
    std::string textMessage;
    std::string textConfig = "info";
    double textWidth = 200;
    std::optional<double> textHeight;
    Point2 position;
    Point2 align{0.5, 0.5};
    std::optional<Point2> pointerPosition;
};

class InfoTextBox : public platform::Group {
public:
    static constexpr double PADDING_X = 20, PADDING_Y = 10, ARROW_WIDTH = 17, ARROW_HEIGHT = 97;
    static std::shared_ptr<InfoTextBox> create(InfoTextBoxOptions options);

    const platform::DisplayObjectPtr& getBox() const { return box; }
    const std::shared_ptr<platform::Image>& getArrow() const { return arrow; }
    const std::shared_ptr<core::widget::Text>& getText() const { return text; }
    const char* typeName() const override { return "game.view.element.screenInfo.InfoTextBox"; }

private:
    platform::DisplayObjectPtr box;
    std::shared_ptr<platform::Image> arrow;
    std::shared_ptr<core::widget::Text> text;
};

}  // namespace game::view::element::screenInfo
