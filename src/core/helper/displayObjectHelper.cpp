/*
 * Ties suspend handling to the life of each snapshot and answers small questions about display
 * objects. createSnapshot registers with the suspend handler and unregisters on finalize; the
 * other two functions only read the object they get.
 */
#include "core/helper/displayObjectHelper.h"

#include "core/SuspendResumeHandler.h"
#include "core/helper/errorReport.h"
#include "platform/display/Group.h"

namespace core::helper::displayObjectHelper {

std::shared_ptr<platform::Snapshot> createSnapshot(double width, double height, double offsetX, double offsetY) {
    auto snapshot = platform::Snapshot::create(width, height);
    const auto& group = snapshot->group();
    group->anchorChildren = true;
    group->anchorX = 0;
    group->anchorY = 0;
    group->x = offsetX;
    group->y = offsetY;
    if (auto& handler = suspendResumeHandler()) {
        // Held weakly, so the suspend handler does not keep a dropped snapshot alive.
        std::weak_ptr<platform::Snapshot> weak = snapshot;
        auto remover = handler->addSuspendListener([weak] {
            if (auto s = weak.lock()) s->invalidate();
        });
        // Takes the suspend listener off the handler when the snapshot is finalized. It captures
        // only the remover, not the snapshot, which would otherwise own a reference to itself.
        snapshot->addEventListener("finalize", [remover](const platform::DisplayEvent&) {
            if (remover) remover();
            return false;
        });
    }
    return snapshot;
}

bool isValidDisplayObject(const platform::DisplayObjectPtr& displayObject) {
    if (displayObject && !displayObject->isRemoved()) return true;
    errorReport::logWarning("invalidDisplayObject");
    return false;
}

std::optional<int> getChildIndex(const platform::DisplayObjectPtr& displayObject) {
    if (!displayObject) return std::nullopt;
    auto parent = displayObject->parent();
    if (!parent) return std::nullopt;
    return parent->indexOf(displayObject.get());
}

}  // namespace core::helper::displayObjectHelper
