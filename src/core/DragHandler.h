#pragma once
// The drag protocol of draggable views on top of a touch handler: it takes the handler's
// "onDragStart", "onDragging" and "onDragEnd" listeners and calls the operations of Draggable on the
// touched object. A drag whose finger leaves the content area is cancelled.
#include <memory>
#include <optional>

#include "core/TouchHandler.h"
#include "platform/display/Group.h"

namespace core {

// The record of a running drag, as it was at the drag's start.
struct Dragged {
    platform::DisplayObjectPtr element;
    double width = 0, height = 0;  // content size
    double xStart = 0, yStart = 0;
    double rotationStart = 0;
    double xStartScale = 1, yStartScale = 1;
    std::shared_ptr<platform::Group> parent;
};

// What a draggable view offers.
class Draggable {
public:
    virtual ~Draggable() = default;
    virtual bool canDrag(const TouchEvent& event) = 0;
    virtual void onDragStart(const TouchEvent& event, Dragged& dragged) = 0;
    virtual void onDragging(const TouchEvent& event, Dragged& dragged) = 0;
    virtual void onDragEnd(const TouchEvent& event, Dragged& dragged) = 0;
    virtual void onCancelDrag(const TouchEvent& event, Dragged& dragged) = 0;
};

class DragHandler {
public:
    explicit DragHandler(TouchHandler& touchHandler);
    ~DragHandler();
    DragHandler(const DragHandler&) = delete;
    DragHandler& operator=(const DragHandler&) = delete;

    bool isDragging() const { return dragged_.has_value(); }

private:
    bool onDragStart(const TouchEvent& event);
    bool onDragging(const TouchEvent& event);
    bool onDragEnd(const TouchEvent& event);
    void removeListeners();

    TouchHandler* touchHandler_;
    std::optional<Dragged> dragged_;
    std::weak_ptr<platform::DisplayObject> object_;
    platform::DisplayObject::ListenerId finalizeListener_ = 0;
};

}  // namespace core
