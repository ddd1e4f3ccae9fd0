/*
 * Draws a plain start screen with the version in the lower right corner and a "connecting" line in
 * the middle. A repeating timer calls showConnecting(), which asks the lobby whether a look-up is
 * running and shows, hides or animates the line to match. onDestroy() stops the timer.
 */
#include "lobby/view/scene/Main.h"

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "gameconfig.h"
#include "lobby/Application.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"

namespace lobby::view::scene {

// One count for all scenes of this class, kept until the program ends. The reference lets callers
// change it.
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
    // Anchored at its right edge, so a longer version grows to the left and stays 10 points from
    // the border.
    version->anchorX = 1;
    version->x = display.contentWidth() - 10;
    version->y = display.contentHeight() - 30;
    view()->insert(version);

    platform::TextOptions status;
    status.fontSize = 28;
    status.width = display.contentWidth();
    status.align = "center";
    connecting_ = platform::Text::create(status);
    connecting_->setFillColor(0.9f, 0.9f, 0.9f, 1);
    connecting_->anchorY = 0.5;
    connecting_->y = display.contentHeight() / 2;
    view()->insert(connecting_);
    // Sets the line at once, so it need not wait for the first tick.
    showConnecting();
    tickTag_ = core::helper::generateId();
    std::weak_ptr<Main> weak = std::static_pointer_cast<Main>(shared_from_this());
    core::timer().performWithDelay(
        CONNECTING_TICK_MS,
        [weak](const platform::TimerEvent&) {
            if (auto self = weak.lock()) self->showConnecting();
        },
        0, tickTag_);
}

void Main::showConnecting() {
    if (!connecting_) return;
    auto lobby = std::dynamic_pointer_cast<Application>(core::lobbyApplication());
    const bool lookingUp = lobby && lobby->isLookingUp();
    // The timer keeps running while the line is hidden, so a look-up that starts later shows up at
    // the next tick.
    connecting_->isVisible = lookingUp;
    if (!lookingUp) return;
    // Cycles through 1, 2, 3 and back to 1, as 3 % 3 + 1 = 1. The line therefore has at least one
    // dot.
    dots_ = dots_ % 3 + 1;
    connecting_->setText(Application::translate("global", "connecting") + std::string(dots_, '.'));
}

void Main::onDestroy(const platform::SceneEvent& event) {
    Scene::onDestroy(event);
    if (!tickTag_.empty()) core::timer().cancel(tickTag_);
}

}  // namespace lobby::view::scene
