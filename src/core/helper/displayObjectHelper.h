#pragma once
// helper.displayObject: snapshots that redraw after a suspend, validity tests, child positions.
#include <memory>
#include <optional>

#include "platform/display/DisplayObject.h"
#include "platform/display/Snapshot.h"

namespace core::helper::displayObjectHelper {

// A snapshot of width x height placed by its top-left corner. Its group places its content by the
// content's box: the box's top-left corner shows at (offsetX, offsetY) from the snapshot's top-left
// corner. At every application suspend the snapshot is marked for drawing again (until it is removed).
std::shared_ptr<platform::Snapshot> createSnapshot(double width, double height, double offsetX = 0,
                                                   double offsetY = 0);

// True for a display object that has not been removed. Every "no" sends the warning report
// "invalidDisplayObject".
bool isValidDisplayObject(const platform::DisplayObjectPtr& displayObject);
template <class T>
bool isValidDisplayObject(const std::shared_ptr<T>& object) {
    return isValidDisplayObject(std::dynamic_pointer_cast<platform::DisplayObject>(object));
}

// The object's position among its parent's children (from 1); none without a parent.
std::optional<int> getChildIndex(const platform::DisplayObjectPtr& displayObject);

}  // namespace core::helper::displayObjectHelper
