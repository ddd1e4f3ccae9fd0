/*
 * Builds a centred window with content, an optional title and a tap handler, from sizes kept in
 * options. onCreate fixes the order and calls virtual methods for the single parts, so subclasses
 * replace parts and not the sequence. recreate drops the built parts and runs the same sequence
 * again with the stored params and the current options.
 */
#include "game/view/overlay/abstract/Popup.h"

#include "core/widget/Text.h"
#include "game/view/element/box/OrangeBright.h"
#include "platform/display/Display.h"

namespace game::view::overlay::abstract {

Popup::Popup() {
    options.closeButton = true;
    options.width = 940;
    options.height = 540;
}

void Popup::onCreate(OverlayEvent& event) {
    // Kept for recreate; anything but an object becomes an empty one, so the lookups below need no
    // further check.
    params = event.params.is_object() ? event.params : nlohmann::json::object();
    // The parameter can only switch the button off; true or another type leaves the option as it
    // was.
    if (auto it = params.find("closeButton"); it != params.end() && it->is_boolean() && !it->get<bool>())
        options.closeButton = false;
    const double width = options.width.value_or(940);
    options.contentWidth = width - 2 * getLeftRightContentPadding();
    const double headerExtra = hasHeader() ? HEADER_HEIGHT : 0;
    // With the defaults and a header, 540 - 70 - 64 leaves 406 points for the content.
    if (!options.heightAuto) options.contentHeight = options.height.value_or(540) - VERTICAL_PADDING - headerExtra;

    // Content comes before the window because an automatic height is taken from it: content 200
    // high with a header gives a window of 334.
    content = createContent();
    view->insert(content);
    if (options.heightAuto) options.height = content->height() + VERTICAL_PADDING + headerExtra;

    window = createWindow();
    const auto& display = platform::Display::current();
    window->x = (display.contentWidth() - window->contentWidth()) / 2;
    window->y = (display.contentHeight() - window->contentHeight()) / 2;
    // Inserted at position 1 so that the window lies behind the content added earlier.
    view->insert(1, window);
    positionContent();

    if (hasHeader()) {
        title = createHeader(event.params, window);
        if (title) view->insert(title);
    }
    windowTouchHandler = std::make_unique<core::TouchHandler>(window);
    // Returning true consumes the tap, so one on the window does not count as a tap beside it.
    windowTouchHandler->addTouchListener("onTap", [](const core::TouchEvent&) { return true; });
}

std::shared_ptr<platform::Group> Popup::createContent() { return platform::Group::create(); }

platform::DisplayObjectPtr Popup::createWindow() {
    return element::box::OrangeBright::create(element::box::BoxOptions{.width = options.width, .height = options.height});
}

platform::DisplayObjectPtr Popup::createHeader(const nlohmann::json& p, const platform::DisplayObjectPtr& win) {
    auto text = core::widget::Text::create(getTitle(p).value_or(""), {.width = win->contentWidth() - 90,
                                                                       .height = 54,
                                                                       .fontSize = "header1",
                                                                       .fontColor = "darkGrey",
                                                                       .verticalAlign = "center",
                                                                       .horizontalAlign = "left"});
    text->x = win->x + 40;
    text->y = win->y + 7;
    return text;
}

void Popup::positionContent() {
    // Subtracting the minimum corrects for children that do not start at 0: bounds from -20 to 820
    // in a 940 wide window at x 100 give x 170, leaving 50 points on both sides.
    const auto b = content->childrenBounds();
    content->x = window->x + (window->contentWidth() - b.width()) / 2 - b.xMin;
    content->y = window->y + (window->contentHeight() - b.height()) / 2 - b.yMin;
}

void Popup::recreate() {
    if (window) window->removeSelf();
    if (content) content->removeSelf();
    if (title) title->removeSelf();
    // The handler was made for the old window, so it goes before the pointer is cleared; onCreate
    // makes a new one.
    windowTouchHandler.reset();
    window = nullptr;
    content = nullptr;
    title = nullptr;
    OverlayEvent event{"create", std::nullopt, params};
    onCreate(event);
}

Abstract::CloseButtonParams Popup::getCloseButtonParams() {
    return {hasHeader() ? "popup_close_dark" : "popup_close_bright", window};
}

void Popup::cleanup() {
    windowTouchHandler.reset();
    Abstract::cleanup();
}

}  // namespace game::view::overlay::abstract
