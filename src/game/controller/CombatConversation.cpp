/*
 * Runs one combat from the start request to the result screen. A start asks the game server for a
 * socket address; start() then sets up a fresh queue and connects, onInit loads the snapshot into
 * the shared combat model and builds the scene, and preparationDone activates the queue that
 * onAction feeds. Card plays and spells change the model at once and leave an undo record under
 * their request id: onError runs it, onAcknowledged gives it a limited life. finish leads to the
 * result scene and, after a short delay, tearDown clears the combat's state so that the next start
 * begins without a scene or old records.
 */
#include "game/controller/CombatConversation.h"

#include <algorithm>
#include <cmath>

#include "connection/Connection.h"
#include "connection/Server.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "game/model/Combat.h"
#include "game/model/Number.h"
#include "lobby/controller/Account.h"

namespace game::controller {
namespace {
game::model::Combat& model() { return game::model::Combat::instance(); }

// Maps "easy", "medium" and "hard" to 1, 2 and 3 for the host's last played battle. Any other name
// gives no number, though the starts still send the name itself to the server.
std::optional<int> difficultyNumber(const std::string& name) {
    if (name == "easy") return 1;
    if (name == "medium") return 2;
    if (name == "hard") return 3;
    return std::nullopt;
}

// The first error code of a refused answer.
std::string firstErrorCode(const nlohmann::json& response) {
    // An answer without a code becomes "unknown", the same text key that callStart shows for an
    // unusable address, so the dialog has a key to look up in either case.
    auto code = lobby::controller::Account::firstErrorCode(response);
    return code.empty() ? "unknown" : code;
}
}  // namespace

// A missing host is replaced by a plain combat::Host, so the other methods use host_ without a
// null check. The generated ids keep the timer tags apart: cancelling one conversation's timers
// leaves another's running.
CombatConversation::CombatConversation(std::shared_ptr<combat::Host> host)
    : host_(host ? std::move(host) : std::make_shared<combat::Host>()),
      observer_(std::make_shared<connection::SocketObserverTable>()),
      revertTag_("combatRevert." + core::helper::generateId()),
      startTag_("combatStart." + core::helper::generateId()) {
    // One table serves all four socket events. The same table is handed back in the destructor to
    // take the handlers off again, so it has to stay the same object for the whole lifetime.
    observer_->operations["onInit"] = [this](const nlohmann::json& d) { onInit(d); };
    observer_->operations["onAction"] = [this](const nlohmann::json& d) { onAction(d); };
    observer_->operations["onError"] = [this](const nlohmann::json& d) { onError(d); };
    observer_->operations["onDisconnect"] = [this](const nlohmann::json&) { onDisconnect(); };
    auto& socket = connection::combat();
    for (const char* event : {"init", "action", "error", "disconnect"}) socket.on(event, observer_);
    socket.setAcknowledgeListener([this](const std::string& id) { onAcknowledged(id); });
    Controls::setCurrent(this);
}

CombatConversation::~CombatConversation() {
    // Only withdraws itself: if a newer conversation has become the current one in the meantime,
    // that one stays in place.
    if (Controls::current() == this) Controls::setCurrent(nullptr);
    auto& socket = connection::combat();
    for (const char* event : {"init", "action", "error", "disconnect"}) socket.remove(event, observer_);
    socket.setAcknowledgeListener({});
    // The delayed callbacks hold a plain pointer to this object, so they are cancelled before it
    // goes. The timer is only reached while the runtime exists, since destruction may come after
    // the runtime's end.
    if (platform::Runtime::exists()) {
        core::timer().cancel(revertTag_);
        core::timer().cancel(startTag_);
    }
    if (queue_) queue_->clear();
}

// ---- Starts ----

void CombatConversation::callStart(const std::string& method, const nlohmann::json& params) {
    // Common path of the PvE and tutorial starts: the answer must carry socket.url as a string and
    // socket.port as an index, and both are then passed to start().
    connection::CallOptions options;
    options.params = params;
    options.onSuccess = [this](const nlohmann::json& result) {
        auto socket = result.is_object() ? result.find("socket") : result.end();
        std::optional<std::string> url;
        std::optional<int> port;
        if (result.is_object() && socket != result.end() && socket->is_object()) {
            if (auto u = socket->find("url"); u != socket->end() && u->is_string()) url = u->get<std::string>();
            if (auto p = socket->find("port"); p != socket->end()) port = game::model::toIndex(*p);
        }
        // Half an address is no use: with either part missing nothing is started, and the error is
        // shown without a retry.
        if (!url || !port) {
            host_->showError(host_->translate("combatError", "title"), host_->translate("combatError", "unknown"), {});
            return;
        }
        start(*url, *port);
    };
    // Holds copies of the method and parameters because the player may press retry long after this
    // call has returned. A retry goes through callStart again and so gets the same error handling.
    auto retry = [this, method, params] { callStart(method, params); };
    options.onError = [this, retry](const nlohmann::json& response) { showStartError(response, retry); };
    options.onConnectionError = [this, retry] { host_->showNoConnection(retry); };
    connection::game().call(method, std::move(options));
}

void CombatConversation::showStartError(const nlohmann::json& response, std::function<void()> retry) {
    host_->showError(host_->translate("combatError", "title"), host_->translate("combatError", firstErrorCode(response)),
                     std::move(retry));
}

// The match flags are set before the request because start() leaves them alone; finish reads them
// later to choose the next scene.
void CombatConversation::startPveCampaign(std::int64_t deckId, int battleSetId, int battleId, const std::string& difficultyName) {
    isPvEMatch_ = true;
    isTutorial_ = false;
    host_->setLastPlayedBattle(battleSetId, battleId, difficultyNumber(difficultyName));
    callStart("Pve.startFightCampaign",
              {{"deckId", deckId}, {"battlesetId", battleSetId}, {"battleId", battleId}, {"difficulty", difficultyName}});
}

// The battle id doubles as the tutorial id: with battle 3, preparationDone starts the host's
// tutorial "combat3". The battle is remembered under set 0 and without a difficulty.
void CombatConversation::startTutorial(int battleId) {
    isTutorial_ = true;
    tutorialId_ = battleId;
    host_->setLastPlayedBattle(0, battleId, std::nullopt);
    callStart("Pve.startFightTutorial", {{"battleId", battleId}});
}

void CombatConversation::startPveRandom(std::int64_t deckId, const std::string& difficultyName) {
    isPvEMatch_ = true;
    isTutorial_ = false;
    host_->setLastPlayedBattle(std::nullopt, std::nullopt, difficultyNumber(difficultyName));
    callStart("Pve.startFightRandom", {{"deckId", deckId}, {"difficulty", difficultyName}});
}

// Shows the waiting view first and sends the search only after PVP_SEARCH_DELAY. The delay runs
// under startTag_, so a combat that starts in the meantime cancels the search.
void CombatConversation::startPvp(std::int64_t deckId) {
    isPvEMatch_ = false;
    isTutorial_ = false;
    host_->setLastPlayedBattle(std::nullopt, std::nullopt, std::nullopt);
    host_->showOverlay("combat.PvpWaiting", {});
    core::timer().performWithDelay(
        PVP_SEARCH_DELAY,
        [this, deckId](const platform::TimerEvent&) {
            connection::CallOptions options;
            options.params = nlohmann::json{{"deckId", deckId}};
            // Success means queued, not matched: no address is read from this answer. The flag
            // lets suspend know that there is a search to withdraw, and start() clears it.
            options.onSuccess = [this](const nlohmann::json&) { isInQueue_ = true; };
            auto retry = [this, deckId] { startPvp(deckId); };
            // Not queued: the waiting view goes and the error offers another try.
            options.onError = [this, retry](const nlohmann::json& response) {
                host_->hideOverlay({});
                showStartError(response, retry);
            };
            options.onConnectionError = [this, retry] {
                host_->hideOverlay({});
                host_->showNoConnection(retry);
            };
            connection::game().call("Pvp.findOpponent", std::move(options));
        },
        startTag_);
}

// The waiting view and the queue flag change only once the server has agreed. After a refusal both
// stay as they are and the answer is reported.
void CombatConversation::cancelPvp() {
    connection::CallOptions options;
    options.onSuccess = [this](const nlohmann::json&) {
        host_->hideOverlay({});
        isInQueue_ = false;
        host_->setPvpIdle();
    };
    options.onError = [this](const nlohmann::json& response) {
        host_->reportError("Pvp.cancelWaiting Error", response.dump());
    };
    connection::game().call("Pvp.cancelWaiting", std::move(options));
}

// Also the way back in after a failed connection or a long absence, so it resets what an earlier
// attempt left: pending start timers, the old queue and the finished mark. The queue must exist
// before the socket connects, because onInit ignores a snapshot without one.
void CombatConversation::start(const std::string& url, int port) {
    isInQueue_ = false;
    core::timer().cancel(startTag_);
    if (queue_) queue_->clear();
    queue_ = combat::Queue::create();
    finished_ = false;
    host_->setPvpIdle();
    host_->removeAllScenes();
    host_->playRandomMusic({"air", "water", "fire", "earth"});
    host_->redirect("combat.loading", nlohmann::json::object(), 0);
    // The connection is opened from the overlay's callback, which puts the loading view ahead of
    // any answer from the combat server.
    host_->showOverlay("combat.Loading", [this, url, port] { connectSocket(url, port); });
}

void CombatConversation::connectSocket(const std::string& url, int port) {
    // Kept for resume, which joins the same combat again after a long absence.
    lastUrl_ = url;
    lastPort_ = port;
    auto& socket = connection::combat();
    socket.connect(
        connection::game().session, url, port,
        [this, &socket] {
            // Asks for the snapshot that onInit takes. The combat counts as active only from here
            // on, so a failed connection leaves nothing for suspend to disconnect or for resume to
            // rejoin.
            socket.call("get");
            combatIsActive_ = true;
            isConnected_ = true;
            host_->setCombatServer(socket);
        },
        [this, url, port] {
            // The combat server cannot be reached: the loading view goes, the player may try again.
            isConnected_ = false;
            host_->hideOverlay({});
            host_->showNoConnection([this, url, port] { start(url, port); });
        });
}

// ---- Socket conversation ----

void CombatConversation::onInit(const nlohmann::json& data) {
    // No queue means that no start has happened yet, so a snapshot has nothing to belong to.
    if (!queue_) return;
    model().init(data);
    // The snapshot holds everything before it; only what arrives from now on is replayed.
    queue_->buffer.clear();
    // An existing scene means a repeated snapshot, for example the one expireRevert asks for.
    // Scene and queue still reflect the old state, so both are replaced; the new queue waits until
    // preparationDone activates it with the new scene.
    bool rebuild = combatScene_ != nullptr;
    if (rebuild) {
        queue_->clear();
        queue_ = combat::Queue::create();
        host_->removeCombatScene();
    }
    combatScene_ = host_->loadCombatScene();
    host_->hideOverlay([this] { host_->redirect("combat", nlohmann::json::object(), 0); });
}

void CombatConversation::onAction(const nlohmann::json& data) {
    // Counted even without a queue: expireRevert compares this number with the one stored at a
    // move's send to tell whether the server has sent any action since.
    ++actionMessages_;
    if (queue_) queue_->addActions(combatScene_, data);
}

// Handles two kinds of error: an invalid session restarts the lobby, and an error that names a
// request undoes that move. One without a known request id is ignored.
void CombatConversation::onError(const nlohmann::json& data) {
    if (!data.is_object()) return;
    if (data.value("error", nlohmann::json()).is_string() && data["error"] == "session_invalid") {
        host_->restartLobby();
        return;
    }
    auto request = data.find("requestId");
    if (request == data.end() || !request->is_string()) return;
    auto it = reverts_.find(request->get<std::string>());
    if (it == reverts_.end()) return;
    // A record runs once: a repeated error for the same request changes nothing.
    auto revert = std::move(it->second.run);
    reverts_.erase(it);
    if (revert) revert();
}

// Only the connection flag drops. combatIsActive_ stays set, so resume can still tell that a
// combat is to be rejoined.
void CombatConversation::onDisconnect() { isConnected_ = false; }

void CombatConversation::preparationDone() {
    // The snapshot may describe a combat that is already decided; the player then goes to the
    // city, and neither the ticker nor the queue is started.
    if (model().isFinished) {
        host_->redirect("city", nlohmann::json::object(), 0);
        return;
    }
    startRoundTicker(std::nullopt);
    if (queue_) queue_->activate(combatScene_);
    // A combat that is already running, as after a rejoin, does not need the client's ready signal
    // again.
    if (!model().running) connection::combat().call("clientReady");
    if (isTutorial_ && tutorialId_) host_->startTutorial("combat" + std::to_string(*tutorialId_));
}

void CombatConversation::animationComplete() { connection::combat().call("animationComplete"); }

// Reopens the existing socket and, unlike connectSocket, requests no snapshot: scene, model and
// queue go on as they are. Both callbacks may be empty.
void CombatConversation::reconnect(std::function<void()> onSuccess, std::function<void()> onFail) {
    auto& socket = connection::combat();
    socket.reconnect(
        [this, &socket, onSuccess] {
            socket.call("ping");
            isConnected_ = true;
            if (onSuccess) onSuccess();
        },
        [onFail] {
            if (onFail) onFail();
        });
}

void CombatConversation::onCombatResult(const nlohmann::json& data) {
    auto& result = model().getCombatResult();
    if (result.hasResultData()) return;  // a repeated push
    result.initWithRawData(data);
    // Data that does not initialize the result ends nothing here; the combat then waits for
    // another call of resultComplete.
    if (result.isInitialized()) resultComplete();
}

// ---- Moves ----

bool CombatConversation::onList(const std::optional<std::vector<int>>& list, int slot) const {
    // No list means no restriction, while an empty list allows nothing. With the list {1, 3}, slot
    // 3 passes and slot 2 does not.
    if (!list) return true;
    for (int s : *list)
        if (s == slot) return true;
    return false;
}

bool CombatConversation::canPlayCard(int position) const {
    if (isTutorial_ && !onList(tutorialAllowedCards_, position)) return false;
    return model().canPlayCard(position);
}

bool CombatConversation::isOwnTurn() const { return model().isOwnTurn(); }

bool CombatConversation::canCastSpell(int position) const {
    if (isTutorial_ && !onList(tutorialAllowedSpells_, position)) return false;
    return model().canCastSpell(position);
}

bool CombatConversation::canCharacterCastSpell(int characterId, int spellIndex) const {
    return model().canCharacterCastSpell(characterId, spellIndex);
}

// Checks the tutorial, then the model, then the view, and changes nothing until all three agree.
// True means that the move was sent and is already being played.
bool CombatConversation::playCard(int handIndex, int battlefieldIndex) {
    auto& combat = model();
    if (isTutorial_ && !host_->isFieldAllowedTarget(battlefieldIndex, std::nullopt, handIndex)) return false;
    if (!combat.canPlayCardOnSlot(handIndex, battlefieldIndex)) return false;
    auto sideView = combatScene_ ? combatScene_->getCharacter(1) : nullptr;
    if (!sideView) {
        host_->reportError("Player combat scene character nil", "");
        return false;
    }
    auto self = combat.self;
    auto card = self->getCardOnHand(handIndex);
    // Cost and card data are read now and copied into the undo, so it returns exactly what was
    // taken. With 5 mana and a cost of 3 the player drops to 2, and a refusal brings back 5.
    double manaCosts = card->base.mana.get().value_or(0);
    auto cardData = card->data;
    sendWithRevert("playCard", {{"cardIndex", handIndex}, {"targetField", battlefieldIndex}},
                   [this, handIndex, battlefieldIndex, manaCosts, cardData] {
                       // The model and the view are looked up again when the undo runs, because a
                       // new snapshot may have replaced the scene since the move. The mana returns
                       // at once; with a view, the card goes back through the view's callback.
                       auto& c = model();
                       if (!c.self) return;
                       c.self->setMana(c.self->mana.get() + manaCosts);
                       auto view = combatScene_ ? combatScene_->getCharacter(1) : nullptr;
                       auto takeBack = [handIndex, battlefieldIndex, cardData] {
                           auto& m = model();
                           if (m.self) m.self->revertPlayCard(handIndex, battlefieldIndex, cardData);
                       };
                       if (view) view->revertPlayCard(handIndex, battlefieldIndex, takeBack);
                       else takeBack();
                   });
    // The play at once: the mana now, the card moves to the field when its flight ends.
    self->setMana(self->mana.get() - manaCosts);
    // The flight may outlast the combat. A weak pointer lets the landing do nothing once the
    // player's model is gone, instead of keeping it alive.
    std::weak_ptr<game::model::combat::character::Self> weakSelf = self;
    sideView->animatePlayCard(handIndex, battlefieldIndex, [weakSelf, handIndex, battlefieldIndex, cardData] {
        if (auto s = weakSelf.lock()) s->playCard(handIndex, battlefieldIndex, cardData);
    });
    return true;
}

// False is returned only for a tutorial's refusal. A cast that the model refuses returns true as
// well, but sends nothing and takes no mana.
bool CombatConversation::castSpell(int spellIndex, int targetCharacterNr, const nlohmann::json& targetField) {
    auto& combat = model();
    // An area spell passes a boolean and so has no slot. The model check below then gets 0, while
    // the server still receives the original value.
    std::optional<int> slot = targetField.is_boolean() ? std::nullopt : game::model::toIndex(targetField);
    if (isTutorial_) {
        // In a tutorial the target must be one of the slots 1 to 5, which also turns down area
        // spells. Slot 3 goes on to the blocked field check; 0 and 6 stop here.
        if (!slot || *slot < 1 || *slot > 5) return false;
        auto target = combat.getCharacter(targetCharacterNr);
        if (!target || host_->isFieldBlocked(target->group, *slot)) return false;
    }
    if (!combat.canCastSpellOnTarget(spellIndex, targetCharacterNr, slot.value_or(0))) return true;
    auto self = combat.self;
    auto spell = self->getSpell(spellIndex);
    double manaCosts = spell ? spell->mana.get().value_or(0) : 0;
    sendWithRevert("castSpell",
                   {{"spellIndex", spellIndex}, {"targetCharacterNr", targetCharacterNr}, {"targetField", targetField}},
                   [spellIndex, manaCosts] {
                       auto& c = model();
                       if (!c.self) return;
                       // Reverses both local changes made after the send: the spell's cast state
                       // and the mana it cost.
                       c.self->revertSpell(spellIndex);
                       c.self->setMana(c.self->mana.get() + manaCosts);
                   });
    self->castSpell(spellIndex);
    self->setMana(self->mana.get() - manaCosts);
    // Only a cast that was sent moves the tutorial on.
    if (isTutorial_) host_->tutorialTrigger("spellCasted", nullptr);
    return true;
}

// The id that the socket gives the request is the record's key, and the server's acknowledgement
// or error has to name the same id. The current action count is stored with it as the mark for
// expireRevert.
void CombatConversation::sendWithRevert(const std::string& method, const nlohmann::json& params, std::function<void()> revert) {
    auto id = connection::combat().call(method, params);
    reverts_[id] = Revert{std::move(revert), false, actionMessages_};
}

void CombatConversation::onAcknowledged(const std::string& id) {
    auto it = reverts_.find(id);
    // A repeated acknowledgement must not start a second timer. Until the first one arrives the
    // record has no time limit; it stays until an error or clearReverts removes it.
    if (it == reverts_.end() || it->second.acknowledged) return;
    it->second.acknowledged = true;
    core::timer().performWithDelay(
        INVALID_ACTION_TIMEOUT, [this, id](const platform::TimerEvent&) { expireRevert(id); }, revertTag_);
}

void CombatConversation::expireRevert(const std::string& id) {
    auto it = reverts_.find(id);
    if (it == reverts_.end()) return;
    // Any action message since the send counts as an answer, not just one about this move. Sent at
    // count 7, a count of 8 settles it, while 7 means silence.
    bool answered = actionMessages_ > it->second.actionsAtSend;
    reverts_.erase(it);
    // Neither an action nor an error came for the move: ask for the whole state again.
    if (!answered && combatIsActive_) connection::combat().call("get");
}

void CombatConversation::endTurn() {
    // The turn ends locally before the server replies, so the player cannot go on acting in the
    // meantime. The ticker stops for the same reason.
    if (auto self = model().self) self->isActive.set(false);
    stopRoundTicker();
    connection::combat().call("endTurn");
}

void CombatConversation::emote(int id) { connection::combat().call("emote", nlohmann::json{{"id", id}}); }

void CombatConversation::surrender() {
    // Actions still waiting are dropped first, so they are not played out after the player has
    // given up.
    if (queue_) queue_->clear();
    connection::combat().call("quit");
}

// ---- Turns ----

void CombatConversation::startOwnTurn(combat::screen::Done done) {
    // Without a scene there is no animation to wait for, so done is called directly; otherwise the
    // action waiting for it would never complete. startEnemyTurn does the same.
    if (combatScene_) combatScene_->playerTurnStarting(std::move(done));
    else if (done) done();
}

void CombatConversation::startEnemyTurn(combat::screen::Done done) {
    if (combatScene_) combatScene_->playerTurnEnding(std::move(done));
    else if (done) done();
}

void CombatConversation::startRoundTicker(std::optional<int> characterNr) {
    auto& combat = model();
    // Comes before the limit check, so a tutorial learns of the round even in a combat without a
    // turn limit. A missing character number is passed on as null.
    if (isTutorial_) host_->tutorialTrigger("roundStarted", characterNr ? nlohmann::json(*characterNr) : nlohmann::json());
    double max = combat.maxTurnDuration;
    // No turn limit means no timer; it also keeps the division by max below away from zero.
    if (max <= 0) return;
    double done = 0;
    if (combat.tickerData) {
        // Whole seconds since the ticker data was processed, which brings the timer up to date
        // when the scene took time to load. A clock that was set back counts as no time passed.
        double passed = std::floor((platform::Runtime::current().nowMs() -
                                    static_cast<double>(combat.tickerData->tickerDataProcessedAt)) / 1000);
        // Time beyond one turn wraps round. With a limit of 30, 10 seconds done and 25 passed, 35
        // becomes 5, so the timer starts at 5/30 with 25 seconds left. Exactly 30 stays 30 and
        // leaves 0.
        done = combat.tickerData->secondsDoneWhenTickerDataProcessed + std::max(0.0, passed);
        while (done > max) done -= max;
    }
    if (combatScene_) combatScene_->startTurnTimer(done / max, max - done);
}

void CombatConversation::stopRoundTicker() {
    auto& combat = model();
    if (combat.maxTurnDuration <= 0) return;
    if (combatScene_) combatScene_->stopTurnTimer();
    // The data belonged to the turn that just ended. Once it is dropped, the next ticker starts
    // from 0 unless new data has arrived.
    combat.tickerData.reset();
}

void CombatConversation::tutorialTrigger(const std::string& name, const nlohmann::json& value) {
    if (isTutorial_) host_->tutorialTrigger(name, value);
}

void CombatConversation::setTutorialExpectedAction(const nlohmann::json& expectation) { host_->setTutorialExpectedAction(expectation); }

// Closes the connection only. Model, scene and queue stay, so actions already received can still
// be shown; tearDown does the full clearing.
void CombatConversation::disconnectCombat() {
    connection::combat().disconnect();
    isConnected_ = false;
}

void CombatConversation::resultComplete() {
    // The result can be completed from more than one place, so only the first call queues the
    // overlay. The mark itself is set in finish, which would return at once if it were set here.
    if (finished_) return;
    host_->queueOverlay("combat.Result");
    finish(model().getCombatResult().isWon());
}

std::string CombatConversation::emoteText(const std::string& heroId, const std::string& emoteId) {
    return host_->translate("emoteHero_" + heroId, emoteId);
}

// ---- The end ----

void CombatConversation::finish(bool hasWon) {
    if (finished_) return;
    finished_ = true;
    host_->playMusic("main");
    std::string nextScene = "city";
    // The flags are read now because tearDown clears isTutorial_. Campaign, random PvE and
    // tutorial combats lead back to the campaign world and record the outcome; PvP leads to the
    // city.
    if (isPvEMatch_ || isTutorial_) {
        nextScene = "campaign.world";
        host_->setLastPvECombatWon(hasWon);
    }
    // The result shows the opponent after a win and the player after a loss.
    auto shown = model().character(hasWon ? 2 : 1);
    nlohmann::json params = {{"nextScene", nextScene}};
    // Without a character in the model the result scene still opens, just without the two
    // character parameters.
    if (shown) {
        params["characterType"] = shown->type;
        params["characterId"] = shown->id;
    }
    host_->redirect("combat.result", params, RESULT_REDIRECT_TIME);
    // Clearing waits as long as the redirect, so the combat scene is not removed before the change
    // of scene. The shared startTag_ lets a new start() cancel this, which keeps a late clearing
    // from hitting the new combat.
    core::timer().performWithDelay(RESULT_REDIRECT_TIME, [this](const platform::TimerEvent&) { tearDown(); },
                                   startTag_);
}

void CombatConversation::tearDown() {
    combatIsActive_ = false;
    isTutorial_ = false;
    tutorialAllowedCards_.reset();
    tutorialAllowedSpells_.reset();
    connection::combat().disconnect();
    if (queue_) queue_->clear();
    host_->removeCombatScene();
    // Must be empty before the next snapshot: onInit takes a scene that is still held as a sign to
    // rebuild.
    combatScene_.reset();
    clearReverts();
}

void CombatConversation::clearReverts() {
    // Timers and records go together. An undo left over from this combat would otherwise give mana
    // or cards back in the next one.
    core::timer().cancel(revertTag_);
    reverts_.clear();
}

void CombatConversation::pauseActions() {
    if (queue_) queue_->pauseQueue();
}

void CombatConversation::resumeActions() {
    if (queue_) queue_->resumeQueue({});
}

// ---- Suspend and resume ----

void CombatConversation::suspend() {
    // The active flag stays set through the disconnect, so resume knows that there is a combat to
    // return to. A queued PvP search is withdrawn instead.
    if (combatIsActive_) connection::combat().disconnect();
    else if (isInQueue_) cancelPvp();
}

void CombatConversation::resume(bool reload) {
    // A long absence rejoins from scratch with a new snapshot. Tutorials and decided combats are
    // left out and take the plain reconnect below.
    if (reload && combatIsActive_ && !isTutorial_ && !model().isFinished) {
        auto url = lastUrl_;
        int port = lastPort_;
        // Clearing comes first: it closes the old socket and drops the scene and the undo records,
        // so start() and the next onInit build everything anew. The match flag for PvE survives
        // and still steers finish.
        tearDown();
        start(url, port);
        return;
    }
    // Without an address the socket has nothing to reconnect to, as when the player was only in
    // the lobby.
    if (connection::combat().url().empty()) return;
    reconnect();
}

}  // namespace game::controller
