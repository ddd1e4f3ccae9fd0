// The closing sequences in the city: "end_open" (one text) and "end_finish" (three texts, the
// campaign button pointed out while the campaign tutorial is open).
#include "game/controller/Checkpoints.h"
#include "game/controller/tutorial/steps/CityStep.h"
#include "game/view/component/city/MainNavi.h"
#include "game/view/scene/City.h"

namespace game::controller::tutorial::steps {

namespace {

class EndOpen1 : public CityStep {
public:
    explicit EndOpen1(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBoxTapToContinue("end_open_1");
        // Requested while the step is built, so showing the text is enough; the player need not
        // tap it away first.
        requestCheckpoint("tutorial_end", 1);
    }
};

class EndFinish1 : public CityStep {
public:
    explicit EndFinish1(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override { addTextBoxTapToContinue("end_finish_1"); }
};

class EndFinish2 : public CityStep {
public:
    static constexpr double FINGER_FROM_X = 450, FINGER_FROM_Y = 530;
    explicit EndFinish2(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        auto checkpoints = gameController<controller::Checkpoints>("checkpoints");
        auto weak = weakSelf<EndFinish2>();
        // With the campaign checkpoint reached the hint has no use: the step adds no text box and
        // passes straight on to "end_finish_3".
        if (checkpoints && checkpoints->hasReached("tutorial_campaign", 1)) {
            // The move to the next step is handed to after() instead of being made inside build().
            // The weak pointer lets the callback do nothing if the step is gone by then.
            after(0, [weak] {
                if (auto self = weak.lock()) self->nextStep();
            });
            return;
        }
        addTextBoxTapToContinue("end_finish_2");
        auto city = scene<view::scene::City>("city");
        auto navi = city ? city->getNavigation() : nullptr;
        // Without a navigation the iterator is only a value-initialised placeholder. It must not
        // be compared, which is why the next line tests navi first and relies on the short
        // circuit.
        auto it = navi ? navi->buttons.find("campaign") : decltype(navi->buttons)::iterator{};
        // Without a usable campaign button the text box stays and can still be tapped away; only
        // the highlight and the finger are left out.
        if (!navi || it == navi->buttons.end() || !it->second) return;
        addHighlighted(it->second);
        const auto to = pointIn(it->second, 0.75, 0.45);
        slideAndTap(FINGER_FROM_X, FINGER_FROM_Y, to.x, to.y, false);
    }
};

class EndFinish3 : public CityStep {
public:
    explicit EndFinish3(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBoxTapToContinue("end_finish_3");
        // The second checkpoint of the group "tutorial_end"; the sequence "end_open" requests the
        // first.
        requestCheckpoint("tutorial_end", 2);
    }
};

}  // namespace

ORV_REGISTER_TUTORIAL_STEP("end_open", 1, EndOpen1);
ORV_REGISTER_TUTORIAL_STEP("end_finish", 1, EndFinish1);
ORV_REGISTER_TUTORIAL_STEP("end_finish", 2, EndFinish2);
ORV_REGISTER_TUTORIAL_STEP("end_finish", 3, EndFinish3);

}  // namespace game::controller::tutorial::steps
