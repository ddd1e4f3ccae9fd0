/*
 * Stacks children along one axis by a running end position, lastPos: add() places an element
 * there, moves the tail square behind it and then inserts it. Head and tail squares go through the
 * same add(), so padding needs no arithmetic of its own.
 */
#include "core/widget/Group.h"

namespace core::widget {

namespace {
std::shared_ptr<platform::Rect> square(double side) {
    auto r = std::make_shared<platform::Rect>(side, side);
    r->alpha = 0;
    return r;
}
}  // namespace

std::shared_ptr<Group> Group::create(const std::string& isHorizontal, GroupPadding padding) {
    auto group = platform::makeDisplayObject<Group>(isHorizontal == "horizontal");
    if (padding.head) group->add(square(*padding.head));
    if (padding.tail) {
        group->tail_ = square(*padding.tail);
        // Added without advancing lastPos, so the next element takes the tail's place and pushes
        // it on: with head 10 and an element 50 wide, the element spans 10 to 60 and the tail
        // moves to 60.
        group->add(group->tail_, 0, std::nullopt, true);
    }
    return group;
}

platform::DisplayObjectPtr Group::add(const platform::DisplayObjectPtr& element, double offset,
                                      const std::optional<std::string>& alignment, bool ignoreForPositioning) {
    // Along the axis.
    const double pos = lastPos + offset;
    if (isHorizontal) element->x = pos;
    else element->y = pos;
    const platform::Bounds eb = element->boundsInParent();
    const double end = pos + (isHorizontal ? eb.width() : eb.height());
    if (tail_ && element != tail_) {
        if (isHorizontal) tail_->x = end;
        else tail_->y = end;
    }
    if (!ignoreForPositioning) lastPos = end;

    // Across the axis, measured before the element is inserted.
    if (alignment) {
        const double factor = *alignment == "center" ? 0.5 : *alignment == "bottom" ? 1.0 : 0.0;
        const platform::Bounds own = childrenBounds();
        double cross;
        if (isHorizontal) cross = y + factor * (own.height() - eb.height());
        else cross = x + factor * (own.width() - eb.width());
        // An element larger than the group would start before 0, so the children move instead.
        // Centred in a row at y 0, own height 40 and element height 100 give -30: the children
        // shift down by 30 and the element sits at 0.
        if (cross < 0) {
            for (const auto& child : children()) {
                if (isHorizontal) child->y -= cross;
                else child->x -= cross;
            }
            cross = 0;
        }
        if (isHorizontal) element->y = cross;
        else element->x = cross;
    }
    insert(element);
    return element;
}

}  // namespace core::widget
