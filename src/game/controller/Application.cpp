/*
 * Fetches the game's starting snapshot from the server and hands its sections to the models. init
 * only forwards to load, which ends in one of two ways: applySnapshot fills the models and the
 * caller's callback runs, or an error dialog appears whose retry enters load again with the same
 * callback. The callback therefore waits until an attempt succeeds.
 */
#include "game/controller/Application.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "game/controller/ErrorDialog.h"
#include "game/controller/ServerCall.h"
#include "game/controller/Shop.h"
#include "game/model/Achievements.h"
#include "game/model/Audio.h"
#include "game/model/Campaign.h"
#include "game/model/Character.h"
#include "game/model/Checkpoints.h"
#include "game/model/City.h"
#include "game/model/Config.h"
#include "game/model/Events.h"
#include "game/model/Inventory.h"
#include "game/model/Mine.h"
#include "game/model/Reader.h"
#include "game/model/Shop.h"
#include "game/model/Taxes.h"
#include "game/model/Translate.h"
#include "game/view/scene/Main.h"

namespace game::controller {

namespace {
// A section of the snapshot, read in place (null when absent).
const nlohmann::json& part(const nlohmann::json& record, const char* key) { return model::Reader(record, "snapshot")[key].json(); }
}  // namespace

void Application::init(Callback callback) { load(std::move(callback)); }

void Application::load(Callback callback) {
    // Captures the controller weakly and the callback by copy, so a retry after the controller is
    // gone does nothing, and a load that succeeds after several retries still ends in the original
    // callback.
    auto retry = [weak = weak_from_this(), callback] {
        if (auto self = std::static_pointer_cast<Application>(weak.lock())) self->load(callback);
    };
    callGame<Application>(*this, "Init.get",
                          {.onSuccess =
                               [callback, retry](Application& self, const nlohmann::json& snapshot) {
                                   // An answer that arrives but is not a JSON object is handled
                                   // like a lost connection; no model has been touched at this
                                   // point.
                                   if (!snapshot.is_object()) {
                                       showErrorDialog(model::translate("general", "connectionError"), retry, restartLobby);
                                       return;
                                   }
                                   // The models are filled before the callback runs, so the
                                   // callback can already read them.
                                   self.applySnapshot(snapshot);
                                   if (callback) callback();
                               },
                           .onError =
                               [retry](Application&, const nlohmann::json& response) {
                                   core::helper::debug::print("Init.get refused: " + firstErrorCode(response));
                                   showErrorDialog(model::translate("general", "error"), retry, restartLobby);
                               },
                           .onConnectionError =
                               [retry](Application&) { showErrorDialog(model::translate("general", "connectionError"), retry, restartLobby); }});
}

void Application::applySnapshot(const nlohmann::json& s) {
    // Nested sections are reached by applying part to its own result; for an absent section the
    // model's init still runs, with null JSON.
    const auto& config = part(s, "config");
    getModel<model::Config>("config")->init(config);
    getModel<model::Audio>("audio")->init(part(part(config, "settings"), "audio"));
    auto game = core::gameApplication();
    // The snapshot also loads without a view or a main scene; then only the version display is
    // skipped.
    if (auto main = game && game->view ? std::dynamic_pointer_cast<view::scene::Main>(game->view->getScene("main")) : nullptr)
        main->showServerVersion();
    getModel<model::Checkpoints>("checkpoints")->init(part(part(s, "checkpoints"), "checkpoints"));
    getModel<model::Character>("character")->init(part(s, "character"));
    auto inventory = getModel<model::Inventory>("inventory");
    inventory->resources->init(part(s, "resources"));
    inventory->cards->init(part(s, "cards"));
    inventory->heroes->init(part(s, "heroes"));
    inventory->decks->init(part(s, "decks"));
    getModel<model::City>("city")->init(part(s, "buildings"));
    getModel<model::Mine>("mine")->init(part(s, "mine"));
    getModel<model::Taxes>("taxes")->init(part(part(s, "palace"), "info"));
    const auto& campaign = part(s, "campaign");
    getModel<model::Campaign>("campaign")->init(part(campaign, "battlesets"), part(campaign, "battlesetAmount"));
    getModel<model::Achievements>("achievements")->init(part(part(s, "achievements"), "achievements"));
    // initStore comes before the shop model receives its section; without a game or a shop
    // controller it is left out and the model is still filled.
    if (auto shop = game ? game->getController<Shop>("shop") : nullptr) shop->initStore();
    getModel<model::Shop>("shop")->init(part(s, "shop"));
    getModel<model::Events>("events")->init(part(part(s, "serverEvents"), "events"));
}

}  // namespace game::controller
