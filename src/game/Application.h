#pragma once
// The game application ("game"), initialised by the lobby once a character has logged in.
#include <map>
#include <memory>
#include <string>

#include "core/Application.h"
#include "core/TaggedTimer.h"
#include "game/controller/combat/Host.h"
#include "loca/Loca.h"
#include "platform/display/DisplayObject.h"

namespace game::view::component::achievements {
class Overlay;
}

namespace game {

// The game application is also the combat controller's host: its screens and services.
class Application : public core::Application, public controller::combat::Host {
public:
    static constexpr const char* NAME = "game";
    // The keep-alive timer repeats at this interval while the game runs.
    static constexpr double KEEP_ALIVE_MS = 270000;
    static constexpr int TOTAL_LOADING_STEPS = 4;

    static std::shared_ptr<Application> create();
    // Registers the game's scenes and models under their module paths.
    static void registerClasses();

    void init() override;
    // With reloadData, first reloads the data of the controllers that have reloadData; then
    // restarts the keep-alive timer and calls back.
    void resumeApplication(bool reloadData, Callback onComplete) override;
    // Stops the keep-alive timer, then the base behaviour.
    void suspendApplication(Callback onComplete) override;

    static constexpr double FIRST_SCREEN_CHANGE_MS = 400;
    static constexpr const char* PRELOADED_EFFECTS[] = {"combat.card.Highlight", "achievements.Reached"};

    // Builds the effect class "game.view.effect.<className>" with the param once and keeps it hidden
    // (the effect registry's preloader); an unknown class is written to the debug output.
    void preloadEffect(const std::string& className, const std::string& param = "");
    void unloadEffect(const std::string& className, const std::string& param = "");
    platform::DisplayObjectPtr getPreloadedEffect(const std::string& className, const std::string& param = "") const;
    // Opens the first screen from the loaded models (tutorial combat, campaign map, city or combat).
    void openFirstScreen();

    int getLoadingStep() const { return loadingStepCount; }
    bool isKeepAliveRunning() const { return keepAliveTimer && core::timer().isPending(*keepAliveTimer); }

    // The game's translations; none without an engine (logic tests).
    std::shared_ptr<loca::Loca> loca;
    // The achievement prompt layer on the stage, placed after the effects were preloaded.
    std::shared_ptr<view::component::achievements::Overlay> achievementOverlay;

    // controller::combat::Host.
    void removeAllScenes() override;
    void redirect(const std::string& scene, const nlohmann::json& params, double time) override;
    nlohmann::json captureScreen() override;
    void showOverlay(const std::string& name, controller::combat::screen::Done onShown) override;
    void hideOverlay(controller::combat::screen::Done onHidden) override;
    void queueOverlay(const std::string& name) override;
    controller::combat::screen::ScenePtr loadCombatScene() override;
    void removeCombatScene() override;
    void showError(const std::string& title, const std::string& text, std::function<void()> retry) override;
    void showNoConnection(std::function<void()> retry) override;
    void reportError(const std::string& title, const nlohmann::json& content) override;
    void restartLobby() override;
    std::string translate(const std::string& category, const std::string& key,
                          const std::optional<std::string>& fallbackText = std::nullopt) override;
    void playMusic(const std::string& name) override;
    void playRandomMusic(const std::vector<std::string>& types) override;
    void setLastPlayedBattle(std::optional<int> battleSet, std::optional<int> battle, std::optional<int> difficulty) override;
    void setLastPvECombatWon(bool won) override;
    void setPvpIdle() override;
    // The network controller hears the combat socket's status from each connect on.
    void setCombatServer(connection::Server& server) override;
    // The tutorial's side of a tutorial combat: its sequences, triggers and expected move. A hand
    // slot of 0 or less names no source.
    void startTutorial(const std::string& name) override;
    void tutorialTrigger(const std::string& name, const nlohmann::json& value) override;
    void setTutorialExpectedAction(const nlohmann::json& expectation) override;
    bool isFieldAllowedTarget(int field, std::optional<int> characterNr, int handSlot) override;

protected:
    Application();
    void initLocalisation(Callback callback) override;
    void afterInit() override;
    // Unless the init chain is stopped, counts the step and shows the progress on the "main" scene.
    void loadingStep() override;
    // The lobby's error scene with a restart.
    void initFailed(const std::string& step) override;

private:
    void preloadEffects(std::size_t index);
    void placeAchievementOverlay();
    void startKeepAlive();
    void stopKeepAlive();

    int loadingStepCount = 0;
    std::uint64_t destroyListener = 0;
    std::optional<core::TaggedTimer::TimerId> keepAliveTimer;
};

}  // namespace game
