#pragma once
// A display group that renders its content as one snapshot of a fixed size, or holds its content
// itself; the form is decided at construction. Faces and face parts build on it; the card views
// move the snapshot's corners for flips and tilts.
#include <memory>

#include "core/ProgrammingError.h"
#include "platform/display/Group.h"
#include "platform/display/Snapshot.h"

namespace game::view::element::card {

class SnapshotOrGroup : public platform::Group {
public:
    // Puts the object into the snapshot's content or into the group.
    void insert(const platform::DisplayObjectPtr& object) { content().insert(object); }
    void insert(int index, const platform::DisplayObjectPtr& object) { content().insert(index, object); }

    // The snapshot, null for a plain group.
    const std::shared_ptr<platform::Snapshot>& snapshot() const { return snapshot_; }
    bool isSnapshot() const { return static_cast<bool>(snapshot_); }
    // The group that holds the content.
    platform::Group& content() { return snapshot_ ? *snapshot_->group() : static_cast<platform::Group&>(*this); }
    const platform::Group& content() const {
        return snapshot_ ? *snapshot_->group() : static_cast<const platform::Group&>(*this);
    }
    std::shared_ptr<platform::Group> contentGroup() {
        return snapshot_ ? snapshot_->group() : std::static_pointer_cast<platform::Group>(shared_from_this());
    }

    // The fixed size for a snapshot, else the content's current size.
    virtual double getWidth() const { return snapshot_ ? snapshot_->width() : content().width(); }
    virtual double getHeight() const { return snapshot_ ? snapshot_->height() : content().height(); }

    // The object whose corners a flip or tilt moves: the snapshot, or the group itself.
    platform::DisplayObjectPtr distortable() {
        return snapshot_ ? std::static_pointer_cast<platform::DisplayObject>(snapshot_) : shared_from_this();
    }
    // Marks the snapshot for drawing again.
    void refresh() {
        if (snapshot_) snapshot_->invalidate();
    }

    // Makes the snapshot form; called once, at construction (content offset as createSnapshot of helper.displayObject takes it).
    void makeSnapshot(double width, double height, double offsetX = 0, double offsetY = 0);

protected:
    std::shared_ptr<platform::Snapshot> snapshot_;
};

}  // namespace game::view::element::card
