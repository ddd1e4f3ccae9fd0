// The building upgrade sequences: "city10" on the palace's popup and "city11" on a shrine's, each
// pointing out the value rows of the upgrade. The rows keep their place on the screen when lifted
// and put back, so they need no correction.
#include "core/animator/Animator.h"
#include "game/controller/tutorial/steps/CityStep.h"
#include "game/view/overlay/building/Upgrade.h"

namespace game::controller::tutorial::steps {

namespace {

const std::string BOTTOM = "bottom";
constexpr auto X = view::component::tutorial::TutorialTextBox::STANDARD_X_OFFSET;

platform::DisplayObjectPtr valueRow(int n) {
    auto popup = CityStep::currentOverlay<view::overlay::building::Upgrade>();
    if (!popup || !popup->getAnimator()) return nullptr;
    return popup->getAnimator()->getDisplayObject("valueEntryGroup" + std::to_string(n));
}

// A text at the bottom with value rows highlighted.
class ValueRowsStep : public CityStep {
public:
    ValueRowsStep(TutorialPtr c, std::string key, std::vector<int> rows) : CityStep(std::move(c)), key(std::move(key)), rows(std::move(rows)) {}

protected:
    void build() override {
        addTextBoxTapToContinue(key, X, BOTTOM);
        for (int n : rows)
            if (auto row = valueRow(n)) addHighlighted(row);
    }

private:
    std::string key;
    std::vector<int> rows;
};

class City10Step1 : public ValueRowsStep {
public:
    explicit City10Step1(TutorialPtr c) : ValueRowsStep(std::move(c), "city10_1", {}) {}
};
class City10Step2 : public ValueRowsStep {
public:
    explicit City10Step2(TutorialPtr c) : ValueRowsStep(std::move(c), "city10_2", {2}) {}
};
class City10Step3 : public ValueRowsStep {
public:
    explicit City10Step3(TutorialPtr c) : ValueRowsStep(std::move(c), "city10_3", {1}) {}
};

// Only the tint, for one frame.
class City10Step4 : public CityStep {
public:
    explicit City10Step4(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        auto weak = weakSelf<City10Step4>();
        after(0, [weak] {
            if (auto self = weak.lock()) self->nextStep();
        });
    }
    void nextStep() override {
        CityStep::nextStep();
        requestCheckpoint("tutorial_city_upgrade", 1);
    }
};

class City11Step1 : public CityStep {
public:
    explicit City11Step1(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override { addTextBoxTapToContinue("city11_1"); }
};

class City11Step2 : public ValueRowsStep {
public:
    explicit City11Step2(TutorialPtr c) : ValueRowsStep(std::move(c), "city11_2", {1, 2, 3}) {}

protected:
    void nextStep() override {
        ValueRowsStep::nextStep();
        requestCheckpoint("tutorial_shrine", 1);
    }
};

}  // namespace

ORV_REGISTER_TUTORIAL_STEP("city10", 1, City10Step1);
ORV_REGISTER_TUTORIAL_STEP("city10", 2, City10Step2);
ORV_REGISTER_TUTORIAL_STEP("city10", 3, City10Step3);
ORV_REGISTER_TUTORIAL_STEP("city10", 4, City10Step4);
ORV_REGISTER_TUTORIAL_STEP("city11", 1, City11Step1);
ORV_REGISTER_TUTORIAL_STEP("city11", 2, City11Step2);

}  // namespace game::controller::tutorial::steps
