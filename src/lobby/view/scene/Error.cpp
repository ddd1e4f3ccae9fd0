#include "lobby/view/scene/Error.h"

#include "lobby/view/scene/MessageScreen.h"

namespace lobby::view::scene {

void Error::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    buildMessageScreen(*view(), event.params);
}

}  // namespace lobby::view::scene
