#pragma once
#include "core/application/view/Scene.h"

namespace lobby::view::scene {

// Shown while the servers are in maintenance, in place of every other screen.
class Maintenance : public core::application::view::Scene {
public:
    Maintenance() : Scene("lobby", "maintenance") {}

protected:
    void onCreate(const platform::SceneEvent& event) override;
};

}  // namespace lobby::view::scene
