#include "lobby/view/scene/Main.h"

#include "gameconfig.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"

namespace lobby::view::scene {

int& Main::logoPlays() {
    static int plays = 0;
    return plays;
}

void Main::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    const auto& display = platform::Display::current();
    auto background = platform::Rect::create(display.contentWidth(), display.contentHeight());
    background->setFillColor(0.12f, 0.16f, 0.24f, 1);
    view()->insert(background);

    platform::TextOptions options;
    options.text = gameconfig().version;
    options.fontSize = 18;
    auto version = platform::Text::create(options);
    version->setFillColor(0.8f, 0.8f, 0.8f, 1);
    version->anchorX = 1;
    version->x = display.contentWidth() - 10;
    version->y = display.contentHeight() - 30;
    view()->insert(version);
}

}  // namespace lobby::view::scene
