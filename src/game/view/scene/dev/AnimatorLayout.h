#pragma once
// Development scenes: one animator layout with sample data, to check it by eye. Registered as
// "dev.animator.SplashNew" (splash/New with its "beta" group), "dev.animator.BattleResult"
// (combat/BattleResult as a won three-star fight), "dev.animator.OrbBar" (the orb bar view with
// three of eight orbs), "dev.animator.BuildingUpgrade" and "dev.animator.DefaultSettings".
#include <functional>
#include <memory>
#include <string>

#include "core/animator/Animator.h"
#include "core/application/view/Scene.h"

namespace game::view::scene::dev {

class AnimatorLayout : public core::application::view::Scene {
public:
    using Builder = std::function<platform::DisplayObjectPtr()>;

    AnimatorLayout(const std::string& sceneName, Builder builder);

protected:
    void onCreate(const platform::SceneEvent& event) override;

private:
    Builder builder_;
};

}  // namespace game::view::scene::dev
