#include "lobby/view/scene/Maintenance.h"

#include "lobby/view/scene/MessageScreen.h"

namespace lobby::view::scene {

void Maintenance::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    buildMessageScreen(*view(), event.params);
}

}  // namespace lobby::view::scene
