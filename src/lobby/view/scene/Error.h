#pragma once
#include "core/application/view/Scene.h"

namespace lobby::view::scene {

// Shows the message of its params ({source, message}) on the lobby's background.
class Error : public core::application::view::Scene {
public:
    Error() : Scene("lobby", "error") {}

protected:
    void onCreate(const platform::SceneEvent& event) override;
};

}  // namespace lobby::view::scene
