#pragma once
// A fill image inside a clipping frame anchored at its left edge: the frame's width decides how
// much of the fill shows, from the left. A width of 0 shows nothing.
#include <memory>
#include <string>

#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element {

class FillFrame : public platform::Container {
public:
    static std::shared_ptr<FillFrame> create(const std::string& fillImage, double width, double height);
    FillFrame(double width, double height) : platform::Container(width, height), fullWidth_(width) {}

    // Shows `width` points of the fill (clamped to 0 .. the full width).
    void setShownWidth(double width);
    double shownWidth() const { return width(); }
    double fullWidth() const { return fullWidth_; }
    const char* typeName() const override { return "game.view.element.FillFrame"; }

private:
    double fullWidth_;
    std::shared_ptr<platform::Image> fill_;
};

}  // namespace game::view::element
