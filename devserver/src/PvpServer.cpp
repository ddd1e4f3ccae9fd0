/*
 * Wraps the combat server's opponent search with a waiting queue of its own and adds friendly
 * requests. A search goes to the combat server first; if a player is left waiting, the session
 * enters queue_ with a start time. A background thread then pushes the level and computer offers
 * as the wait grows, and the accept methods work only after the matching offer. mutex_ guards the
 * queue, the friendly requests, the options and the stop flag, shared between the handlers and
 * that thread.
 */
#include "PvpServer.h"

#include "CombatServer.h"
#include "GameWorld.h"
#include "HttpServer.h"
#include "PushServer.h"

namespace devserver {

using nlohmann::json;

PvpServer::PvpServer(HttpServer& http, GameWorld& world, CombatServer& combat, PushServer* push, PvpOptions options)
    : http_(http), world_(world), combat_(combat), push_(push), options_(options) {
    // The combat server's own search pairs two waiting players at once; a player it leaves
    // waiting is offered the level matching and then the computer.
    std::map<std::string, RpcMethod> combatMethods;
    // The combat server's methods go into a local map first, so that the handlers below can keep
    // copies of two of them and call them from inside their replacements.
    combat_.install(combatMethods);
    auto find = combatMethods["Pvp.findOpponent"], cancel = combatMethods["Pvp.cancelWaiting"];
    http_.addMethod("Pvp.findOpponent", [this, find](const RpcCall& call) {
        RpcReply reply = find(call);
        std::lock_guard lock(mutex_);
        // A repeated search by the same session replaces its entry, so its wait starts again from
        // zero.
        if (combat_.queuedForPvp() > 0) queue_[sessionOf(call.request)] = Waiting{std::chrono::steady_clock::now()};
        else queue_.clear();  // paired with the one who waited
        wake_.notify_all();
        return reply;
    });
    http_.addMethod("Pvp.cancelWaiting", [this, cancel](const RpcCall& call) {
        RpcReply reply = cancel(call);
        std::lock_guard lock(mutex_);
        queue_.erase(sessionOf(call.request));
        return reply;
    });
    http_.addMethod("Pvp.getQueueHealth", [this](const RpcCall&) {
        std::lock_guard lock(mutex_);
        json result = {{"isHealthy", options_.healthy}};
        if (options_.waitingTime) result["waitingTime"] = *options_.waitingTime;
        return RpcReply::success(result);
    });
    http_.addMethod("Pvp.acceptLevelMatching", [this](const RpcCall& call) {
        std::lock_guard lock(mutex_);
        auto it = queue_.find(sessionOf(call.request));
        // Accepting before the thread has made the offer is refused, as is accepting without
        // waiting. An accepted entry stays queued, so the computer offer can still follow.
        if (it == queue_.end() || !it->second.levelOffered) return RpcReply::failure({"no_offer"});
        it->second.levelAccepted = true;
        return RpcReply::successWithoutResult();
    });
    http_.addMethod("Pvp.acceptAIMatching", [this](const RpcCall& call) {
        {
            std::lock_guard lock(mutex_);
            auto it = queue_.find(sessionOf(call.request));
            if (it == queue_.end() || !it->second.aiOffered) return RpcReply::failure({"no_offer"});
            // The entry goes first, so a second acceptance finds no offer. The block then ends to
            // release mutex_ before the combat server is called.
            queue_.erase(it);
        }
        combat_.matchPvp();  // the one waiting player (a second would have been paired); pushes "startCombat"
        return RpcReply::successWithoutResult();
    });
    http_.addMethod("Pvp.startFriendly", [this](const RpcCall& call) {
        const json params = call.request.is_object() ? call.request.value("params", json::object()) : json::object();
        const std::string opponent = params.is_object() ? params.value("opponent", "") : "";
        const std::string session = sessionOf(call.request);
        if (opponent.empty()) return RpcReply::failure({"opponent_missing"});
        const std::string opponentSession = world_.sessionNamed(opponent);
        if (opponentSession.empty()) return RpcReply::failure({"opponent_not_found"});
        if (opponentSession == session) return RpcReply::failure({"opponent_self"});
        std::lock_guard lock(mutex_);
        // A session has one friendly request at a time, and a later one replaces it. The opponent
        // is stored by name, although the checks above compare sessions.
        friendly_[session] = opponent;
        return RpcReply::successWithoutResult();
    });
    http_.addMethod("Pvp.cancelFriendly", [this](const RpcCall& call) {
        std::lock_guard lock(mutex_);
        friendly_.erase(sessionOf(call.request));
        return RpcReply::successWithoutResult();
    });
    // The thread starts last, when the handlers are registered.
    thread_ = std::thread([this] { run(); });
}

PvpServer::~PvpServer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // mutex_ is already released here, because run() must take it again to see stop_ and return;
    // joining while holding it would hang.
    wake_.notify_all();
    thread_.join();
}

std::string PvpServer::sessionOf(const json& request) { return request.is_object() ? request.value("session", "") : ""; }

void PvpServer::setOptions(PvpOptions options) {
    std::lock_guard lock(mutex_);
    options_ = options;
    // Waking the thread applies new delays to characters already waiting, without waiting for the
    // next tick.
    wake_.notify_all();
}

int PvpServer::queued() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size());
}

std::map<std::string, std::string> PvpServer::friendlyRequests() const {
    std::lock_guard lock(mutex_);
    return friendly_;
}

// Offers the level matching and then the computer to every waiting character whose wait is long
// enough, each once.
void PvpServer::run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // The lock is released during the wait, so handlers can change the queue. Without a
        // notification the loop still wakes after about 20 ms, which bounds how late an offer
        // comes.
        wake_.wait_for(lock, std::chrono::milliseconds(20));
        const auto now = std::chrono::steady_clock::now();
        for (auto& [session, waiting] : queue_) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - waiting.since).count();
            // With a delay of 100, a wait of 99 ms brings no offer and 100 ms does. The flag is
            // set even without a push server, so the offer can be accepted then too.
            if (!waiting.levelOffered && waited >= options_.levelOfferAfterMs) {
                waiting.levelOffered = true;
                if (push_) push_->pushTo(session, "levelMatching", json::object());
            }
            // Checked independently of the level offer: when both delays have passed, both go out
            // in one pass, level first.
            if (!waiting.aiOffered && waited >= options_.aiOfferAfterMs) {
                waiting.aiOffered = true;
                if (push_) push_->pushTo(session, "aiMatching", json::object());
            }
        }
    }
}

}  // namespace devserver
