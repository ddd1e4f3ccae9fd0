/*
 * Maps a sequence name and step number to a registered class, to test for it or build it.
 */
#include "game/controller/tutorial/Steps.h"

namespace game::controller::tutorial {

// "city2" and 1 give "game.view.component.tutorial.city2.1", the same text the registration macro
// puts together.
std::string stepModuleName(const std::string& sequence, int step) { return STEP_PACKAGE + sequence + "." + std::to_string(step); }

bool hasStep(const std::string& sequence, int step) {
    return core::ClassRegistry::instance().canBuild<Step, TutorialPtr>(stepModuleName(sequence, step));
}

StepPtr buildStep(const std::string& sequence, int step, const TutorialPtr& controller) {
    return core::ClassRegistry::instance().build<Step>(stepModuleName(sequence, step), TutorialPtr(controller));
}

}  // namespace game::controller::tutorial
