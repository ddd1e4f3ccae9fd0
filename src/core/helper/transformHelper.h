#pragma once
// helper.transform: moving objects between groups, coordinate conversion and centring.
#include <memory>
#include <optional>

#include "platform/display/Group.h"

namespace core::helper::transformHelper {

struct FormerPlace {
    std::shared_ptr<platform::Group> parent;
    std::optional<int> index;
};

// Moves the object into a new, empty group at the top level of the stage; gives its former parent
// and position there.
FormerPlace unparent(const platform::DisplayObjectPtr& displayObject);
// Inserts the object into newParent at `index` (from 1), or on top.
void parent(const platform::DisplayObjectPtr& displayObject, const std::shared_ptr<platform::Group>& newParent,
            std::optional<int> index = std::nullopt);

// The screen point in the object's own coordinates counted from its box's top-left corner; for a
// group that does not anchor its children, in its children's coordinates.
platform::Point contentToLocal(const platform::DisplayObjectPtr& displayObject, double x, double y);
// The screen position of the object's own origin (its position point).
platform::Point localToContent(const platform::DisplayObjectPtr& displayObject);

// Moves the object into newParent so that it stays where it was on the screen and keeps its size there.
void reparentKeepScreenPosition(const platform::DisplayObjectPtr& displayObject,
                                const std::shared_ptr<platform::Group>& newParent,
                                std::optional<int> index = std::nullopt);

// x = (parent's on-screen width - object's) / 2, y likewise; parent defaults to the object's own.
void centerInParent(const platform::DisplayObjectPtr& displayObject,
                    const platform::DisplayObjectPtr& parent = nullptr);
// x = reference's x + (reference's on-screen width - object's) / 2, y likewise; without a reference
// the screen (no position, the content size) is the reference.
void centerTo(const platform::DisplayObjectPtr& displayObject, const platform::DisplayObjectPtr& reference = nullptr);

}  // namespace core::helper::transformHelper
