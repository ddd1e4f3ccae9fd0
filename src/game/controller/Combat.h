#pragma once
// The combat controller ("combat" of the game application): asks the game server for a combat,
// connects the combat socket, fetches the snapshot, shows the combat scene and then carries the
// player's moves to the server and the server's actions to the action queue. Moves are checked
// against the combat models, sent and played at once; a move the server refuses is undone. The
// screens and services around it come through `combat::Host`, by default the game application.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/SocketObserver.h"
#include "core/application/Controller.h"
#include "game/controller/combat/Controls.h"
#include "game/controller/combat/Host.h"
#include "game/controller/combat/Queue.h"

namespace connection {
class Server;
}

namespace game::controller {

class Combat : public core::application::Controller, public combat::Controls {
public:
    // How long a revert record stays after the server acknowledged its request.
    static constexpr double INVALID_ACTION_TIMEOUT = 30000;
    static constexpr double PVP_SEARCH_DELAY = 1000;
    static constexpr double RESULT_REDIRECT_TIME = 200;
    // How long a decided combat waits for its pushed result before it asks the server for the
    // combat's state, and then for that answer before it leaves without a result.
    static constexpr double RESULT_WAIT_TIME = 15000;

    struct SocketAddress {
        std::string url;
        int port = 0;
        bool operator==(const SocketAddress&) const = default;
    };

    // Without a host the running game application serves as one (nothing happens without it).
    explicit Combat(core::application::ModelTablePtr models, std::shared_ptr<combat::Host> host = nullptr);
    ~Combat() override;
    Combat(const Combat&) = delete;
    Combat& operator=(const Combat&) = delete;

    // Listens to suspend, resume, the application's exit and the game's destroy.
    void init(Callback callback) override;

    // Starts.
    // Given to a start, called instead of the error dialog when the server refuses the start or does
    // not answer: the error's title and text and a retry of the same start.
    using StartFailed = std::function<void(const std::string& title, const std::string& text, std::function<void()> retry)>;
    void startPveCampaign(std::int64_t deckId, int battleSetId, int battleId, const std::string& difficultyName,
                          StartFailed onFailed = {});
    void startTutorial(int battleId, StartFailed onFailed = {});
    void startPveRandom(std::int64_t deckId, const std::string& difficultyName);
    void startPvp(std::int64_t deckId);
    // "Pvp.cancelWaiting"; a refusal (its first error code, "" without one) or no answer (none)
    // also reaches onFailure.
    void cancelPvp(std::function<void(const std::optional<std::string>& code)> onFailure = {});
    void start(const std::string& url, int port);
    void finish(bool hasWon);
    void setIsPveMatch(bool isPveMatch) { isPvEMatch_ = isPveMatch; }

    // Socket conversation.
    void onInit(const nlohmann::json& data);
    void onAction(const nlohmann::json& data);
    void onError(const nlohmann::json& data);
    void onDisconnect();
    void preparationDone() override;
    void animationComplete() override;
    void reconnect(std::function<void()> onSuccess = {}, std::function<void()> onFail = {});
    // The pushed "combatResult".
    void onCombatResult(const nlohmann::json& data);

    // Moves.
    bool canPlayCard(int position) const;
    bool canDragCards() const { return !(isTutorial_ && tutorialCardDragDisabled_); }
    bool isOwnTurn() const;
    bool playCard(int handIndex, int battlefieldIndex);
    bool canCastSpell(int position) const;
    bool canCharacterCastSpell(int characterId, int spellIndex) const;
    // targetField: a SlotCode, or false for an area spell. False when the tutorial refuses.
    bool castSpell(int spellIndex, int targetCharacterNr, const nlohmann::json& targetField);
    void endTurn();
    void emote(int id);
    void surrender();

    // Turns (called by the actions).
    void startOwnTurn(combat::screen::Done done) override;
    void startEnemyTurn(combat::screen::Done done) override;
    void startRoundTicker(std::optional<int> characterNr) override;
    void stopRoundTicker() override;
    void tutorialTrigger(const std::string& name, const nlohmann::json& value) override;
    void setTutorialExpectedAction(const nlohmann::json& expectation) override;
    void disconnectCombat() override;
    void resultComplete() override;
    std::string emoteText(const std::string& heroId, const std::string& emoteId) override;

    // Suspend, resume (reload: away for more than 30 seconds) and exit.
    void suspend();
    void resume(bool reload);

    // Queries and tutorial controls.
    bool isTutorialActive() const { return isTutorial_; }
    bool isCombatActive() const { return combatIsActive_; }
    bool isCombatConnected() const { return isConnected_; }
    bool isInQueue() const { return isInQueue_; }
    std::optional<int> tutorialId() const { return tutorialId_; }
    // The address of the last join.
    const std::optional<SocketAddress>& joined() const { return joined_; }
    void setAllowedTutorialCards(std::optional<std::vector<int>> list) { tutorialAllowedCards_ = std::move(list); }
    void setAllowedTutorialSpells(std::optional<std::vector<int>> list) { tutorialAllowedSpells_ = std::move(list); }
    void disableCardDrag() { tutorialCardDragDisabled_ = true; }
    void enableCardDrag() { tutorialCardDragDisabled_ = false; }
    bool areAbilityIconsAlwaysActive() const { return abilityIconsAreAlwaysActive_; }
    void setAbilityIconsAreAlwaysActive(bool active) { abilityIconsAreAlwaysActive_ = active; }
    void pauseActions();
    void resumeActions();

    // For tests and the network controller.
    std::shared_ptr<combat::Queue> queue() const { return queue_; }
    std::size_t revertRecordCount() const { return reverts_.size(); }

private:
    struct Revert {
        std::function<void()> run;
        bool acknowledged = false;
        // Whether an action is the move's own outcome; set once one of those arrived.
        std::function<bool(const nlohmann::json& action)> isOutcome;
        bool answered = false;
    };

    void callStart(const std::string& method, const nlohmann::json& params, StartFailed onFailed = {});
    void showStartError(const nlohmann::json& response, std::function<void()> retry);
    void connectSocket(const std::string& url, int port);
    void sendWithRevert(const std::string& method, const nlohmann::json& params, std::function<void()> revert,
                        std::function<bool(const nlohmann::json& action)> isOutcome);
    void noteOutcomes(const nlohmann::json& actions);
    void askForResult();
    void onResultAnswer(const nlohmann::json& data);
    void leaveWithoutResult();
    void onAcknowledged(const std::string& id);
    void expireRevert(const std::string& id);
    void tearDown();
    void clearReverts();
    void stopListening();
    combat::Host& host() const;
    std::weak_ptr<Combat> weakSelf() { return std::static_pointer_cast<Combat>(shared_from_this()); }
    bool onList(const std::optional<std::vector<int>>& list, int slot) const;

    std::shared_ptr<combat::Host> host_;
    std::shared_ptr<connection::SocketObserverTable> observer_;
    std::shared_ptr<combat::Queue> queue_;
    combat::screen::ScenePtr combatScene_;

    bool combatIsActive_ = false;
    bool isConnected_ = false;
    bool isTutorial_ = false;
    bool isPvEMatch_ = false;
    bool isInQueue_ = false;
    bool finished_ = false;
    // A decided combat's "get" is on its way: its answer brings the result or ends the wait.
    bool askingForResult_ = false;
    std::optional<int> tutorialId_;
    std::optional<std::vector<int>> tutorialAllowedCards_, tutorialAllowedSpells_;
    bool tutorialCardDragDisabled_ = false;
    bool abilityIconsAreAlwaysActive_ = true;
    std::map<std::string, Revert> reverts_;
    // The fields that an own card in flight will take, each with the number of its play.
    std::map<int, std::uint64_t> fieldsInFlight_;
    std::uint64_t plays_ = 0;
    std::string revertTag_, startTag_;
    std::optional<SocketAddress> joined_;
    std::uint64_t destroyListener_ = 0, systemListener_ = 0;
    std::function<void()> removeSuspendListener_, removeResumeListener_;
};

}  // namespace game::controller
