/*
 * Draws a translucent strip along the bottom of the display, sized when init() first runs.
 */
#include "game/view/element/BottomBar.h"

#include "core/ClassRegistry.h"
#include "platform/display/Display.h"

namespace game::view::element {

ORV_REGISTER_CLASS("game.view.element.BottomBar", platform::DisplayObject, [] { return BottomBar::create(); });

void BottomBar::init(const nlohmann::json&) {
    // Later calls keep the existing strip; a second one on top would look darker.
    if (barInstance) return;
    const auto& display = platform::Display::current();
    barInstance = platform::Rect::create(display.contentWidth(), HEIGHT);
    barInstance->setFillColor(0, 0, 0, 1);
    barInstance->alpha = 0.4;
    barInstance->y = display.contentHeight() - HEIGHT;
    insert(barInstance);
}

}  // namespace game::view::element
