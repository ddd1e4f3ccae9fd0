#pragma once
// The tutorial: runs at most one step sequence at a time, shows its steps one after another
// (step n of sequence s is the registered class of controller/tutorial/Steps.h), hands the
// triggers of the game to the step on screen, decides from the checkpoints when a sequence starts,
// and reports the time spent in each step ("Tutorial.trackStep", not awaited).
//
// A sequence of N steps sends N + 1 tracking requests: one as each step k is shown (subStep k,
// stepLength 0, subStepLength the time since the previous mark) and one at its end (subStep N + 1,
// stepLength the time since the sequence started).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application/Controller.h"

namespace game::model {
class Tutorial;
}
namespace game::model::city::buildings {
class Abstract;
}
namespace game::view::component::tutorial {
class TutorialOverlay;
}

namespace game::controller {

// What the mine checks ask of the loaded mine scene.
class MineFieldQuery {
public:
    virtual ~MineFieldQuery() = default;
    virtual bool hasFieldWithQuality(int qualityId) const = 0;
};

class Tutorial : public core::application::Controller {
public:
    static constexpr const char* TRACK_METHOD = "Tutorial.trackStep";
    static constexpr const char* TRACK_ERROR_TITLE = "Tutorial SendTrackingData";

    // The sequences and the numbers sent as `step` in the tracking.
    static const std::vector<std::pair<std::string, int>>& TUTORIAL_NAME_ID_LIST();
    static std::optional<int> sequenceId(const std::string& tutorialName);

    // The running game's tutorial controller, or null (no game, or none under "tutorial").
    static std::shared_ptr<Tutorial> ofGame();

    explicit Tutorial(core::application::ModelTablePtr models);
    ~Tutorial() override;

    // Listens to "destroyApplication", adds the resume listener, lets the mine model's finds run
    // the mine check, then calls back.
    void init(Callback callback) override;

    // False when a sequence runs or the sequence has no step 1 (it ends at once then).
    bool startTutorial(const std::string& tutorialName);
    // Replaces the step on screen by the next one; false when there is none (the sequence ends).
    bool nextStep();
    // Removes the step on screen and forgets the sequence; sends no tracking.
    void finishCurrentTutorial();
    // Hands the trigger (and its data) to the step on screen; nothing without one.
    virtual void customTrigger(const std::string& trigger, const nlohmann::json& data = nullptr);
    // The sub-step mark moves to now + delay (ms): a text box opened with that appearance delay.
    void setTextBoxOpened(double delay);

    // The start checks; each starts its sequence through startTutorial.
    void checkDeckBuildingState();
    void checkMineTutorialState();
    void checkCardUpgradeState();
    bool checkCampaignState(bool shouldStartTutorial);
    void checkBuildingUpgradeState(const model::city::buildings::Abstract& buildingModel);
    void checkGoldCollectionState();
    void checkPostNameInputState();
    void checkBoosterState();
    void checkEndState();

    // The listener of "destroyApplication": for the game, ends the sequence and stops listening.
    void destroyApplication(const nlohmann::json& event);

    const std::optional<std::string>& getCurrentTutorial() const { return currentTutorial; }
    int getCurrentStep() const { return currentStep; }
    const std::shared_ptr<view::component::tutorial::TutorialOverlay>& getCurrentStepObj() const { return currentStepObj; }

protected:
    // The resume listener: with the reload flag and the combat scene still loaded, the combat ends
    // as lost and the lobby restarts.
    void onResume(bool shouldReload);
    virtual void restartLobby();

private:
    bool hasReached(const std::string& group, int id) const;
    bool hasOwnName() const;
    bool mineHasFieldWithQuality(int qualityId) const;
    void sendTracking(double stepLength, double subStepLength);
    double now() const;

    std::shared_ptr<model::Tutorial> model;
    std::optional<std::string> currentTutorial;
    int currentStep = 0;
    std::shared_ptr<view::component::tutorial::TutorialOverlay> currentStepObj;
    std::uint64_t destroyListener = 0;
    std::function<void()> removeResumeListener;
};

}  // namespace game::controller
