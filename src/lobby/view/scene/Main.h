#pragma once
#include "core/application/view/Scene.h"

namespace lobby::view::scene {

// The lobby's start screen: the background over the whole design area and the client version.
class Main : public core::application::view::Scene {
public:
    Main() : Scene("lobby", "main") {}

protected:
    void onCreate(const platform::SceneEvent& event) override;
};

}  // namespace lobby::view::scene
