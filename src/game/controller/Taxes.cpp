/*
 * Reloads the palace's tax values and collects the taxes. A collection stops the model's tick,
 * asks the server, puts the returned info into the taxes model and then hands the purse update to
 * the resource bar's animation, or runs it directly when there is no bar.
 */
#include "game/controller/Taxes.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "core/application/view/Scene.h"
#include "game/controller/ServerCall.h"
#include "game/model/Inventory.h"
#include "game/model/Number.h"
#include "game/model/Taxes.h"
#include "game/model/Reader.h"
#include "game/view/element/ResourceBar.h"

namespace game::controller {

void Taxes::reloadData(Callback callback) {
    callGame<Taxes>(*this, "Palace.get", reloadRetry<Taxes>(callback, {.onSuccess = [callback](Taxes& self, const nlohmann::json& result) {
                        // updateData() instead of the init() that collect() uses, so that a reload
                        // does not restart a stopped tick.
                        self.getModel<model::Taxes>("taxes")->updateData(model::Reader(result)["info"].json());
                        if (callback) callback();
                    }}));
}

namespace {
std::shared_ptr<view::element::ResourceBar> cityResourceBar() {
    auto game = core::gameApplication();
    auto city = game && game->view ? game->view->getScene("city") : nullptr;
    if (!city) return nullptr;
    // The scene may not implement ResourceBarHolder; the cast then gives null, which collect()
    // treats like a missing city.
    auto holder = std::dynamic_pointer_cast<ResourceBarHolder>(std::static_pointer_cast<platform::Scene>(city));
    return holder ? holder->getResourceBar() : nullptr;
}
}  // namespace

void Taxes::collect(const std::shared_ptr<PalaceView>& palaceView, double startX, double startY) {
    // Stopped before the request goes out, so that the model does not tick on while the answer is
    // under way.
    getModel<model::Taxes>("taxes")->stopTick();
    std::weak_ptr<PalaceView> weakPalace = palaceView;
    callGame<Taxes>(*this, "Palace.collect", {.onSuccess = [weakPalace, startX, startY](Taxes& self, const nlohmann::json& result) {
                        if (!result.is_object()) return;
                        const model::Reader read(result, "collect");
                        self.getModel<model::Taxes>("taxes")->init(read["info"].json());
                        const double collected = read.number("collected").value_or(0);
                        // Copied, because the animation may run updatePurse after this handler has
                        // returned and the answer is gone. The controller is held weakly for the
                        // same reason.
                        const nlohmann::json resources = read.record("resources");
                        std::weak_ptr<Taxes> weakSelf = std::static_pointer_cast<Taxes>(self.shared_from_this());
                        auto updatePurse = [weakSelf, resources] {
                            if (auto s = weakSelf.lock(); s && resources.is_object())
                                s->getModel<model::Inventory>("inventory")->resources->updateResources(resources);
                        };
                        auto bar = cityResourceBar();
                        if (!bar) {
                            core::helper::debug::print("Resource bar not available for tax collection. Are we not in city screen?");
                            updatePurse();
                            return;
                        }
                        bar->animateResourceGain(collected, "gold", startX, startY, updatePurse);
                        // The palace view may have been closed while the call was under way; the
                        // purse does not depend on it.
                        if (auto palace = weakPalace.lock()) palace->animateGoldGain(collected, nullptr);
                    }});
}

}  // namespace game::controller
