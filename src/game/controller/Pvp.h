#pragma once
// The PvP side of the game server outside a combat: the queue-health poll (at once and every
// 30000 ms; stopped on suspend, started again on resume), the pushed matchmaking offers and their
// acceptance, and friendly matches against a named player.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/SuspendResumeHandler.h"
#include "core/TaggedTimer.h"
#include "core/application/Controller.h"

namespace game::model {
class Pvp;
}

namespace game::controller {

class Pvp : public core::application::Controller {
public:
    static constexpr double QUEUE_HEALTH_INTERVAL_MS = 30000;
    using ErrorCodes = std::function<void(const std::vector<std::string>& codes)>;

    explicit Pvp(core::application::ModelTablePtr models);
    ~Pvp() override;

    void init(Callback onComplete) override;
    void getQueueHealth();
    void askForLevelMatching();
    void askForAIMatching();
    // A refusal's first error code ("" without one), or none when no answer came.
    using Failure = std::function<void(const std::optional<std::string>& code)>;
    void acceptLevelMatching(Failure onFailure = {});
    void acceptAIMatching(Failure onFailure = {});
    // A refusal reaches onError with its codes; no answer reaches onNoAnswer.
    void requestFriendlyMatch(const std::string& playerName, std::int64_t deckId, ErrorCodes onError,
                              std::function<void()> onNoAnswer = {});
    void cancelFriendly();

    bool isPolling() const { return pollTimer_.has_value(); }

private:
    std::shared_ptr<model::Pvp> pvpModel() const;
    void startPoll();
    void stopPoll();
    void dropListeners();

    std::optional<core::TaggedTimer::TimerId> pollTimer_;
    core::SuspendResumeHandler::Remover removeSuspend_, removeResume_;
    std::uint64_t destroyListener_ = 0;
};

}  // namespace game::controller
