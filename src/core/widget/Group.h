#pragma once
// A stacking layout group: each added element is placed after the previous one along one axis
// (x for a row, y for a column) and optionally aligned across it. Head and tail padding are
// invisible squares before the first element and after the last.
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace core::widget {

struct GroupPadding {
    std::optional<double> head{}, tail{};
};

class Group : public platform::Group {
public:
    // "horizontal" gives a row; any other value a column.
    static std::shared_ptr<Group> create(const std::string& isHorizontal = "", GroupPadding padding = {});

    explicit Group(bool horizontal) : isHorizontal(horizontal) {}

    // Places and inserts the element on top and returns it. alignment "center" or "bottom" (any
    // other value: the near side; absent: the cross position is left as it is).
    platform::DisplayObjectPtr add(const platform::DisplayObjectPtr& element, double offset = 0,
                                   const std::optional<std::string>& alignment = std::nullopt,
                                   bool ignoreForPositioning = false);

    const char* typeName() const override { return "core.widget.Group"; }

protected:
    bool isHorizontal;
    double lastPos = 0;

private:
    std::shared_ptr<platform::Rect> tail_;
};

}  // namespace core::widget
