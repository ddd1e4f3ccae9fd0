#pragma once
// Development scene: the combat screen's elements over a made-up combat: both battlefield rows with
// cards in every state (ready, locked, stunned, poisoned, aura, armour and thorns, wounded and
// buffed, decorations, a spell target, a dying card), a field effect, the highlights, the running
// turn timer, both avatars, the end-turn button with its round countdown and the turn banner.
// Registered as "dev.CombatBoard" (the game scene "dev.combatBoard"), and with the emote menu open as
// "dev.CombatBoardEmotes".
#include <memory>

#include "core/application/view/Scene.h"
#include "game/model/Combat.h"

namespace game::view::scene::dev {

class CombatBoard : public core::application::view::Scene {
public:
    static constexpr const char* REGISTRY_NAME = "dev.CombatBoard";
    static constexpr const char* EMOTES_REGISTRY_NAME = "dev.CombatBoardEmotes";

    explicit CombatBoard(bool emotesOpen = false);
    // The combat record the board shows.
    static nlohmann::json combatRecord();
    // Builds the board into `group` over `combat` (initialised from combatRecord()).
    static void populate(const std::shared_ptr<platform::Group>& group, game::model::Combat& combat, bool emotesOpen = false);

protected:
    void onCreate(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<game::model::Combat> combat_;
    bool emotesOpen_ = false;
};

}  // namespace game::view::scene::dev
