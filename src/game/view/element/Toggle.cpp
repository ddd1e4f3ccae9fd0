/*
 * Keeps one boolean and redraws the switch from it. Taps, direct toggles and silent state changes
 * all end in the same redraw, which replaces background and label but keeps one handle object so
 * that it can slide. The first redraw happens during creation and places the handle without
 * motion.
 */
#include "game/view/element/Toggle.h"
#include "core/AssetLoader.h"

#include "game/model/Translate.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element {

std::shared_ptr<Toggle> Toggle::create(bool startState, std::function<void(bool)> onChange) {
    auto t = platform::makeDisplayObject<Toggle>();
    t->state = startState;
    t->onChange = std::move(onChange);
    t->touch = std::make_unique<core::TouchHandler>(t);
    // A raw pointer is enough because the toggle owns the touch handler that holds this listener.
    auto* self = t.get();
    t->touch->addTouchListener("onTap", [self](const core::TouchEvent&) {
        self->toggle();
        return true;
    });
    t->update();
    return t;
}

void Toggle::toggle() {
    state = !state;
    // The owner hears of the change before the redraw. If it calls setState from here to take the
    // change back, the update below draws the restored state.
    if (onChange) onChange(state);
    update();
}

void Toggle::update() {
    if (background) background->removeSelf();
    background = core::AssetLoader::instance().newImageRect(std::string("game/assets/img/ui/toggle/background") + (state ? "On" : "Off") + ".png",
                                         128, 50);
    insert(1, background);
    if (label) label->removeSelf();
    // The label takes the side the handle leaves free: x 15 to 75 when on, 53 to 113 when off,
    // against a handle resting at 70 to 142 or -12 to 60.
    label = core::widget::Text::create(model::translate("general", state ? "on" : "off"),
                                       {.width = 60,
                                        .height = 50,
                                        .x = state ? 15.0 : 128 - 15 - 60.0,
                                        .y = 0,
                                        .fontSize = "info",
                                        .fontColor = "black",
                                        .verticalAlign = "center",
                                        .horizontalAlign = state ? "left" : "right"});
    insert(label);
    const double targetX = state ? HANDLE_ON_X : HANDLE_OFF_X;
    if (!handle) {
        handle = core::AssetLoader::instance().newImageRect("game/assets/img/ui/toggle/handle.png", 72, 75);
        handle->x = targetX;
        handle->y = -7;
        insert(handle);
        return;
    }
    // The label was just inserted again and would otherwise cover the handle.
    handle->toFront();
    platform::TransitionParams p;
    p.properties = {{"x", targetX}};
    p.time = SLIDE_MS;
    p.transition = "outBack";
    platform::Runtime::current().transitions().to(handle, p);
}

}  // namespace game::view::element
