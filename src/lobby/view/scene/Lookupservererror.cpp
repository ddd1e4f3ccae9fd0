#include "lobby/view/scene/Lookupservererror.h"

#include "core/Application.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "lobby/view/scene/MessageScreen.h"

namespace lobby::view::scene {

void Lookupservererror::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    buildMessageScreen(*view(), event.params);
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
