/*
 * Lays out a message view in a group that the caller passes in and keeps no state of its own.
 */
#include "lobby/view/scene/MessageScreen.h"

#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"

namespace lobby::view::scene {

void buildMessageScreen(platform::Group& view, const nlohmann::json& params) {
    const auto& display = platform::Display::current();
    auto background = platform::Rect::create(display.contentWidth(), display.contentHeight());
    background->setFillColor(0.12f, 0.16f, 0.24f, 1);
    view.insert(background);

    platform::TextOptions options;
    // The checks run from the outside in, so a params value that is no object, or {"message": 5},
    // gives an empty text instead of an exception.
    options.text = params.is_object() && params.contains("message") && params["message"].is_string()
                       ? params["message"].get<std::string>()
                       : std::string();
    options.fontSize = 28;
    options.width = display.contentWidth() - 200;
    options.align = "center";
    auto text = platform::Text::create(options);
    // With both anchors at 0.5, x and y name the middle of the text, whatever its height.
    text->anchorX = 0.5;
    text->anchorY = 0.5;
    text->x = display.contentWidth() / 2;
    text->y = display.contentHeight() / 2;
    view.insert(text);
}

}  // namespace lobby::view::scene
