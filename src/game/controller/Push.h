#pragma once
// The push socket's controller: holds connection.push, applies each pushed event to the models and
// screens, and keeps the connection over suspend and resume. "authenticate" goes out after the first
// connect and after each resume's reconnect, never after the socket layer's own reconnect.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/SuspendResumeHandler.h"
#include "core/application/Controller.h"

namespace connection {
class SocketObserverTable;
}

namespace game::controller {

class Push : public core::application::Controller {
public:
    // The ten events, in the order of their handlers.
    static constexpr const char* EVENTS[] = {"startCombat", "combatResult", "taxesUpdate", "buildingsUpgrade", "levelUp",
                                             "achievementUpdate", "serverEvent", "service", "levelMatching", "aiMatching"};

    explicit Push(core::application::ModelTablePtr models);
    ~Push() override;

    // Registers the events, connects with the game session to the configuration's push address and
    // calls back at once (it does not wait for the connection).
    void init(Callback callback) override;
    void reconnect(Callback onSuccess = {}, Callback onFail = {});

    void onStartCombat(const nlohmann::json& payload);
    void onCombatResult(const nlohmann::json& payload);
    void onTaxesUpdate(const nlohmann::json& payload);
    void onBuildingsUpgrade(const nlohmann::json& payload);
    void onLevelUp(const nlohmann::json& payload);
    void onAchievementUpdate(const nlohmann::json& payload);
    void onServerEvent(const nlohmann::json& payload);
    void onService(const nlohmann::json& payload);
    void onLevelMatching(const nlohmann::json& payload);
    void onAiMatching(const nlohmann::json& payload);
    void onDisconnect();

    bool isConnected = false;

private:
    void registerEvents();
    void dropListeners();

    std::shared_ptr<connection::SocketObserverTable> observer_;
    core::SuspendResumeHandler::Remover removeSuspend_, removeResume_;
    std::uint64_t destroyListener_ = 0;
};

}  // namespace game::controller
