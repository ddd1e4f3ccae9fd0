/*
 * Polls the health of the matchmaking queue and sends the player's match requests to the server.
 * init starts the poll; suspend stops it, resume starts it again, and the end of the game stops it
 * for good. Poll answers go into the pvp model, which is fetched anew at each use because it can
 * be absent. The match requests do nothing on success and report a failure through callbacks that
 * tell a refusal from a missing answer.
 */
#include "game/controller/Pvp.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/helper.h"
#include "game/controller/Combat.h"
#include "game/controller/ServerCall.h"
#include "game/model/Number.h"
#include "game/model/Reader.h"
#include "game/model/Pvp.h"
#include "platform/runtime/Runtime.h"

namespace game::controller {

ORV_REGISTER_CLASS("game.controller.Pvp", core::application::Controller,
                   [](core::application::ModelTablePtr models) { return std::make_shared<Pvp>(std::move(models)); });

namespace {
// Where the combat ends: false (a PvP match) returns to the city.
void setIsPveMatch(bool isPveMatch) {
    auto app = core::gameApplication();
    if (auto combat = app ? app->getController<Combat>("combat") : nullptr) combat->setIsPveMatch(isPveMatch);
}

std::vector<std::string> errorCodes(const nlohmann::json& response) {
    std::vector<std::string> codes;
    const nlohmann::json& errors = model::Reader(response)["result"].list("errors");
    // Keeps the order of the server's list. An entry that is not a string is kept as its JSON
    // text, so 7 becomes "7"; an empty list gives an empty vector.
    for (const auto& e : errors) codes.push_back(e.is_string() ? e.get<std::string>() : e.dump());
    return codes;
}
}  // namespace

Pvp::Pvp(core::application::ModelTablePtr models) : Controller(std::move(models)) {}

Pvp::~Pvp() {
    stopPoll();
    dropListeners();
}

void Pvp::dropListeners() {
    // Called by init, by the destroy listener and by the destructor, so each handle is cleared
    // once used and a repeated call does nothing.
    if (removeSuspend_) removeSuspend_();
    if (removeResume_) removeResume_();
    removeSuspend_ = removeResume_ = nullptr;
    if (destroyListener_ && platform::Runtime::exists()) platform::Runtime::current().events().removeEventListener(destroyListener_);
    destroyListener_ = 0;
}

std::shared_ptr<model::Pvp> Pvp::pvpModel() const {
    auto app = core::gameApplication();
    return app ? app->getModel<model::Pvp>("pvp") : nullptr;
}

void Pvp::init(Callback onComplete) {
    // A second init would otherwise leave the earlier listeners in place, and one resume would
    // then start the poll more than once.
    dropListeners();
    std::weak_ptr<Controller> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<Pvp>(weak.lock()); };
    if (auto& handler = core::suspendResumeHandler()) {
        removeSuspend_ = handler->addSuspendListener([self] {
            if (auto s = self()) s->stopPoll();
        });
        removeResume_ = handler->addResumeListener([self](bool) {
            if (auto s = self()) s->startPoll();
        });
    }
    destroyListener_ = platform::Runtime::current().events().addEventListener(
        core::Application::DESTROY_EVENT, [self](const platform::Event& e) {
            auto s = self();
            if (s && e.data.is_object() && e.data.value("application", "") == "game") {
                s->stopPoll();
                // Removes this very listener while it runs. The shared pointer s keeps the
                // controller alive until the callback is done.
                s->dropListeners();
            }
            return false;
        });
    startPoll();
    if (onComplete) onComplete();
}

void Pvp::startPoll() {
    // Resume can come while a poll is still running. Cancelling first keeps it to one timer at a
    // time.
    stopPoll();
    // The timer fires only after its first interval, so this call fetches a value at once, both at
    // the start and after a resume.
    getQueueHealth();
    std::weak_ptr<Controller> weak = weak_from_this();
    pollTimer_ = core::timer().performWithDelay(
        QUEUE_HEALTH_INTERVAL_MS,
        [weak](const platform::TimerEvent&) {
            if (auto s = std::static_pointer_cast<Pvp>(weak.lock())) s->getQueueHealth();
        },
        0);
}

void Pvp::stopPoll() {
    // Without a runtime there is no timer service to ask, but the handle is still dropped below.
    if (pollTimer_ && platform::Runtime::exists()) core::timer().cancel(*pollTimer_);
    pollTimer_.reset();
}

void Pvp::getQueueHealth() {
    callGame<Pvp>(*this, "Pvp.getQueueHealth", {.onSuccess = [](Pvp& self, const nlohmann::json& result) {
                      auto pvp = self.pvpModel();
                      if (!pvp) {
                          core::helper::debug::print("pvp module not initialized yet, skipping data refresh.");
                          return;
                      }
                      const model::Reader read(result);
                      // A missing or non-boolean isHealthy keeps the last known value. The waiting
                      // time is handed on even when it is absent, so the model decides what that
                      // means.
                      if (read["isHealthy"].json().is_boolean()) pvp->isQueueHealthy.set(read.boolean("isHealthy"));
                      pvp->updateEstimatedWaitingTime(read.number("waitingTime"));
                  }});
}

void Pvp::askForLevelMatching() {
    // Only records the offer in the model; nothing is sent until acceptLevelMatching is called.
    if (auto pvp = pvpModel()) pvp->setState("LevelMatching");
}

void Pvp::askForAIMatching() {
    if (auto pvp = pvpModel()) pvp->setState("AI");
}

void Pvp::acceptLevelMatching(Failure onFailure) {
    // Set before the request goes out, so the model shows the choice while the answer is pending.
    // A refusal or a missing answer takes it back through refused; success leaves it set.
    if (auto pvp = pvpModel()) pvp->setIsLevelMatching(true);
    auto refused = [onFailure](Pvp& self, const std::optional<std::string>& code) {
        if (auto pvp = self.pvpModel()) pvp->setIsLevelMatching(false);
        if (onFailure) onFailure(code);
    };
    callGame<Pvp>(*this, "Pvp.acceptLevelMatching",
                  {.onSuccess = [](Pvp&, const nlohmann::json&) {},
                   .onError = [refused](Pvp& self, const nlohmann::json& response) { refused(self, firstErrorCode(response)); },
                   .onConnectionError = [refused](Pvp& self) { refused(self, std::nullopt); }});
}

void Pvp::acceptAIMatching(Failure onFailure) {
    if (auto pvp = pvpModel()) pvp->setIsLevelMatching(true);
    callGame<Pvp>(*this, "Pvp.acceptAIMatching",
                  {.onSuccess = [](Pvp&, const nlohmann::json&) {},
                   .onError =
                       [onFailure](Pvp&, const nlohmann::json& response) {
                           // A refusal passes on the first error code, a missing answer passes
                           // nullopt, so the caller can tell them apart.
                           if (onFailure) onFailure(firstErrorCode(response));
                       },
                   .onConnectionError = [onFailure](Pvp&) {
                       if (onFailure) onFailure(std::nullopt);
                   }});
}

void Pvp::requestFriendlyMatch(const std::string& playerName, std::int64_t deckId, ErrorCodes onError, std::function<void()> onNoAnswer) {
    // Set before the request, so that a combat that follows it already knows where to return.
    setIsPveMatch(false);
    callGame<Pvp>(*this, "Pvp.startFriendly",
                  {.params = nlohmann::json{{"opponent", playerName}, {"deckId", deckId}},
                   .onSuccess = [](Pvp&, const nlohmann::json&) {},
                   .onError = [onError](Pvp&, const nlohmann::json& response) {
                       // Hands over all codes and not just the first, unlike the accept calls. A
                       // missing answer has its own callback, so an empty list still means a
                       // refusal.
                       if (onError) onError(errorCodes(response));
                   },
                   .onConnectionError = [onNoAnswer](Pvp&) {
                       if (onNoAnswer) onNoAnswer();
                   }});
}

void Pvp::cancelFriendly() {
    // Undoes the setting made by requestFriendlyMatch at once, without waiting for the server. The
    // answer is ignored, whether it is a success or a refusal.
    setIsPveMatch(true);
    callGame<Pvp>(*this, "Pvp.cancelFriendly", {.onSuccess = [](Pvp&, const nlohmann::json&) {}, .onError = [](Pvp&, const nlohmann::json&) {}});
}

}  // namespace game::controller
