/*
 * Starts combats between a player and the computer or between two waiting players, and runs them
 * by passing socket requests to a rules engine. A start builds a Match, files it under each
 * player's session and returns the socket's address; later requests find their match by session.
 * Accepted moves go out as "action" records, after which the result is pushed if the combat is
 * decided and the turn timer is set. Request handlers, test controls and the timer thread share
 * one mutex, which isn't recursive: methods ending in Locked expect the caller to hold it and must
 * not take it again.
 */
#include "CombatServer.h"

#include <algorithm>

#include "GameWorld.h"

namespace devserver {
namespace {
// A missing key and a value that is no object both give the same static null, so lookups can be
// nested without checks in between: without "params", member(member(request, "params"), "deckId")
// is simply null. The reference points into `params` and is valid only as long as that is.
const nlohmann::json& member(const nlohmann::json& params, const char* key) {
    static const nlohmann::json none;
    if (!params.is_object()) return none;
    auto it = params.find(key);
    return it == params.end() ? none : *it;
}

std::string sessionOf(const RpcCall& call) {
    const auto& s = member(call.request, "session");
    return s.is_string() ? s.get<std::string>() : "";
}

// Fractions are cut off, so 2.9 becomes 2; null, strings and booleans give the fallback.
int whole(const nlohmann::json& v, int fallback) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number_float()) return static_cast<int>(v.get<double>());
    return fallback;
}

// A deck of 12 cards of rising cost; the computer's is a little weaker.
std::vector<CombatRules::Card> deck(int strength) {
    static const char* elements[] = {"fire", "earth", "water", "air"};
    std::vector<CombatRules::Card> cards;
    for (int i = 0; i < 12; ++i) {
        CombatRules::Card c;
        // The strength keeps the ids of the two fixed decks apart: 100 to 111 for strength 1, 200
        // to 211 for strength 2.
        c.cardId = 100 * strength + i;
        c.element = elements[i % 4];
        c.mana = 1 + i % 4;
        // Strength 1 deals exactly the card's cost; strength 2 deals one more, so costs 1 to 4 hit
        // for 2 to 5.
        c.damage = c.mana + strength - 1;
        c.hp = c.hpMax = c.mana + 1;
        c.armor = i % 5 == 4 ? 1 : 0;
        c.thorns = i % 6 == 5 ? 1 : 0;
        cards.push_back(c);
    }
    return cards;
}

// How long the timer thread sleeps at most between two looks at the deadlines, and so roughly how
// late a turn may be ended.
constexpr auto TIMER_TICK = std::chrono::milliseconds(50);
}  // namespace

CombatServer::CombatServer(SocketServer& combat, SocketServer* push) : combat_(combat), push_(push) {
    for (const char* method : {"get", "clientReady", "playCard", "castSpell", "endTurn", "emote", "quit",
                               "animationComplete", "ping"}) {
        std::string name = method;
        combat_.addMethod(name, [this, name](const nlohmann::json& params, const std::string& session) {
            return answer(name, params, session);
        });
    }
    // Started last, when the members the thread reads are all constructed.
    timer_ = std::thread([this] { runTimer(); });
}

CombatServer::~CombatServer() {
    {
        // The lock must be released before the join: the timer thread needs the mutex to return
        // from its wait, so joining while holding it would hang.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    timer_.join();
}

void CombatServer::install(std::map<std::string, RpcMethod>& methods) {
    methods["Pve.startFightCampaign"] = [this](const RpcCall& call) { return startCombat(call, "PvE"); };
    methods["Pve.startFightRandom"] = [this](const RpcCall& call) { return startCombat(call, "PvE"); };
    methods["Pve.startFightTutorial"] = [this](const RpcCall& call) { return startTutorial(call); };
    methods["Pvp.findOpponent"] = [this](const RpcCall& call) { return findOpponent(call); };
    methods["Pvp.cancelWaiting"] = [this](const RpcCall& call) {
        std::lock_guard lock(mutex_);
        const auto session = sessionOf(call);
        // Cancelling without a waiting search removes nothing and still succeeds.
        std::erase_if(pvpQueue_, [&](const auto& entry) { return entry.first == session; });
        return RpcReply::successWithoutResult();
    };
}

void CombatServer::install(HttpServer& http) {
    std::map<std::string, RpcMethod> methods;
    install(methods);
    for (auto& [name, method] : methods) http.addMethod(name, method);
}

void CombatServer::useDecksOf(GameWorld& world) {
    // Only the address is kept, so the world must outlive its use here. Combats already made keep
    // their decks, but their results are paid into this world too.
    std::lock_guard lock(mutex_);
    world_ = &world;
}

// The stored refusal is cleared as it is handed out, so it hits one start of whatever kind comes
// first.
std::optional<RpcReply> CombatServer::refusedStartLocked() {
    if (!refuseStart_) return std::nullopt;
    auto error = *refuseStart_;
    refuseStart_.reset();
    return RpcReply::failure({error});
}

RpcReply CombatServer::startCombat(const RpcCall& call, const char* deckMode) {
    std::lock_guard lock(mutex_);
    if (auto refused = refusedStartLocked()) return *refused;
    return RpcReply::success(newCombatLocked(sessionOf(call), member(member(call.request, "params"), "deckId"), deckMode));
}

// A tutorial battle plays its script; another battle number is refused.
RpcReply CombatServer::startTutorial(const RpcCall& call) {
    std::lock_guard lock(mutex_);
    if (auto refused = refusedStartLocked()) return *refused;
    // A battleId that is missing or no number is looked up as 0.
    auto script = TutorialCombat::forBattle(whole(member(member(call.request, "params"), "battleId"), 0));
    if (!script) return RpcReply::failure({"invalid_params"});
    auto data = newCombatLocked(sessionOf(call), nullptr, "PvE");
    // The match was just filed under this session, so the lookup finds it. Its ordinary rules are
    // then replaced by the script's, before any request can see them, since the mutex is still
    // held.
    auto& match = *matches_[sessionOf(call)];
    // Must come before the move below, which leaves `script` without its contents.
    match.rules = script->makeRules(maxTurnDuration_);
    match.tutorial = std::move(script);
    return RpcReply::success(data);
}

// The first search waits; a second player's search meets it: both get "startCombat".
RpcReply CombatServer::findOpponent(const RpcCall& call) {
    std::lock_guard lock(mutex_);
    if (auto refused = refusedStartLocked()) return *refused;
    const auto session = sessionOf(call);
    const auto deckId = member(member(call.request, "params"), "deckId");
    // Dropping the player's own earlier search keeps a repeated search from meeting itself; the
    // player queues again at the back with the newly named deck.
    std::erase_if(pvpQueue_, [&](const auto& entry) { return entry.first == session; });
    if (pvpQueue_.empty()) {
        pvpQueue_.emplace_back(session, deckId);
        return RpcReply::successWithoutResult();
    }
    auto first = pvpQueue_.front();
    pvpQueue_.pop_front();
    // The player who waited becomes side 1, the one whose search met it side 2.
    auto data = newCombatLocked(first.first, first.second, "PvP", std::make_pair(session, deckId));
    if (push_) {
        push_->sendEventTo(first.first, "startCombat", data);
        push_->sendEventTo(session, "startCombat", data);
    }
    return RpcReply::successWithoutResult();
}

// Resolves a deck in two steps: the deck's entry gives card ids, and the character's own cards
// give the values for each id. Ids the character doesn't own are left out, so the deck may come
// out shorter than listed.
std::vector<CombatRules::Card> CombatServer::deckLocked(const std::string& session, const nlohmann::json& deckId,
                                                        const char* deckMode) {
    if (!world_) return deck(2);
    const auto state = world_->snapshotOf(session);
    const auto& decks = state["decks"];
    nlohmann::json id = deckId;
    // A deckId that is null, no integer, zero or negative means the selected deck of this mode: 0
    // with "PvE" reads selectedDecks.PvE.
    if (!id.is_number_integer() || id.get<std::int64_t>() <= 0) id = member(member(decks, "selectedDecks"), deckMode);
    std::vector<CombatRules::Card> cards;
    for (const auto& d : member(decks, "decks")) {
        if (member(d, "deckId") != id || !member(d, "cards").is_array()) continue;
        for (const auto& cardId : d["cards"]) {
            for (const auto& owned : member(state["cards"], "cards")) {
                if (member(owned, "cardId") != cardId) continue;
                CombatRules::Card c;
                c.cardId = whole(cardId, 0);
                c.element = member(owned, "element").is_string() ? owned["element"].get<std::string>() : "fire";
                // The lower bounds keep odd card data playable: a cost of 0 becomes 1, negative
                // damage becomes 0, and a card starts with at least 1 hit point.
                c.mana = std::max(1, whole(member(owned, "mana"), 1));
                c.damage = std::max(0, whole(member(owned, "damage"), 1));
                c.hp = c.hpMax = std::max(1, whole(member(owned, "hpMax"), 1));
                cards.push_back(c);
                // Ends only the search among the owned cards, so a card id listed twice in the
                // deck is added twice.
                break;
            }
        }
    }
    return cards.empty() ? deck(2) : cards;
}

// Without an opponent side 2 is the computer, with the weaker fixed deck and an empty session.
// Filing the match replaces the session's earlier combat; a former opponent's entry still shares
// ownership of that one and keeps it alive.
nlohmann::json CombatServer::newCombatLocked(const std::string& session, const nlohmann::json& deckId, const char* deckMode,
                                             std::optional<std::pair<std::string, nlohmann::json>> opponent) {
    auto match = std::make_shared<Match>();
    const bool computer = !opponent;
    match->rules = std::make_unique<CombatRules>(deckLocked(session, deckId, deckMode),
                                                 computer ? deck(1) : deckLocked(opponent->first, opponent->second, "PvP"),
                                                 computer, maxTurnDuration_);
    match->sessions[1] = session;
    matches_[session] = match;
    if (opponent) {
        match->sessions[2] = opponent->first;
        matches_[opponent->first] = match;
    }
    latest_ = match;
    // Cleared so that the result of an earlier combat isn't taken for this one's.
    lastResult_ = nullptr;
    return {{"socket", {{"url", "127.0.0.1"}, {"port", combat_.port()}}}};
}

// Takes the front of the queue, as findOpponent does, but passes no opponent, which makes side 2
// the computer.
nlohmann::json CombatServer::matchPvp() {
    std::lock_guard lock(mutex_);
    if (pvpQueue_.empty()) return nullptr;
    auto waiting = pvpQueue_.front();
    pvpQueue_.pop_front();
    auto data = newCombatLocked(waiting.first, waiting.second, "PvP");
    if (push_) push_->sendEventTo(waiting.first, "startCombat", data);
    return data;
}

SocketEvents CombatServer::answer(const std::string& method, const nlohmann::json& params, const std::string& session) {
    std::lock_guard lock(mutex_);
    const std::string requestId = SocketServer::currentRequestId();
    auto error = [&](const std::string& code) {
        combat_.sendEventTo(session, "error", {{"error", code}, {"requestId", requestId}});
        return SocketEvents{};
    };
    // Checked before anything else, so even "ping" or a request without a combat can be refused.
    // The entry is removed on use and the next request passes.
    if (auto it = refusals_.find(method); it != refusals_.end()) {
        auto code = it->second;
        refusals_.erase(it);
        return error(code);
    }
    auto found = matches_.find(session);
    auto match = found == matches_.end() ? nullptr : found->second;
    if (method == "ping" || method == "animationComplete") return {};
    if (!match) return error("no_combat");
    // Side 2 needs a session that differs from side 1's. A client with an empty session playing
    // the computer would otherwise match the computer's empty entry and be taken for side 2.
    const int side = match->sessions[2] == session && match->sessions[1] != session ? 2 : 1;
    auto& rules = *match->rules;
    if (method == "emote") {
        const int id = whole(member(params, "id"), 0);
        if (id < 1 || id > 5) return error("invalid_params");
        // Both players see the emote; the one who sent it gets the emote block.
        sendLocked(*match, {{{"actionName", "Emote"}, {"characterNr", side}, {"emoteId", id}}});
        combat_.sendEventTo(session, "action", nlohmann::json::array({{{"actionName", "EmoteControl"}, {"blockedSeconds", 5}}}));
        return {};
    }
    if (method == "get") {
        // Sent to the asking session alone, as seen from its side; neither the combat nor its
        // timer changes.
        auto snapshot = rules.snapshot(side);
        // A decided combat's state holds its result, for a client whose push did not come.
        if (match->resultSent && !match->results[side].is_null()) snapshot["combatResult"] = match->results[side];
        combat_.sendEventTo(session, "init", snapshot);
        return {};
    }
    // The script may turn a move down before the rules see it, so a refused move leaves the combat
    // as it was. "get" and "emote" have returned by now and aren't checked.
    if (match->tutorial)
        if (auto refusal = match->tutorial->check(method, params); !refusal.empty()) return error(refusal);
    CombatRules::Answer result;
    if (method == "clientReady") result.actions = rules.clientReady();
    else if (method == "playCard")
        result = rules.playCard(side, member(params, "cardIndex"), member(params, "targetField"));
    else if (method == "castSpell")
        result = rules.castSpell(side, member(params, "spellIndex"), member(params, "targetCharacterNr"),
                                 member(params, "targetField"));
    else if (method == "endTurn") result = rules.endTurn(side);
    else if (method == "quit") result = rules.quit(side);
    if (!result.error.empty()) return error(result.error);
    // Done after the rules accept the move and before sending, so the script's additions travel in
    // the same "action" event.
    if (match->tutorial) match->tutorial->annotate(method, result.actions);
    sendLocked(*match, result.actions);
    return {};
}

// The order matters: players get the actions that decided the combat before its result. The result
// and timer steps also run when there are no records, as after a "clientReady" that yields none.
void CombatServer::sendLocked(Match& match, const CombatRules::Actions& records) {
    if (!records.empty()) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& r : records) list.push_back(r);
        // Skips the computer's empty session, and side 2 when both sides share one session, which
        // would otherwise get the list twice.
        for (int side : {1, 2})
            if (!match.sessions[side].empty() && (side == 1 || match.sessions[2] != match.sessions[1]))
                combat_.sendEventTo(match.sessions[side], "action", list);
    }
    if (match.rules->finished()) pushResultLocked(match);
    armTimerLocked(match);
}

void CombatServer::pushResultLocked(Match& match) {
    if (match.resultSent) return;
    // Set before the loop so that later calls return at once; a second pass would pay the gold
    // again.
    match.resultSent = true;
    for (int side : {1, 2}) {
        if (match.sessions[side].empty()) continue;
        auto result = match.rules->result(side);
        // With the world known, the gold reward is paid into the purse and `result` is the new amount.
        if (world_)
            for (auto& reward : result["rewards"])
                if (reward.value("name", "") == "gold")
                    reward["result"] = world_->addGold(match.sessions[side], reward.value("amount", 0.0));
        if (side == 1 && match.tutorial && world_ && match.rules->winner() == 1)
            result["campaign"]["newProgress"] = world_->recordTutorialWin(match.sessions[1], match.tutorial->battleId);
        if (side == 1) lastResult_ = result;
        // Kept for a later "get", with the paid amount already filled in.
        match.results[side] = result;
        if (push_) push_->sendEventTo(match.sessions[side], "combatResult", result);
    }
}

// A new turn of a player starts the timer; the computer's turns are played at once.
void CombatServer::armTimerLocked(Match& match) {
    auto& rules = *match.rules;
    if (rules.finished() || rules.maxTurnDuration() <= 0 || rules.turn() == 0) {
        match.deadline.reset();
        return;
    }
    // Same side and same round means the turn is still running, and its deadline stays: playing
    // cards doesn't buy time. The round is compared too because the computer's turn passes within
    // one call, so the turn may go from side 1 in round 3 to side 1 in round 4.
    if (rules.turn() == match.timedTurn && rules.round() == match.timedRound) return;
    match.timedTurn = rules.turn();
    match.timedRound = rules.round();
    // Seconds become whole milliseconds, 1.5 giving 1500; the steady clock isn't moved by changes
    // of the system time.
    match.deadline = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<long long>(rules.maxTurnDuration() * 1000));
    wake_.notify_all();
}

void CombatServer::runTimer() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Releases the mutex while waiting, which is when requests get in. Early wake-ups do no
        // harm, as the deadlines are compared afresh each time.
        wake_.wait_for(lock, TIMER_TICK);
        if (stopping_) break;
        const auto now = std::chrono::steady_clock::now();
        std::vector<MatchPtr> due;
        // A match of two players is filed under both sessions. Listing it twice would end two
        // turns in a row, the second one being the opponent's.
        for (const auto& [session, match] : matches_)
            if (match->deadline && *match->deadline <= now && std::find(due.begin(), due.end(), match) == due.end())
                due.push_back(match);
        for (const auto& match : due) {
            // Cleared first, so that a turn the rules refuse to end isn't tried again on every
            // tick.
            match->deadline.reset();
            auto result = match->rules->endTurn(match->rules->turn());
            if (!result.error.empty()) continue;
            // The script's check is not asked here: a turn that runs out ends whatever the script
            // expects, and only the records are annotated.
            if (match->tutorial) match->tutorial->annotate("endTurn", result.actions);
            sendLocked(*match, result.actions);
        }
    }
}

void CombatServer::refuseNext(const std::string& method, const std::string& error) {
    std::lock_guard lock(mutex_);
    refusals_[method] = error;
}

void CombatServer::refuseNextStart(const std::string& error) {
    std::lock_guard lock(mutex_);
    refuseStart_ = error;
}

void CombatServer::endCombat(int winner) {
    std::lock_guard lock(mutex_);
    if (!latest_) return;
    // The loser is made to quit: winner 1 gives 3 - 1 = 2. If the rules refuse, an empty list is
    // sent, which still pushes a result that is due.
    auto answer = latest_->rules->quit(3 - winner);
    sendLocked(*latest_, answer.error.empty() ? answer.actions : CombatRules::Actions{});
}

void CombatServer::setMaxTurnDuration(double seconds) {
    std::lock_guard lock(mutex_);
    maxTurnDuration_ = seconds;
}

bool CombatServer::hasCombat() const {
    std::lock_guard lock(mutex_);
    // Stays true after the combat is decided, since the latest match is replaced but never
    // cleared.
    return latest_ != nullptr;
}

int CombatServer::winner() const {
    std::lock_guard lock(mutex_);
    return latest_ ? latest_->rules->winner() : 0;
}

int CombatServer::round() const {
    std::lock_guard lock(mutex_);
    return latest_ ? latest_->rules->round() : 0;
}

std::vector<int> CombatServer::cardIdsOf(int side) const {
    std::lock_guard lock(mutex_);
    std::vector<int> ids;
    if (!latest_ || (side != 1 && side != 2)) return ids;
    const auto& s = latest_->rules->side(side);
    // Empty hand slots are skipped. The pile is drawn from its back, so a pile of 7, 8, 9 is
    // listed as 9, 8, 7.
    for (const auto& card : s.hand)
        if (card) ids.push_back(card->cardId);
    for (auto it = s.pile.rbegin(); it != s.pile.rend(); ++it) ids.push_back(it->cardId);
    return ids;
}

nlohmann::json CombatServer::lastResult() const {
    std::lock_guard lock(mutex_);
    return lastResult_;
}

int CombatServer::queuedForPvp() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(pvpQueue_.size());
}

int CombatServer::tutorialRound() const {
    std::lock_guard lock(mutex_);
    return latest_ && latest_->tutorial ? latest_->tutorial->playerRound() : -1;
}

// Counts matches, not sessions: two players in one combat count once. Decided combats count until
// their sessions start another.
int CombatServer::combatCount() const {
    std::lock_guard lock(mutex_);
    std::vector<Match*> distinct;
    for (const auto& [session, match] : matches_)
        if (std::find(distinct.begin(), distinct.end(), match.get()) == distinct.end()) distinct.push_back(match.get());
    return static_cast<int>(distinct.size());
}

}  // namespace devserver
