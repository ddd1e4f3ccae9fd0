/*
 * Runs a combat from the start request to its result. For a campaign, random or tutorial fight the
 * server's answer names a socket address, which start and connectSocket join; onInit then builds
 * the scene from the pushed state. Later actions go through queue_, while the player's own moves
 * change the model at once and leave a record in reverts_ that can take them back. The combat ends
 * through finish or leaveWithoutResult, and finished_ lets just one of them act. Delayed work runs
 * under the two timer tags, so that start, clearReverts and the destructor can cancel it.
 */
#include "game/controller/Combat.h"

#include <algorithm>
#include <cmath>

#include "connection/Connection.h"
#include "connection/Server.h"
#include "core/Application.h"
#include "core/SuspendResumeHandler.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "game/model/Combat.h"
#include "game/controller/ServerCall.h"
#include "game/model/Number.h"
#include "game/model/Reader.h"
#include "lobby/controller/Account.h"
#include "platform/runtime/Events.h"
#include "platform/runtime/Runtime.h"

namespace game::controller {
namespace {
game::model::Combat& model() { return game::model::Combat::instance(); }

// Numbers the difficulty for the host's last-played record. Another name gives no number there,
// though the starts still send the name itself to the server.
std::optional<int> difficultyNumber(const std::string& name) {
    if (name == "easy") return 1;
    if (name == "medium") return 2;
    if (name == "hard") return 3;
    return std::nullopt;
}

// The first error code of a refused answer.
std::string startErrorCode(const nlohmann::json& response) {
    // A refusal without a code is looked up as "unknown", the same key as the general text.
    auto code = lobby::controller::Account::firstErrorCode(response);
    return code.empty() ? "unknown" : code;
}

constexpr const char* TITLE_FALLBACK = "The combat could not start";
constexpr const char* UNKNOWN_FALLBACK = "Something went wrong. Please try again.";

std::string startErrorTitle(game::controller::combat::Host& host) { return host.translate("combatError", "title", TITLE_FALLBACK); }
// The text of a refused start's first code; a code the table lacks gets the general text.
std::string startErrorText(game::controller::combat::Host& host, const nlohmann::json& response) {
    const std::string general = host.translate("combatError", "unknown", UNKNOWN_FALLBACK);
    // Callers pass null when there is no refusal to read: after a transport failure, or when a
    // successful answer held no usable address.
    return response.is_null() ? general : host.translate("combatError", startErrorCode(response), general);
}
}  // namespace

// Subscribes to the four socket events and to acknowledgements, and becomes the current Controls.
// The handlers may capture plain this because they live in observer_, which this object owns and
// its destructor unsubscribes. The generated ids in the tags keep a cancel from touching the
// timers of another controller.
Combat::Combat(core::application::ModelTablePtr models, std::shared_ptr<combat::Host> host)
    : Controller(std::move(models)),
      host_(std::move(host)),
      observer_(std::make_shared<connection::SocketObserverTable>()),
      revertTag_("combatRevert." + core::helper::generateId()),
      startTag_("combatStart." + core::helper::generateId()) {
    observer_->operations["onInit"] = [this](const nlohmann::json& d) { onInit(d); };
    observer_->operations["onAction"] = [this](const nlohmann::json& d) { onAction(d); };
    observer_->operations["onError"] = [this](const nlohmann::json& d) { onError(d); };
    observer_->operations["onDisconnect"] = [this](const nlohmann::json&) { onDisconnect(); };
    auto& socket = connection::combat();
    for (const char* event : {"init", "action", "error", "disconnect"}) socket.on(event, observer_);
    // The socket holds its observers weakly; the table lives exactly as long as this controller.
    std::weak_ptr<connection::SocketObserverTable> alive = observer_;
    // The destructor does not unset this listener. The weak pointer to the table tells whether the
    // controller still exists, and a late acknowledgement is dropped without it.
    socket.setAcknowledgeListener([this, alive](const std::string& id) {
        if (alive.lock()) onAcknowledged(id);
    });
    Controls::setCurrent(this);
}

Combat::~Combat() {
    // Another controller may have become current since, and its registration must stay.
    if (Controls::current() == this) Controls::setCurrent(nullptr);
    auto& socket = connection::combat();
    for (const char* event : {"init", "action", "error", "disconnect"}) socket.remove(event, observer_);
    stopListening();
    if (platform::Runtime::exists()) {
        // The expiry of a revert and the teardown after a result capture plain this, so their
        // timers must be gone before the object is.
        core::timer().cancel(revertTag_);
        core::timer().cancel(startTag_);
    }
    if (queue_) queue_->clear();
}

// ---- Starts ----

void Combat::callStart(const std::string& method, const nlohmann::json& params, StartFailed onFailed) {
    // Sends a start request and joins the combat server that the answer names. The retry repeats
    // the same request with the same failure handler, and does nothing once the controller is
    // gone. With onFailed set, a refusal or a lost connection goes to the caller as title, text
    // and retry; otherwise the host shows it.
    auto weak = weakSelf();
    auto retry = [weak, method, params, onFailed] {
        if (auto self = weak.lock()) self->callStart(method, params, onFailed);
    };
    callGame<Combat>(*this, method,
                     {.params = params,
                      .onSuccess =
                          [](Combat& self, const nlohmann::json& result) {
                              auto socket = result.is_object() ? result.find("socket") : result.end();
                              std::optional<std::string> url;
                              std::optional<int> port;
                              if (result.is_object() && socket != result.end() && socket->is_object()) {
                                  if (auto u = socket->find("url"); u != socket->end() && u->is_string()) url = u->get<std::string>();
                                  if (auto p = socket->find("port"); p != socket->end()) port = game::model::toIndex(*p);
                              }
                              // Both parts of the address are needed. An answer that lacks one is
                              // shown by the host without a retry, even when the caller gave
                              // onFailed.
                              if (!url || !port) {
                                  self.host().showError(startErrorTitle(self.host()), startErrorText(self.host(), nullptr), {});
                                  return;
                              }
                              self.start(*url, *port);
                          },
                      .onError =
                          [retry, onFailed](Combat& self, const nlohmann::json& response) {
                              if (!onFailed) return self.showStartError(response, retry);
                              onFailed(startErrorTitle(self.host()), startErrorText(self.host(), response), retry);
                          },
                      .onConnectionError =
                          [retry, onFailed](Combat& self) {
                              if (!onFailed) return self.host().showNoConnection(retry);
                              onFailed(startErrorTitle(self.host()), startErrorText(self.host(), nullptr), retry);
                          }});
}

void Combat::showStartError(const nlohmann::json& response, std::function<void()> retry) {
    host().showError(startErrorTitle(host()), startErrorText(host(), response),
                     std::move(retry));
}

void Combat::startPveCampaign(std::int64_t deckId, int battleSetId, int battleId, const std::string& difficultyName,
                              StartFailed onFailed) {
    // The mode flags are set before the request, because later handlers read them instead of being
    // told the mode; start leaves them as they are.
    isPvEMatch_ = true;
    isTutorial_ = false;
    host().setLastPlayedBattle(battleSetId, battleId, difficultyNumber(difficultyName));
    callStart("Pve.startFightCampaign",
              {{"deckId", deckId}, {"battlesetId", battleSetId}, {"battleId", battleId}, {"difficulty", difficultyName}},
              std::move(onFailed));
}

void Combat::startTutorial(int battleId, StartFailed onFailed) {
    // isPvEMatch_ keeps its earlier value here. The choice of the scene after the combat tests
    // isTutorial_ as well, so a tutorial leads back to the campaign either way.
    isTutorial_ = true;
    tutorialId_ = battleId;
    host().setLastPlayedBattle(0, battleId, std::nullopt);
    callStart("Pve.startFightTutorial", {{"battleId", battleId}}, std::move(onFailed));
}

void Combat::startPveRandom(std::int64_t deckId, const std::string& difficultyName) {
    isPvEMatch_ = true;
    isTutorial_ = false;
    host().setLastPlayedBattle(std::nullopt, std::nullopt, difficultyNumber(difficultyName));
    callStart("Pve.startFightRandom", {{"deckId", deckId}, {"difficulty", difficultyName}});
}

void Combat::startPvp(std::int64_t deckId) {
    isPvEMatch_ = false;
    isTutorial_ = false;
    host().setLastPlayedBattle(std::nullopt, std::nullopt, std::nullopt);
    host().showOverlay("combat.PvpWaiting", {});
    auto weak = weakSelf();
    // The search is sent only after the delay. It waits under startTag_, so a combat that starts
    // in the meantime cancels it.
    core::timer().performWithDelay(
        PVP_SEARCH_DELAY,
        [weak, deckId](const platform::TimerEvent&) {
            auto self = weak.lock();
            if (!self) return;
            auto retry = [weak, deckId] {
                if (auto s = weak.lock()) s->startPvp(deckId);
            };
            // Success only sets isInQueue_ and opens no socket. While the flag is set, suspend
            // withdraws the search; start clears it.
            callGame<Combat>(*self, "Pvp.findOpponent",
                             {.params = nlohmann::json{{"deckId", deckId}},
                              .onSuccess = [](Combat& s, const nlohmann::json&) { s.isInQueue_ = true; },
                              // Not queued: the waiting view goes and the error offers another try.
                              .onError =
                                  [retry](Combat& s, const nlohmann::json& response) {
                                      s.host().hideOverlay({});
                                      s.showStartError(response, retry);
                                  },
                              .onConnectionError =
                                  [retry](Combat& s) {
                                      s.host().hideOverlay({});
                                      s.host().showNoConnection(retry);
                                  }});
        },
        startTag_);
}

void Combat::cancelPvp(std::function<void(const std::optional<std::string>& code)> onFailure) {
    // The waiting view and the queue flag go only after the server has agreed, so a failure leaves
    // both as they were. onFailure gets the refusal's first code, or no value when the connection
    // failed.
    callGame<Combat>(*this, "Pvp.cancelWaiting",
                     {.onSuccess =
                          [](Combat& self, const nlohmann::json&) {
                              self.host().hideOverlay({});
                              self.isInQueue_ = false;
                              self.host().setPvpIdle();
                          },
                      .onError =
                          [onFailure](Combat& self, const nlohmann::json& response) {
                              self.host().reportError("Pvp.cancelWaiting Error", response);
                              if (onFailure) onFailure(firstErrorCode(response));
                          },
                      .onConnectionError = [onFailure](Combat&) {
                          if (onFailure) onFailure(std::nullopt);
                      }});
}

void Combat::start(const std::string& url, int port) {
    // Replaces whatever ran before with the combat at this address. The model, the queue and the
    // flags are reset before the socket connects, so that the first pushed state meets a fresh
    // start.
    isInQueue_ = false;
    // Nothing of an earlier combat (its result, its winner, its sides) carries over.
    model().clear();
    // Kept beyond this call: askForResult and resume join the same address again.
    joined_ = SocketAddress{url, port};
    // Besides a waiting PvP search, this drops an earlier combat's delayed teardown, which would
    // otherwise remove the scene and close the socket of the new one.
    core::timer().cancel(startTag_);
    if (queue_) queue_->clear();
    queue_ = combat::Queue::create();
    finished_ = false;
    askingForResult_ = false;
    host().setPvpIdle();
    host().removeAllScenes();
    host().playRandomMusic({"air", "water", "fire", "earth"});
    host().redirect("combat.loading", nlohmann::json::object(), 0);
    auto weak = weakSelf();
    // The connection is made from the overlay's callback, since onInit hides that overlay as soon
    // as the state arrives.
    host().showOverlay("combat.Loading", [weak, url, port] {
        if (auto self = weak.lock()) self->connectSocket(url, port);
    });
}

void Combat::connectSocket(const std::string& url, int port) {
    auto& socket = connection::combat();
    auto weak = weakSelf();
    socket.connect(
        connection::game().session, url, port,
        [weak, &socket] {
            auto self = weak.lock();
            if (!self) return;
            // The answer to "get" comes as an init event and so reaches onInit. combatIsActive_ is
            // set only here, so until the socket is joined suspend does not treat the combat as
            // running.
            socket.call("get");
            self->combatIsActive_ = true;
            self->isConnected_ = true;
            self->host().setCombatServer(socket);
        },
        [weak, url, port] {
            auto self = weak.lock();
            if (!self) return;
            // The combat server cannot be reached: the loading view goes, the player may try again.
            self->isConnected_ = false;
            self->host().hideOverlay({});
            // The retry goes through start and not just the socket, so the loading view that was
            // hidden above appears again.
            self->host().showNoConnection([weak, url, port] {
                if (auto s = weak.lock()) s->start(url, port);
            });
        });
}

// ---- Socket conversation ----

void Combat::onInit(const nlohmann::json& data) {
    // The same event serves two purposes: while askForResult waits, the state is only searched for
    // a result; otherwise it is the state to play from.
    if (askingForResult_) return onResultAnswer(data);
    // Without a queue no combat was started here, and the state is ignored.
    if (!queue_) return;
    model().init(data);
    // The snapshot holds everything before it; only what arrives from now on is replayed.
    queue_->buffer.clear();
    // An existing scene means that a state came again during the combat, for instance after the
    // request in expireRevert. Flying cards and queued steps belong to the state just replaced, so
    // they are dropped and the scene is loaded anew. On the first state the queue from start is
    // kept.
    bool rebuild = combatScene_ != nullptr;
    if (rebuild) {
        fieldsInFlight_.clear();
        queue_->clear();
        queue_ = combat::Queue::create();
        host().removeCombatScene();
    }
    combatScene_ = host().loadCombatScene();
    auto weak = weakSelf();
    host().hideOverlay([weak] {
        if (auto self = weak.lock()) self->host().redirect("combat", nlohmann::json::object(), 0);
    });
}

void Combat::onAction(const nlohmann::json& data) {
    // Noted on arrival and not when the queue gets to play the action. Otherwise a long queue
    // could let a move's timeout pass, and the whole state would be requested although the server
    // had confirmed the move.
    noteOutcomes(data);
    if (queue_) queue_->addActions(combatScene_, data);
}

void Combat::noteOutcomes(const nlohmann::json& actions) {
    // Marks the moves that the pushed actions confirm. A marked record stays in the table until
    // its timer or an error removes it, so an error for that request can still undo the move.
    if (!actions.is_array()) return;
    for (const auto& action : actions)
        for (auto& [id, revert] : reverts_)
            if (!revert.answered && revert.isOutcome && action.is_object() && revert.isOutcome(action)) revert.answered = true;
}

void Combat::onError(const nlohmann::json& data) {
    // An invalid session overrides everything else and restarts the lobby. While a result is being
    // asked for, any other error means that none will come. In the remaining cases requestId finds
    // the move to undo, and an id without a record is ignored.
    const game::model::Reader read(data, "error");
    if (read.text("error") == "session_invalid") {
        host().restartLobby();
        return;
    }
    if (askingForResult_) return leaveWithoutResult();
    auto it = reverts_.find(read.text("requestId"));
    if (it == reverts_.end()) return;
    // A record runs once: a repeated error for the same request changes nothing.
    auto revert = std::move(it->second.run);
    reverts_.erase(it);
    if (revert) revert();
}

// Only the flag changes; the model, the scene and the open reverts stay for a later reconnect.
void Combat::onDisconnect() { isConnected_ = false; }

void Combat::preparationDone() {
    // The joined state can already be a finished one, in which case neither the timer nor the
    // queue is started.
    if (model().isFinished) {
        host().redirect("city", nlohmann::json::object(), 0);
        return;
    }
    startRoundTicker(std::nullopt);
    if (queue_) queue_->activate(combatScene_);
    // A combat that is already running, as after joining it again, gets no second "clientReady".
    if (!model().running) connection::combat().call("clientReady");
    // Tutorial 3, for example, starts the host's script "combat3".
    if (isTutorial_ && tutorialId_) host().startTutorial("combat" + std::to_string(*tutorialId_));
}

void Combat::animationComplete() { connection::combat().call("animationComplete"); }

void Combat::reconnect(std::function<void()> onSuccess, std::function<void()> onFail) {
    auto& socket = connection::combat();
    auto weak = weakSelf();
    // Goes on with the present model and scene. It sends "ping" and not "get", so it does not ask
    // for a new state itself.
    socket.reconnect(
        [weak, &socket, onSuccess] {
            auto self = weak.lock();
            if (!self) return;
            socket.call("ping");
            self->isConnected_ = true;
            if (onSuccess) onSuccess();
        },
        [onFail] {
            if (onFail) onFail();
        });
}

void Combat::onCombatResult(const nlohmann::json& data) {
    auto& result = model().getCombatResult();
    // The record can also arrive through onResultAnswer; whichever comes first is kept.
    if (result.hasResultData()) return;  // a repeated push
    result.initWithRawData(data);
    if (result.isInitialized()) resultComplete();
}

// ---- Moves ----

bool Combat::onList(const std::optional<std::vector<int>>& list, int slot) const {
    // No list means no restriction, while an empty list forbids every slot.
    if (!list) return true;
    for (int s : *list)
        if (s == slot) return true;
    return false;
}

bool Combat::canPlayCard(int position) const {
    if (isTutorial_ && !onList(tutorialAllowedCards_, position)) return false;
    return model().canPlayCard(position);
}

bool Combat::isOwnTurn() const { return model().isOwnTurn(); }

bool Combat::canCastSpell(int position) const {
    if (isTutorial_ && !onList(tutorialAllowedSpells_, position)) return false;
    return model().canCastSpell(position);
}

bool Combat::canCharacterCastSpell(int characterId, int spellIndex) const {
    return model().canCharacterCastSpell(characterId, spellIndex);
}

bool Combat::playCard(int handIndex, int battlefieldIndex) {
    // Plays a card before the server has agreed. Once the checks pass, the move is sent together
    // with its undo, the mana is paid and the flight begins; the model moves the card only on
    // landing. The refusal may come before or after that landing, and the two shared helpers below
    // handle both orders. A result of false means that nothing was sent.
    auto& combat = model();
    if (isTutorial_ && !host().isFieldAllowedTarget(battlefieldIndex, std::nullopt, handIndex)) return false;
    if (!combat.canPlayCardOnSlot(handIndex, battlefieldIndex)) return false;
    // A field that a card in flight will take is not free.
    if (fieldsInFlight_.count(battlefieldIndex)) return false;
    auto sideView = combatScene_ ? combatScene_->getCharacter(1) : nullptr;
    if (!sideView) {
        host().reportError("Player combat scene character nil", "");
        return false;
    }
    auto self = combat.self;
    auto card = self->getCardOnHand(handIndex);
    // Cost and data are taken while the card is still in the hand; the landing and the undo need
    // them later.
    double manaCosts = card->base.mana.get().value_or(0);
    auto cardData = card->data;
    // The number tells two plays on the same field apart. If play 7 is refused in flight and play
    // 8 takes the field, the late landing of 7 finds 8 registered and leaves the field taken.
    const std::uint64_t play = ++plays_;
    fieldsInFlight_[battlefieldIndex] = play;
    // Set by a refusal that came while the card was still flying: its landing changes nothing.
    auto reverted = std::make_shared<bool>(false);
    // Called by the landing and by the refusal. The first call frees the field, and the second
    // finds no entry or a newer play's number.
    auto landed = [this, battlefieldIndex, play] {
        auto it = fieldsInFlight_.find(battlefieldIndex);
        if (it != fieldsInFlight_.end() && it->second == play) fieldsInFlight_.erase(it);
    };
    sendWithRevert(
        "playCard", {{"cardIndex", handIndex}, {"targetField", battlefieldIndex}},
        [this, handIndex, battlefieldIndex, manaCosts, cardData, reverted, landed] {
            *reverted = true;
            landed();
            auto& c = model();
            if (!c.self) return;
            // The cost is added to the present mana instead of restoring an old value, because
            // other moves may have come between. With 5 mana, a card for 3 leaves 2 and a spell
            // for 1 leaves 1; refusing the card then gives 1 + 3 = 4.
            c.self->setMana(c.self->mana.get() + manaCosts);
            auto view = combatScene_ ? combatScene_->getCharacter(1) : nullptr;
            auto takeBack = [handIndex, battlefieldIndex, cardData] {
                auto& m = model();
                if (m.self) m.self->revertPlayCard(handIndex, battlefieldIndex, cardData);
            };
            // With a scene, the view gets the model's correction as a callback; without one, the
            // model is corrected directly.
            if (view) view->revertPlayCard(handIndex, battlefieldIndex, takeBack);
            else takeBack();
        },
        [battlefieldIndex](const nlohmann::json& action) {
            // The viewer's own PlayCard on the same field counts as the confirmation. The hand
            // index is not compared.
            const game::model::Reader read(action, "action");
            return read.text("actionName") == "PlayCard" && model().isViewer(read["characterNr"].json()) &&
                   game::model::toIndex(read["targetField"].json()) == battlefieldIndex;
        });
    // The play at once: the mana now, the card moves to the field when its flight ends.
    self->setMana(self->mana.get() - manaCosts);
    std::weak_ptr<Combat> weakThis = weakSelf();
    std::weak_ptr<game::model::combat::character::Self> weakSide = self;
    sideView->animatePlayCard(handIndex, battlefieldIndex, [weakSide, weakThis, handIndex, battlefieldIndex, cardData, reverted, landed] {
        // The helper uses plain this, so the controller's existence is checked first. The side is
        // held weakly too: if the model has let go of it, the landing puts no card anywhere.
        if (weakThis.lock()) landed();
        if (*reverted) return;
        if (auto s = weakSide.lock()) s->playCard(handIndex, battlefieldIndex, cardData);
    });
    return true;
}

bool Combat::castSpell(int spellIndex, int targetCharacterNr, const nlohmann::json& targetField) {
    auto& combat = model();
    // A boolean target carries no slot. The check below then gets slot 0, while the server
    // receives the value exactly as it was given.
    std::optional<int> slot = targetField.is_boolean() ? std::nullopt : game::model::toIndex(targetField);
    if (isTutorial_) {
        // In the tutorial a cast needs a slot from 1 to 5 that the host does not block on the
        // target's side.
        if (!slot || *slot < 1 || *slot > 5) return false;
        auto target = combat.getCharacter(targetCharacterNr);
        if (!target || host().isFieldBlocked(target->group, *slot)) return false;
    }
    // A target that the model rejects also returns true, though nothing is sent; false comes only
    // from the tutorial checks above.
    if (!combat.canCastSpellOnTarget(spellIndex, targetCharacterNr, slot.value_or(0))) return true;
    auto self = combat.self;
    auto spell = self->getSpell(spellIndex);
    double manaCosts = spell ? spell->mana.get().value_or(0) : 0;
    sendWithRevert(
        "castSpell", {{"spellIndex", spellIndex}, {"targetCharacterNr", targetCharacterNr}, {"targetField", targetField}},
        [spellIndex, manaCosts] {
            auto& c = model();
            if (!c.self) return;
            c.self->revertSpell(spellIndex);
            c.self->setMana(c.self->mana.get() + manaCosts);
        },
        [spellIndex](const nlohmann::json& action) {
            const game::model::Reader read(action, "action");
            // Searching backwards from position 0 is a test for the prefix, so action names that
            // continue after "CastSpell" match as well.
            return read.text("actionName").rfind("CastSpell", 0) == 0 && model().isViewer(read["characterNr"].json()) &&
                   game::model::toIndex(read["spellIndex"].json()) == spellIndex;
        });
    // The cast counts at once. It has no flight to wait for, so its undo needs no flag for a late
    // landing.
    self->castSpell(spellIndex);
    self->setMana(self->mana.get() - manaCosts);
    // Only a cast that was sent moves the tutorial on.
    if (isTutorial_) host().tutorialTrigger("spellCasted", nullptr);
    return true;
}

void Combat::sendWithRevert(const std::string& method, const nlohmann::json& params, std::function<void()> revert,
                            std::function<bool(const nlohmann::json& action)> isOutcome) {
    // The id that the socket returns for the call is the key under which acknowledgements and
    // errors find the record. Both of its flags start as false.
    auto id = connection::combat().call(method, params);
    reverts_[id] = Revert{std::move(revert), false, std::move(isOutcome), false};
}

void Combat::onAcknowledged(const std::string& id) {
    auto it = reverts_.find(id);
    // The timeout runs from the acknowledgement and not from the sending, so a slow request does
    // not use it up. A repeated acknowledgement must not start a second timer.
    if (it == reverts_.end() || it->second.acknowledged) return;
    it->second.acknowledged = true;
    core::timer().performWithDelay(
        INVALID_ACTION_TIMEOUT, [this, id](const platform::TimerEvent&) { expireRevert(id); }, revertTag_);
}

void Combat::expireRevert(const std::string& id) {
    auto it = reverts_.find(id);
    // An error or clearReverts may have removed the record before its time was up.
    if (it == reverts_.end()) return;
    const bool answered = it->second.answered;
    // The undo is dropped without being run: for an unanswered move the requested state replaces
    // the local one through onInit.
    reverts_.erase(it);
    // Neither the move's own action nor an error came for it: ask for the whole state again.
    if (!answered && combatIsActive_) connection::combat().call("get");
}

void Combat::endTurn() {
    // The own side becomes inactive and its timer stops at once, without waiting for the server.
    if (auto self = model().self) self->isActive.set(false);
    stopRoundTicker();
    connection::combat().call("endTurn");
}

void Combat::emote(int id) { connection::combat().call("emote", nlohmann::json{{"id", id}}); }

void Combat::surrender() {
    // Queued steps are dropped, but the combat is not ended here; that still takes a result.
    if (queue_) queue_->clear();
    connection::combat().call("quit");
}

// ---- Turns ----

void Combat::startOwnTurn(combat::screen::Done done) {
    // Without a scene there is nothing to animate, so done runs immediately and whoever waits for
    // it can go on.
    if (combatScene_) combatScene_->playerTurnStarting(std::move(done));
    else if (done) done();
}

void Combat::startEnemyTurn(combat::screen::Done done) {
    if (combatScene_) combatScene_->playerTurnEnding(std::move(done));
    else if (done) done();
}

void Combat::startRoundTicker(std::optional<int> characterNr) {
    auto& combat = model();
    if (isTutorial_) host().tutorialTrigger("roundStarted", characterNr ? nlohmann::json(*characterNr) : nlohmann::json());
    double max = combat.maxTurnDuration;
    // Without a turn limit there is no timer, and the division below would have no valid divisor.
    // The tutorial has been told of the round by then.
    if (max <= 0) return;
    double done = 0;
    if (combat.tickerData) {
        // Whole seconds since the data was processed are added to those already done, and full
        // turns are taken off. With a limit of 30, 20 done and 14.6 seconds passed, 20 + 14 = 34
        // becomes 4, so the timer starts at 4/30 with 26 left. A negative difference counts as 0.
        double passed = std::floor((platform::Runtime::current().nowMs() - combat.tickerData->tickerDataProcessedAt) / 1000);
        done = combat.tickerData->secondsDoneWhenTickerDataProcessed + std::max(0.0, passed);
        while (done > max) done -= max;
    }
    if (combatScene_) combatScene_->startTurnTimer(done / max, max - done);
}

void Combat::stopRoundTicker() {
    auto& combat = model();
    if (combat.maxTurnDuration <= 0) return;
    if (combatScene_) combatScene_->stopTurnTimer();
    // Without this data the next startRoundTicker begins at 0, unless newer data has been set by
    // then.
    combat.tickerData.reset();
}

void Combat::tutorialTrigger(const std::string& name, const nlohmann::json& value) {
    if (isTutorial_) host().tutorialTrigger(name, value);
}

void Combat::setTutorialExpectedAction(const nlohmann::json& expectation) { host().setTutorialExpectedAction(expectation); }

void Combat::disconnectCombat() {
    connection::combat().disconnect();
    isConnected_ = false;
    // The pushed result may never come: after a bound the server is asked for the combat's state.
    if (model().getCombatResult().hasResultData()) return;
    auto weak = weakSelf();
    core::timer().performWithDelay(
        RESULT_WAIT_TIME,
        [weak](const platform::TimerEvent&) {
            if (auto self = weak.lock()) self->askForResult();
        },
        startTag_);
}

void Combat::askForResult() {
    // Joins the combat once more just to read its state. An answer goes through onInit to
    // onResultAnswer; a failed connection, an error or a second wait ends in leaveWithoutResult,
    // which may be reached more than once.
    if (finished_ || model().getCombatResult().hasResultData()) return;
    if (!joined_) return leaveWithoutResult();
    // Must be set before connecting, since onInit uses it to tell this answer from a state to
    // play.
    askingForResult_ = true;
    auto weak = weakSelf();
    auto& socket = connection::combat();
    socket.connect(
        connection::game().session, joined_->url, joined_->port,
        [weak, &socket] {
            // The second wait may have run out while the socket was connecting, and then the state
            // is no longer wanted.
            if (auto self = weak.lock(); self && self->askingForResult_) socket.call("get");
        },
        [weak] {
            if (auto self = weak.lock()) self->leaveWithoutResult();
        });
    core::timer().performWithDelay(
        RESULT_WAIT_TIME,
        [weak](const platform::TimerEvent&) {
            if (auto self = weak.lock()) self->leaveWithoutResult();
        },
        startTag_);
}

// The state of a decided combat may hold its result (the record the push would have brought).
void Combat::onResultAnswer(const nlohmann::json& data) {
    // Cleared first, so that a later state or error is not taken for another answer to this
    // question.
    askingForResult_ = false;
    connection::combat().disconnect();
    const game::model::Reader read(data, "init");
    const auto& record = read.record("combatResult");
    auto& result = model().getCombatResult();
    // A result pushed in the meantime is kept, and the check below accepts it just as well.
    if (!record.empty() && !result.hasResultData()) result.initWithRawData(record);
    if (result.isInitialized()) resultComplete();
    else leaveWithoutResult();
}

void Combat::leaveWithoutResult() {
    askingForResult_ = false;
    // The timer, the failed connection and an error can each lead here; only the first one acts,
    // and only if no result has arrived.
    if (finished_ || model().getCombatResult().hasResultData()) return;
    finished_ = true;
    core::helper::debug::print("combat decided without its result: leaving it");
    host().playMusic("main");
    // The scene is chosen before tearDown, which resets isTutorial_.
    host().redirect(isPvEMatch_ || isTutorial_ ? "campaign.world" : "city", nlohmann::json::object(), 0);
    tearDown();
    host().showError(host().translate("combatError", "title"), host().translate("combatError", "unknown"), {});
}

void Combat::resultComplete() {
    if (finished_) return;
    host().queueOverlay("combat.Result");
    finish(model().getCombatResult().isWon());
}

std::string Combat::emoteText(const std::string& heroId, const std::string& emoteId) {
    // The hero's id is part of the table name: hero "3" reads from "emoteHero_3".
    return host().translate("emoteHero_" + heroId, emoteId);
}

// ---- The end ----

void Combat::finish(bool hasWon) {
    if (finished_) return;
    // Set before anything else, so a repeated result or a late timer cannot end the combat twice.
    finished_ = true;
    host().playMusic("main");
    std::string nextScene = "city";
    if (isPvEMatch_ || isTutorial_) {
        nextScene = "campaign.world";
        host().setLastPvECombatWon(hasWon);
    }
    // The result shows the opponent after a win and the player after a loss.
    auto shown = model().character(hasWon ? 2 : 1);
    nlohmann::json params = {{"nextScene", nextScene}};
    // The picture is taken now because tearDown will remove the scene. A null capture is simply
    // left out of the parameters.
    if (auto capture = host().captureScreen(); !capture.is_null()) params["combatSceneImage"] = capture;
    if (shown) {
        params["characterType"] = shown->type;
        params["characterId"] = shown->id;
    }
    host().redirect("combat.result", params, RESULT_REDIRECT_TIME);
    // The teardown waits as long as the redirect, so the combat scene stays until the change.
    // Under startTag_ it is cancelled if a new combat starts first.
    core::timer().performWithDelay(RESULT_REDIRECT_TIME, [this](const platform::TimerEvent&) { tearDown(); },
                                   startTag_);
}

void Combat::tearDown() {
    // Ends the local side of the combat. The model, joined_ and isPvEMatch_ are left alone, so the
    // result scene can still read the outcome and resume can join again with the same mode.
    combatIsActive_ = false;
    isTutorial_ = false;
    tutorialAllowedCards_.reset();
    tutorialAllowedSpells_.reset();
    connection::combat().disconnect();
    if (queue_) queue_->clear();
    host().removeCombatScene();
    combatScene_.reset();
    clearReverts();
}

void Combat::clearReverts() {
    // Timers, records and occupied fields go together. An acknowledgement or error that arrives
    // afterwards finds no record and changes nothing.
    core::timer().cancel(revertTag_);
    reverts_.clear();
    fieldsInFlight_.clear();
}

void Combat::pauseActions() {
    if (queue_) queue_->pauseQueue();
}

void Combat::resumeActions() {
    if (queue_) queue_->resumeQueue({});
}

// ---- Suspend, resume and exit ----

void Combat::init(Callback callback) {
    // Earlier listeners are removed first, so a repeated init does not leave two sets that would
    // each react.
    stopListening();
    auto weak = weakSelf();
    if (auto& handler = core::suspendResumeHandler()) {
        removeSuspendListener_ = handler->addSuspendListener([weak] {
            if (auto self = weak.lock()) self->suspend();
        });
        removeResumeListener_ = handler->addResumeListener([weak](bool reload) {
            if (auto self = weak.lock()) self->resume(reload);
        });
    }
    if (platform::Runtime::exists()) {
        auto& events = platform::Runtime::current().events();
        systemListener_ = events.addEventListener(platform::event::SYSTEM, [weak](const platform::Event& event) {
            auto self = weak.lock();
            // The exit of the application is handled like a suspend: it closes the combat socket
            // or withdraws a PvP search.
            if (self && event.data.is_object() && event.data.value("type", "") == "applicationExit") self->suspend();
            return false;
        });
        destroyListener_ = events.addEventListener(core::Application::DESTROY_EVENT, [weak](const platform::Event& event) {
            auto self = weak.lock();
            // The event names the application being destroyed; any other than "game" leaves the
            // listeners in place.
            if (!self || !event.data.is_object() || event.data.value("application", "") != "game") return false;
            if (self->queue_) self->queue_->clear();
            self->stopListening();
            return false;
        });
    }
    if (callback) callback();
}

void Combat::stopListening() {
    // The member is emptied before its old function runs, so calling this again, from init or the
    // destructor, does not remove a listener twice.
    if (removeSuspendListener_) std::exchange(removeSuspendListener_, nullptr)();
    if (removeResumeListener_) std::exchange(removeResumeListener_, nullptr)();
    if (platform::Runtime::exists()) {
        auto& events = platform::Runtime::current().events();
        if (systemListener_) events.removeEventListener(systemListener_);
        if (destroyListener_) events.removeEventListener(destroyListener_);
    }
    systemListener_ = destroyListener_ = 0;
}

combat::Host& Combat::host() const {
    // A host given to the constructor comes first, then the running game if it is a Host. Failing
    // both, a plain Host serves, so callers need no null check.
    if (host_) return *host_;
    if (auto game = std::dynamic_pointer_cast<combat::Host>(core::gameApplication())) return *game;
    static combat::Host none;
    return none;
}

void Combat::suspend() {
    // An active combat only loses its socket and keeps its model and scene for resume. A player
    // who is still searching is withdrawn from the queue.
    if (combatIsActive_) connection::combat().disconnect();
    else if (isInQueue_) cancelPvp();
}

void Combat::resume(bool reload) {
    // With reload, a running combat is rebuilt from the server's state. A tutorial, a finished
    // combat or a call without reload takes the plain reconnect below.
    if (reload && combatIsActive_ && !isTutorial_ && !model().isFinished && joined_) {
        // Copied because start assigns joined_ while its url argument is still in use.
        auto address = *joined_;
        tearDown();
        start(address.url, address.port);
        return;
    }
    // An empty url means that the socket has no server to return to.
    if (connection::combat().url().empty()) return;
    reconnect();
}

}  // namespace game::controller
