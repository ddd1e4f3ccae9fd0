#include "CombatServer.h"

namespace devserver {
namespace {
const nlohmann::json& member(const nlohmann::json& params, const char* key) {
    static const nlohmann::json none;
    if (!params.is_object()) return none;
    auto it = params.find(key);
    return it == params.end() ? none : *it;
}

// A deck of 12 cards of rising cost; the computer's is a little weaker.
std::vector<CombatRules::Card> deck(int strength) {
    static const char* elements[] = {"fire", "earth", "water", "air"};
    std::vector<CombatRules::Card> cards;
    for (int i = 0; i < 12; ++i) {
        CombatRules::Card c;
        c.cardId = 100 * strength + i;
        c.element = elements[i % 4];
        c.mana = 1 + i % 4;
        c.damage = c.mana + strength - 1;
        c.hp = c.hpMax = c.mana + 1;
        c.armor = i % 5 == 4 ? 1 : 0;
        c.thorns = i % 6 == 5 ? 1 : 0;
        cards.push_back(c);
    }
    return cards;
}
}  // namespace

CombatServer::CombatServer(SocketServer& combat, SocketServer* push) : combat_(combat), push_(push) {
    for (const char* method : {"get", "clientReady", "playCard", "castSpell", "endTurn", "emote", "quit",
                               "animationComplete", "ping"}) {
        std::string name = method;
        combat_.addMethod(name, [this, name](const nlohmann::json& params, const std::string&) {
            return answer(name, params);
        });
    }
}

void CombatServer::install(std::map<std::string, RpcMethod>& methods) {
    for (const char* name : {"Pve.startFightCampaign", "Pve.startFightTutorial", "Pve.startFightRandom"})
        methods[name] = [this](const RpcCall& call) { return startCombat(call); };
    methods["Pvp.findOpponent"] = [this](const RpcCall&) {
        std::lock_guard lock(mutex_);
        if (refuseStart_) {
            auto error = *refuseStart_;
            refuseStart_.reset();
            return RpcReply::failure({error});
        }
        ++pvpQueue_;
        return RpcReply::successWithoutResult();
    };
    methods["Pvp.cancelWaiting"] = [this](const RpcCall&) {
        std::lock_guard lock(mutex_);
        if (pvpQueue_ > 0) --pvpQueue_;
        return RpcReply::successWithoutResult();
    };
}

void CombatServer::install(HttpServer& http) {
    std::map<std::string, RpcMethod> methods;
    install(methods);
    for (auto& [name, method] : methods) http.addMethod(name, method);
}

RpcReply CombatServer::startCombat(const RpcCall&) {
    std::lock_guard lock(mutex_);
    if (refuseStart_) {
        auto error = *refuseStart_;
        refuseStart_.reset();
        return RpcReply::failure({error});
    }
    return RpcReply::success(newCombatLocked());
}

nlohmann::json CombatServer::newCombatLocked() {
    rules_ = std::make_unique<CombatRules>(deck(2), deck(1), true, maxTurnDuration_);
    resultSent_ = false;
    lastResult_ = nullptr;
    return {{"socket", {{"url", "127.0.0.1"}, {"port", combat_.port()}}}};
}

nlohmann::json CombatServer::matchPvp() {
    std::lock_guard lock(mutex_);
    if (pvpQueue_ > 0) --pvpQueue_;
    auto data = newCombatLocked();
    if (push_) push_->sendEvent("startCombat", data);
    return data;
}

SocketEvents CombatServer::actions(const CombatRules::Actions& records) {
    if (records.empty()) return {};
    nlohmann::json list = nlohmann::json::array();
    for (const auto& r : records) list.push_back(r);
    return {{"action", list}};
}

SocketEvents CombatServer::answer(const std::string& method, const nlohmann::json& params) {
    std::lock_guard lock(mutex_);
    const std::string requestId = SocketServer::currentRequestId();
    auto error = [&](const std::string& code) {
        return SocketEvents{{"error", {{"error", code}, {"requestId", requestId}}}};
    };
    if (auto it = refusals_.find(method); it != refusals_.end()) {
        auto code = it->second;
        refusals_.erase(it);
        return error(code);
    }
    if (method == "ping" || method == "animationComplete" || method == "emote") {
        if (method == "emote" && rules_) return {{"action", nlohmann::json::array({{{"actionName", "EmoteControl"}, {"blockedSeconds", 5}}})}};
        return {};
    }
    if (!rules_) return error("no_combat");
    if (method == "get") return {{"init", rules_->snapshot(1)}};
    CombatRules::Answer result;
    if (method == "clientReady") result.actions = rules_->clientReady();
    else if (method == "playCard")
        result = rules_->playCard(1, member(params, "cardIndex"), member(params, "targetField"));
    else if (method == "castSpell")
        result = rules_->castSpell(1, member(params, "spellIndex"), member(params, "targetCharacterNr"),
                                   member(params, "targetField"));
    else if (method == "endTurn") result = rules_->endTurn(1);
    else if (method == "quit") result = rules_->quit(1);
    if (!result.error.empty()) return error(result.error);
    auto events = actions(result.actions);
    if (rules_->finished()) pushResultLocked();
    return events;
}

void CombatServer::pushResultLocked() {
    if (resultSent_ || !rules_) return;
    resultSent_ = true;
    lastResult_ = rules_->result(1);
    if (push_) push_->sendEvent("combatResult", lastResult_);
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
    if (!rules_) return;
    auto answer = rules_->quit(3 - winner);
    if (answer.error.empty()) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& r : answer.actions) list.push_back(r);
        combat_.sendEvent("action", list);
    }
    pushResultLocked();
}

void CombatServer::setMaxTurnDuration(double seconds) {
    std::lock_guard lock(mutex_);
    maxTurnDuration_ = seconds;
}

bool CombatServer::hasCombat() const {
    std::lock_guard lock(mutex_);
    return rules_ != nullptr;
}

int CombatServer::winner() const {
    std::lock_guard lock(mutex_);
    return rules_ ? rules_->winner() : 0;
}

int CombatServer::round() const {
    std::lock_guard lock(mutex_);
    return rules_ ? rules_->round() : 0;
}

nlohmann::json CombatServer::lastResult() const {
    std::lock_guard lock(mutex_);
    return lastResult_;
}

int CombatServer::queuedForPvp() const {
    std::lock_guard lock(mutex_);
    return pvpQueue_;
}

}  // namespace devserver
