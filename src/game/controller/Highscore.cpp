/*
 * Loads the highscore of the league the character is in when the call starts, and fills the model
 * from the answer.
 */
#include "game/controller/Highscore.h"

#include "game/controller/ServerCall.h"
#include "game/model/Character.h"
#include "game/model/Highscore.h"

namespace game::controller {

void Highscore::update(Failure onFailure) {
    // Emptied before the request, so entries of an earlier league are not shown while the answer
    // is awaited.
    getModel<model::Highscore>("highscore")->clear();
    callGame<Highscore>(*this, "Highscore.get",
                        {.params = nlohmann::json{{"league", static_cast<std::int64_t>(getModel<model::Character>("character")->league.get())}},
                         .onSuccess = [](Highscore& self, const nlohmann::json& result) {
                             self.getModel<model::Highscore>("highscore")->update(result);
                         },
                         .onError = [onFailure](Highscore&, const nlohmann::json& response) {
                             if (onFailure) onFailure(firstErrorCode(response));
                         },
                         .onConnectionError = [onFailure](Highscore&) {
                             // No value instead of "", because a refusal without codes already
                             // gives "".
                             if (onFailure) onFailure(std::nullopt);
                         }});
}

}  // namespace game::controller
