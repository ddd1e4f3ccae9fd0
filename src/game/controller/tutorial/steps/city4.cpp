// The mine sequences: "city4_1" (dig one field, the action points), "city4_2" (collect a find),
// "city4_3" (the resource bar and the ladder field) and "city4_4" (a find of quality 3 or more).
// Each starts the next after its own end when the mine allows it.
#include "game/controller/Tutorial.h"
#include "game/controller/tutorial/steps/CityStep.h"
#include "game/model/Mine.h"
#include "game/view/component/mine/Field.h"
#include "game/view/component/mine/Map.h"
#include "game/view/component/tutorial/MineTutorialOverlay.h"
#include "game/view/element/ResourceBar.h"
#include "game/view/scene/Mine.h"
#include "platform/display/Image.h"

namespace game::controller::tutorial::steps {

namespace {

using FieldView = view::component::mine::Field;
const std::string BOTTOM = "bottom";

std::shared_ptr<view::scene::Mine> mineScene() { return CityStep::scene<view::scene::Mine>("mine"); }

// The comparison is strict. With qualities 0, 1 and 2 in the mine, anyFieldAbove(0) is true and
// anyFieldAbove(2) is false, while a single 3 makes both true. Empty slots are skipped, and
// without a mine model the answer is false.
bool anyFieldAbove(double quality) {
    auto mine = CityStep::model<game::model::Mine>("mine");
    if (!mine) return false;
    for (const auto& [slot, field] : mine->fields.get())
        if (field && field->quality.get() > quality) return true;
    return false;
}

// The name must match one registered at the end of the file. Callers run this after their own
// nextStep, so that the old sequence has moved on before the new one begins.
void startTutorial(const TutorialPtr& c, const char* name) {
    if (c) c->startTutorial(name);
}

// A mine step on the mine map: lifts the fields whose model passes `offered` and ends at the first
// change of one's `mineable` (the answer to a dig sets it for the fields it touched).
class MineFieldsStep : public view::component::tutorial::MineTutorialOverlay {
public:
    explicit MineFieldsStep(TutorialPtr c) : MineTutorialOverlay(std::move(c), CityStep::NO_TINT) {}

protected:
    // The fields are chosen once, when this is called: one that comes to pass the test later is
    // not added. Views without a model are dropped before the test, so the predicate can rely on a
    // real field.
    void offerFields(const std::function<bool(const game::model::mine::Field&)>& offered) {
        auto map = mineMap();
        if (!map) return;
        std::vector<std::shared_ptr<FieldView>> views;
        for (const auto& field : map->fields)
            if (field && field->model && offered(*field->model)) views.push_back(field);
        addMineTiles(views);
    }
};

class City41Step1 : public CityStep {
public:
    explicit City41Step1(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override { addTextBoxTapToContinue("city4_1_1"); }
};

// Offers the fields that can be dug right now. The text has no tap to continue, so the step ends
// through the fields, as the base class describes.
class City41Step2 : public MineFieldsStep {
public:
    explicit City41Step2(TutorialPtr c) : MineFieldsStep(std::move(c)) {}

protected:
    void build() override {
        addTextBox("city4_1_2", view::component::tutorial::TutorialTextBox::STANDARD_X_OFFSET, BOTTOM);
        offerFields([](const game::model::mine::Field& f) { return f.mineable.get(); });
    }
};

class City41Step3 : public CityStep {
public:
    explicit City41Step3(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBoxTapToContinue("city4_1_3");
        if (auto mine = mineScene(); mine && mine->actionPoints) addHighlighted(mine->actionPoints);
    }
    // The controller is fetched before the step ends, so the follow-up does not depend on the step
    // still giving it afterwards. Mine stage 1 is requested in either case, but city4_2 starts
    // only if some field has a quality above 0, as there is otherwise no find to collect.
    void nextStep() override {
        requestCheckpoint("tutorial_mine", 1);
        auto c = getController();
        CityStep::nextStep();
        if (anyFieldAbove(0)) startTutorial(c, "city4_2");
    }
};

class City42Step1 : public MineFieldsStep {
public:
    explicit City42Step1(TutorialPtr c) : MineFieldsStep(std::move(c)) {}

protected:
    void build() override {
        addTextBox("city4_2_1", view::component::tutorial::TutorialTextBox::STANDARD_X_OFFSET, BOTTOM);
        // Chosen by quality alone: a field with a find is offered whether or not it is mineable.
        offerFields([](const game::model::mine::Field& f) { return f.quality.get() > 0; });
    }
    // Unlike the other hand-overs this one has no condition, because city4_3 explains the resource
    // bar and the ladder field and needs no particular field in the mine.
    void nextStep() override {
        CityStep::requestCheckpoint("tutorial_mine", 2);
        auto c = getController();
        MineFieldsStep::nextStep();
        startTutorial(c, "city4_3");
    }
};

class City43Step1 : public CityStep {
public:
    explicit City43Step1(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBoxTapToContinue("city4_3_1");
        auto mine = mineScene();
        auto bar = mine ? mine->getResourceBar() : nullptr;
        if (!bar) return;
        // The glow is set off from the bar's bounds. For a bar from 100 to 300 across it starts at
        // 125 and is 220 wide, so it ends at 345, which is 45 past the bar's right edge.
        const auto b = bar->contentBounds();
        // The glow lies at the back of the step, under the tint.
        auto glow = glowRect(b.xMin + 25, b.yMin + 5, b.width() + 20, b.height(), 10);
        getBackgroundLayer()->insert(glow);
        glow->toBack();
        addHighlighted(bar);
    }
};

class City43Step2 : public CityStep {
public:
    explicit City43Step2(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override { addTextBoxTapToContinue("city4_3_2"); }
};

// Shows a masked picture inside the text box, which is made higher to give it room. If the box or
// the picture cannot be had, the step goes on without the picture.
class City43Step3 : public CityStep {
public:
    // The picture ends 30 above the box's bottom edge and is 120 high, so it takes up the lowest
    // 150 of the box. EXTRA_HEIGHT provides 90 of that, and a change to one of these values calls
    // for a look at the others.
    static constexpr double EXTRA_HEIGHT = 90, PICTURE_SIZE = 120, PICTURE_ABOVE_BOTTOM = 30;
    static constexpr const char* PICTURE = "game/assets/img/mine/6_0.jpg";
    static constexpr const char* PICTURE_MASK = "game/assets/img/mine/field_mask.jpg";
    explicit City43Step3(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBoxTapToContinue("city4_3_3", view::component::tutorial::TutorialTextBox::STANDARD_X_OFFSET,
                                view::component::tutorial::TutorialTextBox::STANDARD_Y_OFFSET, false, EXTRA_HEIGHT);
        if (!textBox) return;
        auto picture = platform::Image::create(PICTURE, PICTURE_SIZE, PICTURE_SIZE);
        if (!picture) return;
        picture->setMask(PICTURE_MASK);
        // Half of the size, 60, puts the mask at the middle of the picture.
        picture->maskX = PICTURE_SIZE / 2;
        picture->maskY = PICTURE_SIZE / 2;
        // The bounds are in content coordinates, but the picture becomes a child of the box and
        // needs local ones, hence the subtraction of the box's origin. This only shifts and does
        // not scale.
        const auto box = textBox->contentBounds();
        const auto origin = textBox->localToContent(0, 0);
        // With the left edge at -200 from the origin and a width of 400, x is -200 + 140 = -60,
        // and the picture spans -60 to 60. With the bottom edge at 200, y is 200 - 30 - 120 = 50.
        picture->x = box.xMin - origin.x + (box.width() - PICTURE_SIZE) / 2;
        picture->y = box.yMax - origin.y - PICTURE_ABOVE_BOTTOM - PICTURE_SIZE;
        textBox->insert(picture);
    }
    void nextStep() override {
        requestCheckpoint("tutorial_mine", 3);
        auto c = getController();
        CityStep::nextStep();
        // City4_4 is about a better find, so it starts only when a field's quality is above 2.
        if (anyFieldAbove(2)) startTutorial(c, "city4_4");
    }
};

class City44Step1 : public CityStep {
public:
    explicit City44Step1(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override { addTextBoxTapToContinue("city4_4_1"); }
    // The chain stops here: the last mine stage is requested and no further sequence is started.
    void nextStep() override {
        requestCheckpoint("tutorial_mine", 4);
        CityStep::nextStep();
    }
};

}  // namespace

// The sequences follow each other by these names, and each one requests its own stage of
// tutorial_mine, from 1 for city4_1 to 4 for city4_4.
ORV_REGISTER_TUTORIAL_STEP("city4_1", 1, City41Step1);
ORV_REGISTER_TUTORIAL_STEP("city4_1", 2, City41Step2);
ORV_REGISTER_TUTORIAL_STEP("city4_1", 3, City41Step3);
ORV_REGISTER_TUTORIAL_STEP("city4_2", 1, City42Step1);
ORV_REGISTER_TUTORIAL_STEP("city4_3", 1, City43Step1);
ORV_REGISTER_TUTORIAL_STEP("city4_3", 2, City43Step2);
ORV_REGISTER_TUTORIAL_STEP("city4_3", 3, City43Step3);
ORV_REGISTER_TUTORIAL_STEP("city4_4", 1, City44Step1);

}  // namespace game::controller::tutorial::steps
