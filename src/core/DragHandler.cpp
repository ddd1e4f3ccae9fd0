/*
 * Turns the three drag events of a touch handler into calls on the touched object, when that
 * object is a Draggable. An accepted start stores a Dragged record, moves pass it on, and an end
 * or a cancel takes it away; without a record, moves and ends are declined with false. The
 * listeners are dropped when the touched object is finalised or this handler is destroyed,
 * whichever comes first.
 */
#include "core/DragHandler.h"

#include "platform/display/Display.h"

namespace core {
namespace {
Draggable* draggableOf(const TouchEvent& event) { return dynamic_cast<Draggable*>(event.target.get()); }
}  // namespace

DragHandler::DragHandler(TouchHandler& touchHandler) : touchHandler_(&touchHandler) {
    touchHandler.addTouchListener("onDragStart", [this](const TouchEvent& e) { return onDragStart(e); });
    touchHandler.addTouchListener("onDragging", [this](const TouchEvent& e) { return onDragging(e); });
    touchHandler.addTouchListener("onDragEnd", [this](const TouchEvent& e) { return onDragEnd(e); });
    object_ = touchHandler.object();
    if (auto o = object_.lock()) {
        // Finalising clears the handler pointer too, so the destructor's later removeListeners
        // returns at once.
        finalizeListener_ = o->addEventListener("finalize", [this](const platform::DisplayEvent&) {
            removeListeners();
            return false;
        });
    }
}

DragHandler::~DragHandler() {
    if (auto o = object_.lock()) o->removeEventListener(finalizeListener_);
    removeListeners();
}

void DragHandler::removeListeners() {
    if (!touchHandler_) return;
    touchHandler_->removeTouchListener("onDragStart");
    touchHandler_->removeTouchListener("onDragging");
    touchHandler_->removeTouchListener("onDragEnd");
    touchHandler_ = nullptr;
    dragged_.reset();
}

bool DragHandler::onDragStart(const TouchEvent& event) {
    Draggable* target = draggableOf(event);
    // A refused start also clears a leftover record, so the moves that follow are not taken for an
    // earlier drag.
    if (!target || !target->canDrag(event)) {
        dragged_.reset();
        return false;
    }
    const auto& element = event.target;
    Dragged d;
    d.element = element;
    d.width = element->contentWidth();
    d.height = element->contentHeight();
    d.xStart = element->x;
    d.yStart = element->y;
    d.rotationStart = element->rotation;
    d.xStartScale = element->xScale;
    d.yStartScale = element->yScale;
    d.parent = element->parent();
    // Stored before the view is told: isDragging() is already true inside its onDragStart, and
    // changes it makes to the record are seen by later moves.
    dragged_ = std::move(d);
    target->onDragStart(event, *dragged_);
    return true;
}

bool DragHandler::onDragging(const TouchEvent& event) {
    if (!dragged_) return false;
    Draggable* target = draggableOf(event);
    double w = 0, h = 0;
    if (platform::Display::exists()) {
        w = platform::Display::current().contentWidth();
        h = platform::Display::current().contentHeight();
    }
    // The borders count as outside: with a width of 320, x = 319 goes on and x = 320 cancels.
    // Without a display both sizes are 0, so the first move cancels.
    const bool outside = event.x <= 0 || event.y <= 0 || event.x >= w || event.y >= h;
    if (outside) {
        // The record is taken out before the callback, so isDragging() is false inside it and the
        // rest of the same touch is ignored.
        Dragged d = std::move(*dragged_);
        dragged_.reset();
        if (target) target->onCancelDrag(event, d);
    } else if (target) {
        target->onDragging(event, *dragged_);
    }
    return true;
}

bool DragHandler::onDragEnd(const TouchEvent& event) {
    if (!dragged_) return false;
    Dragged d = std::move(*dragged_);
    dragged_.reset();
    if (Draggable* target = draggableOf(event)) target->onDragEnd(event, d);
    return true;
}

}  // namespace core
