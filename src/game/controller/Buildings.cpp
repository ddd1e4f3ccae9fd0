/*
 * Reloads the city's buildings from the server and starts upgrades. Both requests touch the city
 * model only after a successful answer; an accepted upgrade also refreshes the inventory's
 * resources, when the answer has them, and closes the overlay.
 */
#include "game/controller/Buildings.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "game/controller/ServerCall.h"
#include "game/model/City.h"
#include "game/model/Inventory.h"

namespace game::controller {

void Buildings::reloadData(Callback callback) {
    callGame<Buildings>(*this, "Buildings.get", reloadRetry<Buildings>(callback, {.onSuccess = [callback](Buildings& self, const nlohmann::json& result) {
                            // The city is updated before the callback runs, so the callback sees
                            // the new data.
                            self.getModel<model::City>("city")->updateData(result);
                            if (callback) callback();
                        }}));
}

void Buildings::startUpgrade(int buildingId, std::function<void(const std::string&)> errorCallback) {
    callGame<Buildings>(*this, "Buildings.upgrade",
                        {.params = nlohmann::json{{"buildingId", buildingId}},
                         .onSuccess =
                             [buildingId](Buildings& self, const nlohmann::json& result) {
                                 if (result.is_object() && result.contains("resources"))
                                     self.getModel<model::Inventory>("inventory")->resources->updateResources(result["resources"]);
                                 // Set only after the server has accepted, so a refused upgrade
                                 // leaves the model untouched.
                                 self.getModel<model::City>("city")->setUpgrading(buildingId);
                                 if (auto game = core::gameApplication(); game && game->view) game->view->hideOverlay();
                             },
                         .onError =
                             [errorCallback](Buildings&, const nlohmann::json& response) {
                                 // Only a refusal by the server reaches errorCallback; a failed
                                 // connection ends in the empty handler below.
                                 if (errorCallback) errorCallback(firstErrorCode(response));
                             },
                         .onConnectionError = [](Buildings&) {}});
}

}  // namespace game::controller
