#pragma once
// A tooltip: a title and a description on a light orange box with an arrow below the box
// ("bottom", the default) or above it ("top"). setPosition keeps the box inside the screen while
// the arrow stays at its place.
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element {

class Tooltip : public platform::Group {
public:
    static constexpr double BOX_WIDTH = 300, PADDING_X = 20, PADDING_Y = 10;
    static constexpr double ARROW_WIDTH = 17, ARROW_HEIGHT = 97, ARROW_SCALE = 0.3;

    static std::shared_ptr<Tooltip> create(const std::string& title, const std::string& description,
                                           const std::string& direction = "bottom");

    void setPosition(double x, double y);
    const std::shared_ptr<platform::Group>& getBoxGroup() const { return boxGroup; }
    const std::shared_ptr<platform::Image>& getArrow() const { return arrow; }
    const char* typeName() const override { return "game.view.element.Tooltip"; }

private:
    std::string direction;
    std::shared_ptr<platform::Group> boxGroup;
    std::shared_ptr<platform::Image> arrow;
};

}  // namespace game::view::element
