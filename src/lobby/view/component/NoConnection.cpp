/*
 * Builds the full-stage screen with a message and a restart button over an opaque blocker. create
 * makes the shared object first and calls build afterwards, because build needs shared_from_this.
 * A press restarts the client and then runs the callback given to create.
 */
#include "lobby/view/component/NoConnection.h"

#include "core/Application.h"
#include "lobby/Application.h"
#include "lobby/controller/Application.h"
#include "lobby/view/component/Elements.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"

namespace lobby::view::component {

std::shared_ptr<NoConnection> NoConnection::create(std::function<void()> onRestart) {
    auto screen = platform::makeDisplayObject<NoConnection>();
    screen->onRestart_ = std::move(onRestart);
    screen->build();
    screen->toFront();
    return screen;
}

void NoConnection::build() {
    const auto& display = platform::Display::current();
    const double w = display.contentWidth(), h = display.contentHeight();
    auto blocker = platform::Rect::create(w, h);
    blocker->setFillColor(0, 0, 0, 1);
    // Returning true marks the event as handled, which keeps input from the stage beneath.
    blocker->addEventListener("touch", [](const platform::DisplayEvent&) { return true; });
    blocker->addEventListener("tap", [](const platform::DisplayEvent&) { return true; });
    insert(blocker);

    auto message = text(Application::translate("global", "noConnection"), "header1", "beige", w - 80);
    message->x = 40;
    message->y = h / 2 - 60;
    insert(message);

    // A strong pointer would close a cycle from screen to button to closure and back, and the
    // screen would never be freed.
    std::weak_ptr<NoConnection> weak = std::static_pointer_cast<NoConnection>(shared_from_this());
    restartButton_ = textButton("Restart", "green", [weak] {
        auto self = weak.lock();
        if (!self) return;
        // The copied callback and the local self stay valid while the restart tears the lobby
        // down.
        auto onRestart = self->onRestart_;
        auto lobbyApp = core::lobbyApplication();
        auto controller = lobbyApp ? lobbyApp->getController<controller::Application>("application") : nullptr;
        if (controller) controller->restart();
        else controller::Application::restartClient();
        if (onRestart) onRestart();
    });
    restartButton_->x = (w - restartButton_->contentWidth()) / 2;
    restartButton_->y = h / 2 + 40;
    insert(restartButton_);
}

}  // namespace lobby::view::component
