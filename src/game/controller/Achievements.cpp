/*
 * Claims achievement rewards from the server and shows achievement prompts one at a time. A
 * successful claim updates the achievement and inventory models first and then redraws the scene
 * if it is there. Prompts wait in promptQueue while progressingQueue marks a running chain: the
 * public queue methods may only start a chain, and the callback handed over with each prompt
 * continues it through showNextPrompt until no entry or no usable layer is left.
 */
#include "game/controller/Achievements.h"

#include "game/Application.h"
#include "core/application/view/Manager.h"
#include "game/controller/ServerCall.h"
#include "game/view/component/achievements/Overlay.h"
#include "game/view/effect/Watchdog.h"
#include "game/view/scene/Achievements.h"
#include "game/model/Achievements.h"
#include "game/model/Inventory.h"

namespace game::controller {

void Achievements::fetchReward(std::int64_t achievementId, std::int64_t objectiveStep) {
    callGame<Achievements>(*this, "Achievements.fetch",
                           {.params = nlohmann::json{{"achievementId", achievementId}, {"objectiveStep", objectiveStep}},
                            .onSuccess = [achievementId, objectiveStep](Achievements& self, const nlohmann::json& result) {
                                self.getModel<model::Achievements>("achievements")->setFetched(achievementId, objectiveStep);
                                // The answer may come without resources; the purse then keeps its
                                // amounts, while the step still counts as fetched.
                                if (result.is_object() && result.contains("resources"))
                                    self.getModel<model::Inventory>("inventory")->resources->updateResources(result["resources"]);
                                // The overview redraws the active category: the entry joins the finished ones.
                                auto app = core::gameApplication();
                                auto scene = app && app->view ? std::dynamic_pointer_cast<view::scene::Achievements>(
                                                                    app->view->getScene(view::scene::Achievements::SCENE_NAME))
                                                              : nullptr;
                                if (scene && scene->navigation) scene->navigation->setActiveCategory(scene->navigation->getActiveCategory());
                            }});
}

void Achievements::addPromptToQueue(const model::Achievements::Entry& entry) {
    promptQueue.push_back(entry);
    if (!progressingQueue) showNextPrompt();
}

void Achievements::showQueuedPrompts() {
    if (!progressingQueue) showNextPrompt();
}

// Without the prompt layer (before the game has placed it) the entries wait in the queue.
void Achievements::showNextPrompt() {
    auto app = std::dynamic_pointer_cast<::game::Application>(core::gameApplication());
    auto layer = app ? app->achievementOverlay : nullptr;
    if (promptQueue.empty() || !layer || layer->isRemoved()) {
        // Clearing the flag ends the chain, so the next addPromptToQueue or showQueuedPrompts can
        // start a new one; entries still queued are kept.
        progressingQueue = false;
        return;
    }
    progressingQueue = true;
    // The entry is copied because pop_front destroys the element that front refers to.
    const model::Achievements::Entry entry = promptQueue.front();
    promptQueue.pop_front();
    // A weak pointer keeps a pending prompt from holding the controller alive; once it is gone the
    // callback does nothing.
    std::weak_ptr<Achievements> weak = std::static_pointer_cast<Achievements>(shared_from_this());
    const std::string name = "achievement prompt " + std::to_string(entry.achievement ? entry.achievement->id : 0);
    layer->showPrompt(entry, view::effect::watch(name, view::component::achievements::Overlay::PROMPT_MS, [weak] {
                          if (auto self = weak.lock()) self->showNextPrompt();
                      }));
}

}  // namespace game::controller
