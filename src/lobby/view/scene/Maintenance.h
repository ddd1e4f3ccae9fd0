#pragma once
#include <memory>

#include "core/application/view/Scene.h"
#include "core/widget/Button.h"

namespace lobby::view::scene {

// Shown while the servers are in maintenance, in place of every other screen: the maintenance
// message and a red button that ends the application.
class Maintenance : public core::application::view::Scene {
public:
    Maintenance() : Scene("lobby", "maintenance") {}

    std::shared_ptr<core::widget::Button> exitButton;

protected:
    void onCreate(const platform::SceneEvent& event) override;
};

}  // namespace lobby::view::scene
