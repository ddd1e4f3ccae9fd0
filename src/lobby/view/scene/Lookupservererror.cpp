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
    constexpr double BOX_W = 500, BOX_H = 300, TEXT_W = 400, TEXT_H = 200;
    auto box = component::box("game.view.element.box.RepeatBox", BOX_W, BOX_H);
    box->x = (display.contentWidth() - BOX_W) / 2;
    box->y = (display.contentHeight() - BOX_H) / 2;
    view()->insert(box);
    constexpr const char* FALLBACK = "Can't connect to server.\nPlease check your connection.";
    auto lobbyApp = std::dynamic_pointer_cast<Application>(core::lobbyApplication());
    core::widget::TextOptions options;
    options.width = TEXT_W;
    options.height = TEXT_H;
    options.multiline = true;
    options.fontColor = "darkGrey";
    options.fontSize = "header1";
    options.horizontalAlign = "center";
    options.verticalAlign = "center";
    auto text = core::widget::Text::create(
        lobbyApp && lobbyApp->loca ? lobbyApp->loca->get("lookup", "noConnection", nullptr, FALLBACK) : FALLBACK, options);
    text->x = (display.contentWidth() - TEXT_W) / 2;
    text->y = (display.contentHeight() - TEXT_H) / 2;
    view()->insert(text);
}

void Lookupservererror::onShow(const platform::SceneEvent& event) {
    Scene::onShow(event);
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
    if (!retryTag_.empty()) core::timer().cancel(retryTag_);
}

void Lookupservererror::onDestroy(const platform::SceneEvent& event) {
    Scene::onDestroy(event);
    if (!retryTag_.empty()) core::timer().cancel(retryTag_);
}

}  // namespace lobby::view::scene
