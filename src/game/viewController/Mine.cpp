/*
 * Runs each dig as a delayed request to the mine controller and plays the answer on the field that
 * was tapped. Each dig gets a number under which interact stores its field; the answer callbacks
 * carry that number back and find the field through fieldOf. A reload order goes another way:
 * rebuildMine discards the scene and builds a new one from fresh data behind the loading popup.
 */
#include "game/viewController/Mine.h"

#include "core/ClassRegistry.h"
#include "core/TaggedTimer.h"
#include "core/application/view/Manager.h"
#include "game/controller/ErrorDialog.h"
#include "game/model/Translate.h"
#include "game/view/component/mine/Field.h"
#include "game/view/scene/Mine.h"

namespace game::viewController {

ORV_REGISTER_CLASS("game.viewController.Mine", core::application::view::ViewController,
                   [](std::shared_ptr<core::Application> app, std::shared_ptr<core::application::view::Scene> scene) {
                       return std::make_shared<Mine>(std::move(app), std::move(scene));
                   });

namespace {
std::shared_ptr<controller::Mine> mineController() {
    auto game = core::gameApplication();
    return game ? game->getController<controller::Mine>("mine") : nullptr;
}
}  // namespace

Mine::Mine(std::shared_ptr<core::Application> app, std::shared_ptr<core::application::view::Scene> view)
    : Abstract(std::move(app), std::move(view)) {
    if (auto mine = mineController()) mine->reloadData(nullptr);
}

// Gives null for an unknown number, for a field that was destroyed and for one already taken off
// the display, so the answer callbacks need a single check.
std::shared_ptr<view::component::mine::Field> Mine::fieldOf(int id) const {
    auto it = fieldViews.find(id);
    auto field = it == fieldViews.end() ? nullptr : it->second.lock();
    return field && !field->isRemoved() ? field : nullptr;
}

void Mine::interact(const std::shared_ptr<view::component::mine::Field>& fieldView, const nlohmann::json& params) {
    if (!fieldView) return;
    fieldView->startInteract();
    // Counts up from 1, so two digs on the same field still have separate numbers.
    const int id = ++interactId;
    fieldViews[id] = fieldView;
    if (auto scene = std::dynamic_pointer_cast<view::scene::Mine>(this->scene()); scene && scene->actionPoints)
        scene->actionPoints->startInteraction();
    std::weak_ptr<Mine> weak = shared_from_this();
    // The field shows its digging state at once, but the request leaves 400 ms later. If this
    // controller has gone by then, nothing is sent.
    core::timer().performWithDelay(INTERACT_DELAY_MS, [weak, params, id](const platform::TimerEvent&) {
        auto self = weak.lock();
        auto mine = mineController();
        if (self && mine) mine->interact(params, self, id);
    });
}

void Mine::onMiningSuccess(const nlohmann::json& loot, int id) {
    auto field = fieldOf(id);
    if (!field) return;
    field->stopInteract();
    field->animateProgress(nullptr);
    field->animateLoot(loot);
}

void Mine::onResourceGain(double amount, const std::string& type, int id, std::function<void()> onComplete) {
    auto field = fieldOf(id);
    auto scene = std::dynamic_pointer_cast<view::scene::Mine>(this->scene());
    auto bar = scene ? scene->getResourceBar() : nullptr;
    if (!field || !bar || !bar->resourceDisplayObjs.count(type)) {
        // The caller still gets its completion when there is no field or bar to animate, so
        // whatever waits for it goes on.
        if (onComplete) onComplete();
        return;
    }
    const auto centre = field->localToContent(field->contentWidth() / 2 - 10, field->contentHeight() / 2);
    bar->animateResourceGain(amount, type, centre.x, centre.y, std::move(onComplete));
}

void Mine::onMiningError(const nlohmann::json& errors, int id) {
    auto field = fieldOf(id);
    if (!field) return;
    field->animateError(errors);
    field->stopInteract();
}

void Mine::onMiningReload() { rebuildMine(); }

// Static, with callbacks that capture no controller: the scene this controller serves is removed
// on the way, and the rebuild must carry on without it.
void Mine::rebuildMine() {
    auto game = core::gameApplication();
    if (!game || !game->view) return;
    core::application::view::RedirectOptions toCity;
    toCity.time = 0;
    game->view->redirect("city", toCity);
    core::application::layer::OverlayOptions loading;
    // The old scene is removed only once the popup is up, and before the data is reloaded, so the
    // new scene is made from the new data.
    loading.onComplete = [] {
        auto g = core::gameApplication();
        auto mine = mineController();
        if (!g || !g->view || !mine) return;
        g->view->removeScene("mine");
        mine->reloadMineData(
            [] {
                auto app = core::gameApplication();
                if (!app || !app->view) return;
                // The scene is made and shown while the popup still covers the screen; the popup
                // goes last.
                app->view->preloadScene("mine");
                app->view->redirect("mine");
                app->view->hideOverlay();
            },
            [](const std::string&) {
                // The error dialog takes the loading popup's place (showing it hides the open overlays).
                controller::showErrorDialog(model::translate("general", "connectionError"), [] { rebuildMine(); });
            });
    };
    game->view->showOverlay("mine.Loading", loading);
}

}  // namespace game::viewController
