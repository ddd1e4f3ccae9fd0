#include "game/controller/Highscore.h"

#include "game/controller/ServerCall.h"
#include "game/model/Character.h"
#include "game/model/Highscore.h"

namespace game::controller {

void Highscore::update() {
    getModel<model::Highscore>("highscore")->clear();
    callGame<Highscore>(*this, "Highscore.get",
                        {.params = nlohmann::json{{"league", getModel<model::Character>("character")->league.get()}},
                         .onSuccess = [](Highscore& self, const nlohmann::json& result) {
                             self.getModel<model::Highscore>("highscore")->update(result);
                         }});
}

}  // namespace game::controller
