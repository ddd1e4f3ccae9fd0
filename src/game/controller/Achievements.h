#pragma once
// Achievement rewards and the queue of achievement prompts, shown one after another on the game's
// achievement prompt layer in the order they arrived.
#include <cstdint>
#include <deque>

#include "core/application/Controller.h"
#include "game/model/Achievements.h"

namespace game::controller {

class Achievements : public core::application::Controller {
public:
    using core::application::Controller::Controller;
    // "Achievements.fetch": the step is marked fetched, the purse updated and the overview, when
    // loaded, redraws its active category. A refusal changes nothing.
    void fetchReward(std::int64_t achievementId, std::int64_t objectiveStep);
    // Queues the entry's prompt; it shows at once when no prompt is on screen.
    void addPromptToQueue(const model::Achievements::Entry& entry);
    // Shows the prompts that wait, when none is on screen (the prompt layer came after them).
    void showQueuedPrompts();
    bool isShowingPrompt() const { return progressingQueue; }
    std::size_t queuedPrompts() const { return promptQueue.size(); }

private:
    void showNextPrompt();

    std::deque<model::Achievements::Entry> promptQueue;
    bool progressingQueue = false;
};

}  // namespace game::controller
