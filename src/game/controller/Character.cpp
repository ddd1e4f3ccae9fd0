/*
 * Loads the character model from the server, reports the chosen deck and passes the own-name flag
 * through to the model.
 */
#include "game/controller/Character.h"

#include "game/controller/ServerCall.h"
#include "game/model/Character.h"

namespace game::controller {

void Character::reloadData(Callback callback) {
    callGame<Character>(*this, "Character.get", reloadRetry<Character>(callback, {.onSuccess = [callback](Character& self, const nlohmann::json& result) {
                            self.getModel<model::Character>("character")->init(result);
                            // Runs after init, so the caller already finds the new data in the
                            // model.
                            if (callback) callback();
                        }}));
}

void Character::setSelectedDeck(const std::string& mode, std::int64_t deckId) {
    // The comparison is exact: "PvE" and "PvP" each pick their own server method, while "pve"
    // picks none and sends nothing.
    const char* method = mode == "PvE" ? "Character.setSelectedPveDeck" : mode == "PvP" ? "Character.setSelectedPvpDeck" : nullptr;
    if (!method) return;
    callGame<Character>(*this, method, {.params = nlohmann::json{{"deckId", deckId}}});
}

bool Character::getHasOwnName() const { return getModel<model::Character>("character")->getHasOwnName(); }
void Character::setHasOwnName() { getModel<model::Character>("character")->setHasOwnName(); }

}  // namespace game::controller
