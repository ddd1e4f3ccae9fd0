#pragma once
// The registry of tutorial steps. Step n of sequence s is the class registered under
// "game.view.component.tutorial.<s>.<n>" (n from 1), built with the tutorial controller; the first
// number without a class ends the sequence. Steps register at compile time in their own .cpp:
//
//   ORV_REGISTER_TUTORIAL_STEP("city2", 1, City2Step1);
//
// so no text from a server or a file ever names code: a sequence name is only looked up.
#include <memory>
#include <string>

#include "core/ClassRegistry.h"
#include "game/view/component/tutorial/TutorialOverlay.h"

namespace game::controller {
class Tutorial;
}

namespace game::controller::tutorial {

using Step = view::component::tutorial::TutorialOverlay;
using StepPtr = std::shared_ptr<Step>;
using TutorialPtr = std::shared_ptr<Tutorial>;

inline constexpr const char* STEP_PACKAGE = "game.view.component.tutorial.";

std::string stepModuleName(const std::string& sequence, int step);
bool hasStep(const std::string& sequence, int step);
// Builds the step (it puts itself on the stage); a step that is not registered is a programming error.
StepPtr buildStep(const std::string& sequence, int step, const TutorialPtr& controller);

}  // namespace game::controller::tutorial

#define ORV_REGISTER_TUTORIAL_STEP(SEQUENCE, NUMBER, CLASS)                                                  \
    ORV_REGISTER_CLASS(std::string(::game::controller::tutorial::STEP_PACKAGE) + SEQUENCE + "." #NUMBER,    \
                       ::game::controller::tutorial::Step, [](::game::controller::tutorial::TutorialPtr c) { \
                           return ::game::controller::tutorial::Step::create<CLASS>(std::move(c));          \
                       })
