#pragma once
// What the screens ask of the registered "tutorial" controller: the triggers a running step waits
// for, and the start check of the card upgrade sequence. Screens call the free functions, which do
// nothing while the game has no tutorial controller that takes them.
#include <string>

#include <nlohmann/json.hpp>

namespace game::controller {

class TutorialTriggers {
public:
    virtual ~TutorialTriggers() = default;
    virtual void customTrigger(const std::string& name, const nlohmann::json& data) = 0;
    // Starts the card upgrade sequence when its checkpoint is missing.
    virtual void checkCardUpgradeState() {}
};

// Sends the trigger to the game's "tutorial" controller.
void customTrigger(const std::string& name, const nlohmann::json& data = nullptr);
void checkCardUpgradeState();

}  // namespace game::controller
