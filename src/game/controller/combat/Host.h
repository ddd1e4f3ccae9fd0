#pragma once
// What the combat controller needs of the game application around it: scenes and overlays of the
// view manager, music, the tutorial, the campaign and PvP models, the network controller and the
// lobby restart. The game application provides it; every operation does nothing by default.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/controller/combat/Screen.h"

namespace connection {
class Server;
}

namespace game::controller::combat {

class Host {
public:
    virtual ~Host() = default;

    virtual void removeAllScenes() {}
    virtual void redirect(const std::string& scene, const nlohmann::json& params, double time) {
        (void)scene, (void)params, (void)time;
    }
    // Shows an overlay by name; `onShown` when it has finished showing.
    virtual void showOverlay(const std::string& name, screen::Done onShown) {
        (void)name;
        if (onShown) onShown();
    }
    // Hides the top overlay; `onHidden` when it is hidden.
    virtual void hideOverlay(screen::Done onHidden) {
        if (onHidden) onHidden();
    }
    // Queues an overlay for the next scene that shows queued overlays (keepOverlays).
    virtual void queueOverlay(const std::string& name) { (void)name; }
    // A picture of the screen as it shows now, as a redirect param (null: none).
    virtual nlohmann::json captureScreen() { return nullptr; }
    // Loads the scene "combat" from the combat models; null when it cannot be made.
    virtual screen::ScenePtr loadCombatScene() { return nullptr; }
    virtual void removeCombatScene() {}
    // The error overlay with a retry ("general.Error").
    virtual void showError(const std::string& title, const std::string& text, std::function<void()> retry) {
        (void)title, (void)text, (void)retry;
    }
    virtual void showNoConnection(std::function<void()> retry) { (void)retry; }
    virtual void reportError(const std::string& title, const nlohmann::json& content) { (void)title, (void)content; }
    virtual void restartLobby() {}
    // The text of a key; without one, `fallbackText`, else the key between asterisks.
    virtual std::string translate(const std::string& category, const std::string& key,
                                  const std::optional<std::string>& fallbackText = std::nullopt) {
        (void)fallbackText;
        return category + key;
    }

    virtual void playMusic(const std::string& name) { (void)name; }
    virtual void playRandomMusic(const std::vector<std::string>& types) { (void)types; }

    virtual void startTutorial(const std::string& name) { (void)name; }
    virtual void tutorialTrigger(const std::string& name, const nlohmann::json& value) { (void)name, (void)value; }
    virtual void setTutorialExpectedAction(const nlohmann::json& expectation) { (void)expectation; }
    // Whether the tutorial allows a move onto the field (no expectation: any).
    virtual bool isFieldAllowedTarget(int field, std::optional<int> characterNr, int handSlot) {
        (void)field, (void)characterNr, (void)handSlot;
        return true;
    }
    // Whether a field of a side's battlefield is blocked for the tutorial.
    virtual bool isFieldBlocked(int side, int field) {
        (void)side, (void)field;
        return false;
    }

    // The campaign model's last-played battle and last PvE outcome.
    virtual void setLastPlayedBattle(std::optional<int> battleSet, std::optional<int> battle,
                                     std::optional<int> difficulty) {
        (void)battleSet, (void)battle, (void)difficulty;
    }
    virtual void setLastPvECombatWon(bool won) { (void)won; }
    // The PvP model back to idle (state 1, level matching off), when it exists.
    virtual void setPvpIdle() {}
    // Hands the combat socket to the network controller.
    virtual void setCombatServer(connection::Server& server) { (void)server; }
};

}  // namespace game::controller::combat
