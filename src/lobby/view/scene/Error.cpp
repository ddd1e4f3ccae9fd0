/*
 * Shows an error message built from the scene's params and, only if they ask for it, a button that
 * restarts the client.
 */
#include "lobby/view/scene/Error.h"

#include "core/Application.h"
#include "core/widget/Button.h"
#include "lobby/Application.h"
#include "lobby/controller/Application.h"
#include "lobby/view/scene/MessageScreen.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"

namespace lobby::view::scene {

void Error::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    buildMessageScreen(*view(), event.params);
    // Params that are not an object count as no retry, since value() would throw on them.
    const bool retry = event.params.is_object() && event.params.value("retry", false);
    if (!retry) return;

    // Restarts the client: the lobby's init from its start, with the handler's listeners dropped.
    retryButton_ = core::widget::Button::create([] { controller::Application::restartClient(); });
    auto plate = platform::Rect::create(RETRY_WIDTH, RETRY_HEIGHT);
    plate->setFillColor(0.55f, 0.16f, 0.12f, 1);
    // Inserted before the label, so that the label is drawn over it.
    retryButton_->insert(plate);
    platform::TextOptions label;
    auto lobby = std::dynamic_pointer_cast<lobby::Application>(core::lobbyApplication());
    // An error can appear while there is no lobby application to translate with, so the plain word
    // stands in.
    label.text = lobby ? lobby->translate("general", "retry", nullptr, "Retry") : "Retry";
    label.fontSize = 28;
    label.width = RETRY_WIDTH;
    label.align = "center";
    auto text = platform::Text::create(label);
    // Anchored at its middle and placed at 64 / 2 = 32, the label sits in the plate's vertical
    // centre.
    text->anchorY = 0.5;
    text->y = RETRY_HEIGHT / 2;
    retryButton_->insert(text);
    const auto& display = platform::Display::current();
    retryButton_->x = (display.contentWidth() - RETRY_WIDTH) / 2;
    // Leaves 120 points under the button: on a stage 768 high it runs from 584 to 648.
    retryButton_->y = display.contentHeight() - RETRY_HEIGHT - 120;
    view()->insert(retryButton_);
}

}  // namespace lobby::view::scene
