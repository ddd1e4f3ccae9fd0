/*
 * Joins an item's touches to its tap function and its heavy views to a loaded flag. build() needs
 * an item that already has a shared owner, because the touch handler is made from
 * shared_from_this(); hence create() constructs first and builds second. The listener methods
 * forward to that handler and do nothing without one, and onRemove() runs finalize() before the
 * base class's removal.
 */
#include "core/widget/scrollListVertical/Item.h"

namespace core::widget::scrollListVertical {

std::shared_ptr<Item> Item::create(double width, double height, Model model, TapFunction onTap) {
    auto item = platform::makeDisplayObject<Item>(width, height, std::move(model), std::move(onTap));
    item->build();
    return item;
}

Item::Item(double width, double height, Model model, TapFunction onTap)
    : onTapFunc(std::move(onTap)), model(std::move(model)), width_(width), height_(height) {}

void Item::build() {
    // The item has its full size and takes touches before any content is loaded.
    auto hit = std::make_shared<platform::Rect>(width_, height_);
    // Just above zero: the rectangle is practically unseen but not fully transparent.
    hit->alpha = 0.01;
    insert(hit);
    touchHandler = std::make_unique<core::TouchHandler>(shared_from_this());
    touchHandler->addTouchListener("onTap", [this](const core::TouchEvent& e) { return onTap(e); });
}

void Item::load() {
    if (loaded) return;
    // The flag changes after the hook, so a loadResources() that throws leaves the item unloaded
    // and the next load() tries again.
    loadResources();
    loaded = true;
}

void Item::unload() {
    if (!loaded) return;
    unloadResources();
    loaded = false;
}

void Item::addTouchListener(const std::string& name, core::TouchListener onCall) {
    if (touchHandler) touchHandler->addTouchListener(name, std::move(onCall));
}

void Item::removeTouchListener(const std::string& name, const core::TouchListener& onCall) {
    if (touchHandler) touchHandler->removeTouchListener(name, onCall);
}

bool Item::hasTouchListener(const std::string& name) const { return touchHandler && touchHandler->hasTouchListener(name); }

void Item::cancelTouch() {
    if (touchHandler) touchHandler->cancelHold();
}

bool Item::shouldInteract() const { return !shouldInteractCallback || shouldInteractCallback(); }

bool Item::onTap(const core::TouchEvent&) {
    if (!shouldInteract()) return false;
    if (onTapFunc) onTapFunc(model);
    return true;
}

void Item::finalize() {
    removeTouchListener("onTap");
    // Also lets go of whatever the tap function captured.
    onTapFunc = nullptr;
}

void Item::onRemove() {
    finalize();
    platform::Group::onRemove();
}

}  // namespace core::widget::scrollListVertical
