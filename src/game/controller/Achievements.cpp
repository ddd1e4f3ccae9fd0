#include "game/controller/Achievements.h"

#include "game/controller/ServerCall.h"
#include "game/model/Achievements.h"
#include "game/model/Inventory.h"

namespace game::controller {

void Achievements::fetchReward(std::int64_t achievementId, std::int64_t objectiveStep) {
    callGame<Achievements>(*this, "Achievements.fetch",
                           {.params = nlohmann::json{{"achievementId", achievementId}, {"objectiveStep", objectiveStep}},
                            .onSuccess = [achievementId, objectiveStep](Achievements& self, const nlohmann::json& result) {
                                self.getModel<model::Achievements>("achievements")->setFetched(achievementId, objectiveStep);
                                if (result.is_object() && result.contains("resources"))
                                    self.getModel<model::Inventory>("inventory")->resources->updateResources(result["resources"]);
                            }});
}

void Achievements::addPromptToQueue(const nlohmann::json& entry) {
    promptQueue.push_back(entry);
    if (!progressingQueue) showNextPrompt();
}

void Achievements::showNextPrompt() {
    if (promptQueue.empty() || !showPrompt) {
        progressingQueue = false;
        return;
    }
    progressingQueue = true;
    nlohmann::json entry = std::move(promptQueue.front());
    promptQueue.pop_front();
    std::weak_ptr<Achievements> weak = std::static_pointer_cast<Achievements>(shared_from_this());
    showPrompt(entry, [weak] {
        if (auto self = weak.lock()) self->showNextPrompt();
    });
}

}  // namespace game::controller
