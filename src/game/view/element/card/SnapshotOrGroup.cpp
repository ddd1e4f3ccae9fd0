/*
 * Attaches the snapshot through the base class's insert, since the class's own would put the
 * snapshot into its own content.
 */
#include "game/view/element/card/SnapshotOrGroup.h"

#include "core/helper/displayObjectHelper.h"

namespace game::view::element::card {

void SnapshotOrGroup::makeSnapshot(double width, double height, double offsetX, double offsetY) {
    snapshot_ = core::helper::displayObjectHelper::createSnapshot(width, height, offsetX, offsetY);
    platform::Group::insert(snapshot_);
}

}  // namespace game::view::element::card
