/*
 * Creates the highscore view controller through a registered factory and passes the error code of
 * each ranking request to the scene.
 */
#include "game/viewController/Highscore.h"

#include "core/ClassRegistry.h"
#include "game/controller/Highscore.h"
#include "game/view/scene/Highscore.h"

namespace game::viewController {

ORV_REGISTER_CLASS("game.viewController.Highscore", core::application::view::ViewController,
                   [](std::shared_ptr<core::Application> app, std::shared_ptr<core::application::view::Scene> scene) {
                       auto controller = std::make_shared<Highscore>(std::move(app), std::move(scene));
                       // The constructor sends no request itself, so code that creates the
                       // controller without this factory must call update().
                       controller->update();
                       return controller;
                   });

Highscore::Highscore(std::shared_ptr<core::Application> app, std::shared_ptr<core::application::view::Scene> view)
    : Abstract(std::move(app), std::move(view)) {}

void Highscore::update() {
    // Held weakly because the answer may arrive after the scene is gone.
    std::weak_ptr<core::application::view::Scene> weakScene = scene();
    if (auto s = std::dynamic_pointer_cast<view::scene::Highscore>(weakScene.lock())) s->hideError();
    getController<controller::Highscore>("highscore")->update([weakScene](const std::optional<std::string>& code) {
        auto s = std::dynamic_pointer_cast<view::scene::Highscore>(weakScene.lock());
        // The scene object can outlive its view, so both are checked.
        if (s && s->view() && !s->view()->isRemoved()) s->showError(code);
    });
}

}  // namespace game::viewController
