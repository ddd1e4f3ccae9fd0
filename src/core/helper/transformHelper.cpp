/*
 * Moves display objects between groups, converts between screen and object coordinates, and
 * centres objects. reparentKeepScreenPosition combines the parts: it measures the object, moves it
 * with parent, then corrects position and scale. A missing required object throws ProgrammingError
 * before anything is changed.
 */
#include "core/helper/transformHelper.h"

#include "core/ProgrammingError.h"
#include "core/helper/displayObjectHelper.h"
#include "platform/display/Display.h"

namespace core::helper::transformHelper {

FormerPlace unparent(const platform::DisplayObjectPtr& displayObject) {
    if (!displayObject) throw ProgrammingError("unparent: no display object");
    // Read before the inserts below, which change the parent. The two values fit the arguments of
    // parent() for putting the object back, provided it had a parent.
    FormerPlace former{displayObject->parent(), displayObjectHelper::getChildIndex(displayObject)};
    auto holder = platform::Group::create();
    platform::Display::current().stage()->insert(holder);
    // The object's x, y and scale are not adjusted here, so its place on the screen may differ
    // under the new holder.
    holder->insert(displayObject);
    return former;
}

void parent(const platform::DisplayObjectPtr& displayObject, const std::shared_ptr<platform::Group>& newParent,
            std::optional<int> index) {
    if (!displayObject || !newParent) throw ProgrammingError("parent: no display object or no parent");
    if (index)
        newParent->insert(*index, displayObject);
    else
        newParent->insert(displayObject);
}

platform::Point contentToLocal(const platform::DisplayObjectPtr& displayObject, double x, double y) {
    if (!displayObject) throw ProgrammingError("contentToLocal: no display object");
    // isGroup() is what makes the static cast valid. Groups that anchor their children go on to
    // the box calculation below.
    if (displayObject->isGroup()) {
        auto group = std::static_pointer_cast<platform::Group>(displayObject);
        if (!group->anchorChildren) return displayObject->contentToLocal(x, y);
    }
    // In the object's own frame, then from the top-left corner of its extent there.
    platform::Point p = displayObject->worldMatrix().inverse().apply(x, y);
    platform::Bounds box = displayObject->boundsInNode();
    // An empty box has no corner to count from, so the point stays relative to the object's
    // origin.
    if (box.empty) return p;
    // With p = (5, 5) and a box starting at (-50, -20) the result is (55, 25).
    return {p.x - box.xMin, p.y - box.yMin};
}

platform::Point localToContent(const platform::DisplayObjectPtr& displayObject) {
    if (!displayObject) throw ProgrammingError("localToContent: no display object");
    // Applying the world matrix to (0, 0) leaves just its translation, which is where the origin
    // lands on the screen.
    return displayObject->worldMatrix().apply(0, 0);
}

void reparentKeepScreenPosition(const platform::DisplayObjectPtr& displayObject,
                                const std::shared_ptr<platform::Group>& newParent, std::optional<int> index) {
    if (!displayObject || !newParent) throw ProgrammingError("reparentKeepScreenPosition: no object or parent");
    // Position and size are taken before the move, because afterwards they depend on newParent's
    // transform.
    const platform::Point screen = localToContent(displayObject);
    const double width = displayObject->contentWidth();
    const double height = displayObject->contentHeight();
    // Where the new parent's children coordinates put that screen point.
    const platform::Point inChildren = newParent->contentToLocal(screen.x, screen.y);
    parent(displayObject, newParent, index);
    displayObject->x = inChildren.x;
    displayObject->y = inChildren.y;
    const double newWidth = displayObject->contentWidth();
    const double newHeight = displayObject->contentHeight();
    // The measured size already includes the current scale, so the correction multiplies it: a
    // width of 100 that became 50 doubles xScale. A size of 0 is skipped, as it would divide by
    // zero.
    if (newWidth > 0) displayObject->xScale *= width / newWidth;
    if (newHeight > 0) displayObject->yScale *= height / newHeight;
}

void centerInParent(const platform::DisplayObjectPtr& displayObject, const platform::DisplayObjectPtr& parentObject) {
    if (!displayObject) throw ProgrammingError("centerInParent: no display object");
    // parentObject serves only as a measure; the object is not inserted into it.
    platform::DisplayObjectPtr p = parentObject ? parentObject : platform::DisplayObjectPtr(displayObject->parent());
    if (!p) throw ProgrammingError("centerInParent: no parent");
    // A parent 200 wide and an object 50 wide give x = 75. A larger object gets a negative
    // position.
    displayObject->x = (p->contentWidth() - displayObject->contentWidth()) / 2;
    displayObject->y = (p->contentHeight() - displayObject->contentHeight()) / 2;
}

void centerTo(const platform::DisplayObjectPtr& displayObject, const platform::DisplayObjectPtr& reference) {
    if (!displayObject) throw ProgrammingError("centerTo: no display object");
    double rx = 0, ry = 0, rw, rh;
    if (reference) {
        // Taken as it stands, without conversion between parents. A reference at x = 10, 100 wide,
        // puts an object 40 wide at 10 + 30 = 40.
        rx = reference->x;
        ry = reference->y;
        rw = reference->contentWidth();
        rh = reference->contentHeight();
    } else {
        rw = platform::Display::current().contentWidth();
        rh = platform::Display::current().contentHeight();
    }
    displayObject->x = rx + (rw - displayObject->contentWidth()) / 2;
    displayObject->y = ry + (rh - displayObject->contentHeight()) / 2;
}

}  // namespace core::helper::transformHelper
