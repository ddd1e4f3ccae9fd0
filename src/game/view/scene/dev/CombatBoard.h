#pragma once
// Development scene: the combat screen's elements over a made-up combat: both battlefield rows with
// cards in every state (ready, locked, stunned, poisoned, aura, armour and thorns, wounded and
// buffed, decorations, a spell target, a dying card), a field effect, the highlights, the running
// turn timer, both avatars, the end-turn button with its round countdown and the turn banner.
// Registered as "dev.CombatBoard" (the game scene "dev.combatBoard").
#include <memory>

#include "core/application/view/Scene.h"
#include "game/model/Combat.h"

namespace game::view::scene::dev {

class CombatBoard : public core::application::view::Scene {
public:
    static constexpr const char* REGISTRY_NAME = "dev.CombatBoard";

    CombatBoard();
    // The combat record the board shows.
    static nlohmann::json combatRecord();
    // Builds the board into `group` over `combat` (initialised from combatRecord()).
    static void populate(const std::shared_ptr<platform::Group>& group, game::model::Combat& combat);

protected:
    void onCreate(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<game::model::Combat> combat_;
};

}  // namespace game::view::scene::dev
