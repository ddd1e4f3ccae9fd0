#pragma once
// Achievement rewards and the queue of achievement prompts, shown one after another.
#include <cstdint>
#include <deque>
#include <functional>

#include <nlohmann/json.hpp>

#include "core/application/Controller.h"

namespace game::controller {

class Achievements : public core::application::Controller {
public:
    // Shows one prompt and calls onDone when it has gone; the game's achievement prompt layer.
    using PromptShower = std::function<void(const nlohmann::json& entry, std::function<void()> onDone)>;

    using core::application::Controller::Controller;
    // "Achievements.fetch": the step is marked fetched and the purse updated.
    void fetchReward(std::int64_t achievementId, std::int64_t objectiveStep);
    void addPromptToQueue(const nlohmann::json& entry);
    bool isShowingPrompt() const { return progressingQueue; }

    PromptShower showPrompt;

private:
    void showNextPrompt();

    std::deque<nlohmann::json> promptQueue;
    bool progressingQueue = false;
};

}  // namespace game::controller
