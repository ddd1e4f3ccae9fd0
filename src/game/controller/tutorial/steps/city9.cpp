// The sequence "city9": one text at the first tax collection.
#include "game/controller/tutorial/steps/CityStep.h"

namespace game::controller::tutorial::steps {

namespace {

class City9Step1 : public CityStep {
public:
    explicit City9Step1(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        // The position is spelled out here because the final argument, true, can only be passed
        // after both offsets.
        addTextBoxTapToContinue("city9_1", view::component::tutorial::TutorialTextBox::STANDARD_X_OFFSET,
                                view::component::tutorial::TutorialTextBox::STANDARD_Y_OFFSET, true);
    }
    void nextStep() override {
        CityStep::nextStep();
        // Tied to leaving the text: build() requests nothing, so a sequence broken off while the
        // text is up has not asked for this checkpoint.
        requestCheckpoint("tutorial_gold", 1);
    }
};

}  // namespace

ORV_REGISTER_TUTORIAL_STEP("city9", 1, City9Step1);

}  // namespace game::controller::tutorial::steps
