/*
 * Tells the player that there is no connection and keeps starting the lobby's init again. One
 * repeating timer does this while the scene is shown, and the button does it at once. Both go
 * through scheduleRetries(), which replaces the running timer, so there is never more than one.
 * Hiding or destroying the scene cancels it.
 */
#include "lobby/view/scene/Lookupservererror.h"

#include "core/Application.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "core/widget/Text.h"
#include "lobby/Application.h"
#include "lobby/view/component/Elements.h"
#include "platform/display/Display.h"

namespace lobby::view::scene {

void Lookupservererror::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    const auto& display = platform::Display::current();
    view()->insert(component::splashBackground());
    constexpr double BOX_W = 500, BOX_H = 300, TEXT_W = 400, TEXT_H = 160;
    auto box = component::box("game.view.element.box.RepeatBox", BOX_W, BOX_H);
    box->x = (display.contentWidth() - BOX_W) / 2;
    box->y = (display.contentHeight() - BOX_H) / 2;
    view()->insert(box);
    core::widget::TextOptions options;
    options.width = TEXT_W;
    options.height = TEXT_H;
    options.multiline = true;
    options.fontColor = "darkGrey";
    options.fontSize = "header1";
    options.horizontalAlign = "center";
    options.verticalAlign = "center";
    auto text = core::widget::Text::create(Application::translate("lookup", "noConnection"), options);
    text->x = (display.contentWidth() - TEXT_W) / 2;
    text->y = box->y + 30;
    view()->insert(text);

    std::weak_ptr<Lookupservererror> weak = std::static_pointer_cast<Lookupservererror>(shared_from_this());
    retryButton_ = component::textButton(Application::translate("general", "retry"), "green", [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Restarts the wait before init() runs. A press 2900 ms into the wait thus puts the next
        // automatic try 3000 ms after the press instead of 100 ms.
        self->scheduleRetries();
        if (auto lobby = core::lobbyApplication()) lobby->init();
    });
    retryButton_->x = (display.contentWidth() - retryButton_->contentWidth()) / 2;
    // Measured from the bottom of the box: with the box from 234 to 534, the button ends at 504,
    // below the text area that ends at 424.
    retryButton_->y = box->y + BOX_H - retryButton_->contentHeight() - 30;
    view()->insert(retryButton_);
}

void Lookupservererror::onShow(const platform::SceneEvent& event) {
    Scene::onShow(event);
    scheduleRetries();
}

// The tag is made once and then reused, so the cancel finds the timer of an earlier call. The
// count of 0 makes the timer repeat without end. Its callback does not look at the scene, so only
// a cancel stops it.
void Lookupservererror::scheduleRetries() {
    if (retryTag_.empty()) retryTag_ = core::helper::generateId();
    core::timer().cancel(retryTag_);
    core::timer().performWithDelay(
        RETRY_MS,
        [](const platform::TimerEvent&) {
            if (auto lobby = core::lobbyApplication()) lobby->init();
        },
        0, retryTag_);
}

void Lookupservererror::beforeHide(const platform::SceneEvent& event) {
    Scene::beforeHide(event);
    // The tag is empty if no timer was ever started, and then there is nothing to cancel.
    if (!retryTag_.empty()) core::timer().cancel(retryTag_);
}

void Lookupservererror::onDestroy(const platform::SceneEvent& event) {
    Scene::onDestroy(event);
    // Covers a scene that is destroyed without having been hidden first.
    if (!retryTag_.empty()) core::timer().cancel(retryTag_);
}

}  // namespace lobby::view::scene
