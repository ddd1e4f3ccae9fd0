#pragma once
// Development scene: the combat screen's opening over a made-up new combat, from the versus intro
// through the lava, the rock crash, the avatars, the end-turn button and the deal to the banner
// (about 10.7 s; "--run-ms" picks the moment). Registered as "dev.CombatOpening".
#include <memory>

#include "core/application/view/Scene.h"

namespace game::view::component::combat {
class BuildUp;
}

namespace game::view::scene::dev {

class CombatOpening : public core::application::view::Scene {
public:
    static constexpr const char* REGISTRY_NAME = "dev.CombatOpening";
    CombatOpening();

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<component::combat::BuildUp> buildUp_;
};

}  // namespace game::view::scene::dev
