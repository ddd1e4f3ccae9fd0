/*
 * Builds the maintenance view once, when the scene is created; afterwards only the exit button
 * reacts.
 */
#include "lobby/view/scene/Maintenance.h"

#include "lobby/Application.h"
#include "lobby/view/component/Elements.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/engine/Engine.h"

namespace lobby::view::scene {

void Maintenance::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    const auto& display = platform::Display::current();
    const double w = display.contentWidth(), h = display.contentHeight();
    view()->insert(component::splashBackground());
    auto shade = platform::Rect::create(w, h);
    shade->setFillColor(0, 0, 0, 0.45f);
    view()->insert(shade);

    // The width of w - 80 goes with x = 40, so that 40 units stay free on either side.
    auto message = component::text(Application::translate("maintenance", "message"), "header1", "beige", w - 80);
    message->x = 40;
    message->y = h / 2 - 60;
    view()->insert(message);

    // The handler captures nothing and looks the engine up when pressed, so it depends on no scene
    // still being alive.
    exitButton = component::textButton(Application::translate("maintenance", "exit"), "red", [] {
        if (platform::Engine::exists()) platform::Engine::current().device().requestExit();
    });
    // The width depends on the translated caption, so the button is centred only after its
    // creation.
    exitButton->x = (w - exitButton->contentWidth()) / 2;
    exitButton->y = h - 140;
    view()->insert(exitButton);
}

}  // namespace lobby::view::scene
