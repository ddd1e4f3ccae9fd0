/*
 * Loads the details of one battle set on request, stores them in the campaign model and reports
 * through one of two optional callbacks.
 */
#include "game/controller/Campaign.h"

#include "game/controller/ServerCall.h"
#include "game/model/Campaign.h"

namespace game::controller {

void Campaign::requestBattleSetData(int battleSetId, std::function<void()> callback, std::function<void()> onFailure) {
    callGame<Campaign>(*this, "Campaign.getBattlesetData",
                       {.params = nlohmann::json{{"battlesetId", battleSetId}},
                        .onSuccess = [battleSetId, callback](Campaign& self, const nlohmann::json& result) {
                            auto campaign = self.getModel<model::Campaign>("campaign");
                            const auto& sets = campaign->battleSets.get();
                            // An unknown id or an empty entry is skipped; the recount and the
                            // callback still follow.
                            if (auto it = sets.find(battleSetId); it != sets.end() && it->second) it->second->setBattleSetData(result);
                            // Comes after setBattleSetData so that the recount can take in the new
                            // details.
                            campaign->calculateStarProgress();
                            if (callback) callback();
                        },
                        .onError = [onFailure](Campaign&, const nlohmann::json&) { if (onFailure) onFailure(); },
                        .onConnectionError = [onFailure](Campaign&) { if (onFailure) onFailure(); }});
}

}  // namespace game::controller
