/*
 * Runs tutorial sequences, one at a time. The check methods compare the reached checkpoints with
 * the state of the game and name a sequence to startTutorial(); nextStep() then removes the
 * current step, raises the number, reports the times and builds the following step until none is
 * left. The sequence name, step number and step object belong together, and
 * finishCurrentTutorial() clears them together. init() has to run first, because startTutorial()
 * refuses without the model fetched there.
 */
#include "game/controller/Tutorial.h"

#include <cmath>

#include "core/Application.h"
#include "core/SuspendResumeHandler.h"
#include "core/application/view/Manager.h"
#include "core/application/view/Scene.h"
#include "core/helper/errorReport.h"
#include "game/controller/Character.h"
#include "game/controller/Checkpoints.h"
#include "game/controller/Combat.h"
#include "game/controller/ErrorDialog.h"
#include "game/controller/ServerCall.h"
#include "game/controller/tutorial/Steps.h"
#include "game/model/Mine.h"
#include "game/model/Tutorial.h"
#include "game/model/city/buildings/Abstract.h"
#include "game/view/component/tutorial/TutorialOverlay.h"
#include "lobby/Application.h"
#include "lobby/controller/Application.h"
#include "platform/runtime/Runtime.h"

namespace game::controller {

// The number goes out as "step" in the tracking calls, so changing an existing one changes what is
// reported for its sequence. A name not listed here is tracked without "step".
const std::vector<std::pair<std::string, int>>& Tutorial::TUTORIAL_NAME_ID_LIST() {
    static const std::vector<std::pair<std::string, int>> list = {
        {"combat1", 1},          {"combat2", 2},          {"combat3", 3},          {"combat4", 4},   {"booster", 5},
        {"city2", 6},            {"city3", 7},            {"city4_1", 8},          {"city4_2", 9},   {"city4_3", 10},
        {"city4_4", 11},         {"city8", 12},           {"city9", 13},           {"city10", 14},   {"city11", 15},
        {"combat1_prestart", 16}, {"combat2_prestart", 17}, {"combat3_prestart", 18}, {"combat4_prestart", 19},
        {"combat_lost", 20},     {"end_finish", 21},      {"end_open", 22},        {"orb", 23},      {"world", 24},
        {"world_post_name", 25}};
    return list;
}

std::optional<int> Tutorial::sequenceId(const std::string& tutorialName) {
    for (const auto& [name, id] : TUTORIAL_NAME_ID_LIST())
        if (name == tutorialName) return id;
    return std::nullopt;
}

std::shared_ptr<Tutorial> Tutorial::ofGame() {
    auto game = core::gameApplication();
    return game ? game->getController<Tutorial>("tutorial") : nullptr;
}

Tutorial::Tutorial(core::application::ModelTablePtr models) : Controller(std::move(models)) {}

Tutorial::~Tutorial() {
    // The runtime may be gone before the controller; 0 means that no listener is registered.
    if (destroyListener != 0 && platform::Runtime::exists()) platform::Runtime::current().events().removeEventListener(destroyListener);
    if (removeResumeListener) removeResumeListener();
}

double Tutorial::now() const { return platform::Runtime::exists() ? platform::Runtime::current().nowMs() : 0; }

void Tutorial::init(Callback callback) {
    model = getModel<model::Tutorial>("tutorial");
    std::weak_ptr<Tutorial> weak = std::static_pointer_cast<Tutorial>(shared_from_this());
    auto& events = platform::Runtime::current().events();
    // A repeated init() takes off the earlier listeners first, so that one event is not handled
    // twice.
    if (destroyListener != 0) events.removeEventListener(destroyListener);
    destroyListener = events.addEventListener(core::Application::DESTROY_EVENT, [weak](const platform::Event& event) {
        if (auto self = weak.lock()) self->destroyApplication(event.data);
        return false;
    });
    if (removeResumeListener) removeResumeListener();
    removeResumeListener = nullptr;
    if (auto& handler = core::suspendResumeHandler()) {
        removeResumeListener = handler->addResumeListener([weak](bool shouldReload) {
            if (auto self = weak.lock()) self->onResume(shouldReload);
        });
    }
    if (auto mine = std::dynamic_pointer_cast<model::Mine>(getModel("mine"))) {
        mine->onFind = [weak] {
            if (auto self = weak.lock()) self->checkMineTutorialState();
        };
    }
    if (callback) callback();
}

bool Tutorial::startTutorial(const std::string& tutorialName) {
    // Refused while another sequence runs, so a check can neither interrupt nor restart one.
    if (!model || !model->isActive() || currentTutorial) return false;
    currentTutorial = tutorialName;
    // nextStep() raises the number before using it, so the first step built is 1.
    currentStep = 0;
    model->setStepStartAt(now());
    model->setSubStepStartAt(now());
    return nextStep();
}

bool Tutorial::nextStep() {
    if (!currentTutorial || !model) return false;
    // Removing or building a step can run code that drops the last other reference to this
    // controller.
    auto keepAlive = shared_from_this();
    if (currentStepObj) {
        // Taken out of the member before removeSelf(), so that a call back into this controller
        // cannot remove the same step again.
        auto leaving = std::move(currentStepObj);
        currentStepObj.reset();
        leaving->removeSelf();
    }
    ++currentStep;
    // Kept for comparison after the build, since a step may finish or advance the sequence while
    // it is being made.
    const std::string sequence = *currentTutorial;
    const int step = currentStep;
    if (!tutorial::hasStep(sequence, step)) {
        // Sent before finishing, which clears the name and number it needs. For a sequence started
        // at 1000 whose last step began at 4000, leaving at 6000 sends 5000 and 2000; the earlier
        // calls send 0 as the whole length.
        sendTracking(now() - model->getStepStartTime(), now() - model->getSubStepStartTime());
        finishCurrentTutorial();
        return false;
    }
    sendTracking(0, now() - model->getSubStepStartTime());
    tutorial::StepPtr made;
    try {
        made = tutorial::buildStep(sequence, step, std::static_pointer_cast<Tutorial>(shared_from_this()));
    } catch (...) {
        // A step that cannot be built ends its sequence, so that the next check can start one.
        if (currentTutorial == sequence && currentStep == step) finishCurrentTutorial();
        throw;
    }
    if (currentTutorial != sequence || currentStep != step) {
        // The step ended itself while it was being made.
        if (made) made->removeSelf();
        // True when some sequence is running now, which may be a later step or another sequence
        // than the one this call began with.
        return currentTutorial.has_value();
    }
    currentStepObj = std::move(made);
    // Set after the build, so that the time spent making the step is not counted.
    model->setSubStepStartAt(now());
    return true;
}

void Tutorial::finishCurrentTutorial() {
    // All state is cleared before removeSelf(), so a nested call from there finds nothing left to
    // finish. Calling this without a running sequence does nothing.
    auto leaving = std::move(currentStepObj);
    currentStepObj.reset();
    currentTutorial.reset();
    currentStep = 0;
    if (leaving) leaving->removeSelf();
}

void Tutorial::customTrigger(const std::string& trigger, const nlohmann::json& data) {
    // The local pointer keeps the step alive if the trigger makes the controller move on to the
    // next one.
    if (auto step = currentStepObj) step->customTrigger(trigger, data);
}

void Tutorial::setTextBoxOpened(double delay) {
    // Leaves the delay out of the measured time: at 2000 with a delay of 500 the start is 2500, so
    // leaving at 4000 reports 1500.
    if (model) model->setSubStepStartAt(now() + delay);
}

void Tutorial::sendTracking(double stepLength, double subStepLength) {
    nlohmann::json params = {{"stepLength", std::llround(stepLength)}, {"subStep", currentStep},
                             {"subStepLength", std::llround(subStepLength)}};
    if (currentTutorial)
        if (auto id = sequenceId(*currentTutorial)) params["step"] = *id;
    // Tracking never holds up the tutorial: a refusal is only logged and a missing answer is
    // ignored.
    callGame<Tutorial>(*this, TRACK_METHOD,
                       {.params = std::move(params),
                        .onSuccess = [](Tutorial&, const nlohmann::json&) {},
                        .onError = [](Tutorial&, const nlohmann::json& response) {
                            core::helper::errorReport::logError(TRACK_ERROR_TITLE, response);
                        },
                        .onConnectionError = [](Tutorial&) {}});
}

bool Tutorial::hasReached(const std::string& group, int id) const {
    auto game = core::gameApplication();
    auto checkpoints = game ? game->getController<Checkpoints>("checkpoints") : nullptr;
    // Without the checkpoints controller nothing counts as reached.
    return checkpoints && checkpoints->hasReached(group, id);
}

bool Tutorial::hasOwnName() const {
    auto game = core::gameApplication();
    auto character = game ? game->getController<Character>("character") : nullptr;
    return character && character->getHasOwnName();
}

bool Tutorial::mineHasFieldWithQuality(int qualityId) const {
    auto game = core::gameApplication();
    if (game && game->view)
        if (auto scene = std::dynamic_pointer_cast<MineFieldQuery>(game->view->getScene("mine")))
            return scene->hasFieldWithQuality(qualityId);
    // Without the mine scene: its field views show the mine model's records.
    auto mine = std::dynamic_pointer_cast<model::Mine>(getModel("mine"));
    if (!mine) return false;
    // The quality is a minimum: a field of quality 3 also answers a question for 1. Empty entries
    // are skipped.
    for (const auto& [index, field] : mine->fields.get())
        if (field && field->quality.get() >= qualityId) return true;
    return false;
}

void Tutorial::checkDeckBuildingState() {
    if (!hasReached("tutorial_deck_building", 1)) startTutorial("city3");
}

void Tutorial::checkMineTutorialState() {
    // At most one sequence starts per check, the earliest open one first. With checkpoint 1
    // reached and 2 open, a field of quality 3 starts "city4_2"; "city4_4" has to wait for a later
    // check.
    if (!hasReached("tutorial_mine", 1))
        startTutorial("city4_1");
    else if (!hasReached("tutorial_mine", 2) && mineHasFieldWithQuality(1))
        startTutorial("city4_2");
    else if (!hasReached("tutorial_mine", 4) && mineHasFieldWithQuality(3))
        startTutorial("city4_4");
}

void Tutorial::checkCardUpgradeState() {
    if (!hasReached("tutorial_card_upgrade", 1)) startTutorial("city2");
}

bool Tutorial::checkCampaignState(bool shouldStartTutorial) {
    if (hasReached("tutorial_campaign", 1) || !hasOwnName()) return false;
    if (shouldStartTutorial) startTutorial("city8");
    // Tells that the campaign tutorial is due, not that it started: startTutorial() may have
    // refused because another sequence runs.
    return true;
}

void Tutorial::checkBuildingUpgradeState(const model::city::buildings::Abstract& buildingModel) {
    if (buildingModel.isShrine()) {
        if (!hasReached("tutorial_shrine", 1)) startTutorial("city11");
    } else if (!hasReached("tutorial_city_upgrade", 1)) {
        startTutorial("city10");
    }
}

void Tutorial::checkGoldCollectionState() {
    if (!hasReached("tutorial_gold", 1)) startTutorial("city9");
}

void Tutorial::checkPostNameInputState() {
    // Shares its checkpoint with checkCardUpgradeState(), so once that is reached neither sequence
    // starts from these checks.
    if (!hasReached("tutorial_card_upgrade", 1) && hasOwnName()) startTutorial("world_post_name");
}

void Tutorial::checkBoosterState() {
    if (hasReached("tutorial_card_upgrade", 1) && !hasReached("tutorial_booster", 1)) startTutorial("booster");
}

void Tutorial::checkEndState() {
    // The ending has two stages: "end_open" needs the booster and card upgrade checkpoints,
    // "end_finish" the whole list below. As the list includes "tutorial_end" itself, the second
    // stage cannot start before the first checkpoint is reached.
    if (!hasReached("tutorial_end", 1) && hasReached("tutorial_booster", 1) && hasReached("tutorial_card_upgrade", 1)) {
        startTutorial("end_open");
        return;
    }
    if (hasReached("tutorial_end", 2)) return;
    for (const char* group : {"tutorial_end", "tutorial_mine", "tutorial_gold", "tutorial_deck_building", "tutorial_city_upgrade",
                              "tutorial_shrine", "tutorial_card_upgrade"})
        if (!hasReached(group, 1)) return;
    startTutorial("end_finish");
}

void Tutorial::destroyApplication(const nlohmann::json& event) {
    // The event also names other applications; only the end of "game" matters here.
    if (!event.is_object() || event.value("application", "") != "game") return;
    finishCurrentTutorial();
    if (destroyListener != 0 && platform::Runtime::exists()) platform::Runtime::current().events().removeEventListener(destroyListener);
    // Reset so that the destructor does not remove the listener a second time.
    destroyListener = 0;
    if (removeResumeListener) removeResumeListener();
    removeResumeListener = nullptr;
}

void Tutorial::onResume(bool shouldReload) {
    if (!shouldReload) return;
    auto game = core::gameApplication();
    // Only a combat on screen is given up after a long suspend; in other scenes the running
    // tutorial stays as it is.
    if (!game || !game->view || !game->view->getScene("combat")) return;
    if (auto combat = game->getController<Combat>("combat")) combat->finish(false);
    restartLobby();
}

// The full qualification selects the free function; the bare name would find this method and call
// itself without end.
void Tutorial::restartLobby() { ::game::controller::restartLobby(); }

}  // namespace game::controller
