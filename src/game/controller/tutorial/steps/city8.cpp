// The sequence "city8", the campaign: the newest battle set opened, its difficulty, the opponent's
// level and the reward looked at.
#include "game/controller/tutorial/steps/CityStep.h"
#include "game/view/component/campaign/BattleSet.h"
#include "game/view/component/campaign/WorldMap.h"
#include "game/view/overlay/campaign/Mission.h"
#include "game/view/overlay/campaign/mission/Parts.h"
#include "game/view/scene/campaign/World.h"

namespace game::controller::tutorial::steps {

namespace {

using Mission = view::overlay::campaign::Mission;
const std::string BOTTOM = "bottom";
const std::string TOP = "top";
constexpr auto X = view::component::tutorial::TutorialTextBox::STANDARD_X_OFFSET;

// The overlay is looked up afresh on each call and may be null, so both callers test it before
// reaching into it.
std::shared_ptr<Mission> mission() { return CityStep::currentOverlay<Mission>(); }

class City8Step1 : public CityStep {
public:
    explicit City8Step1(TutorialPtr c) : CityStep(std::move(c)) {}
    void customTrigger(const std::string& trigger, const nlohmann::json&) override {
        // The text box of this step is added without tap to continue, so this trigger moves the
        // sequence on; other triggers are ignored.
        if (trigger == "missionOverlayOpened") nextStep();
    }

protected:
    void build() override {
        addTextBox("city8_1", X, BOTTOM);
        // The newest flag: the last set of the map that can be opened.
        auto world = scene<view::scene::campaign::World>("campaign.world");
        // The text is already up at this point; without the scene or its map the step simply lifts
        // no flag.
        if (!world || !world->getMap()) return;
        // Searched from the back, stopping at the first set that exists and is enabled: with sets
        // 1 to 4 of which 4 is not enabled, 3 becomes clickable.
        const auto& sets = world->getMap()->getBattleSets();
        for (auto it = sets.rbegin(); it != sets.rend(); ++it)
            if (it->second && it->second->isWaypointEnabled()) {
                addClickable(it->second);
                return;
            }
    }
};

class City8Step2 : public CityStep {
public:
    explicit City8Step2(TutorialPtr c) : CityStep(std::move(c)) {}
    void customTrigger(const std::string& trigger, const nlohmann::json&) override {
        if (trigger != "missionOverlayUpdated") return;
        // The object lifted earlier goes back first, because highlightSelection() overwrites the
        // only pointer to it. If it has been destroyed meanwhile, lock() gives null and there is
        // nothing to restore.
        if (auto lifted = selection.lock()) restore(lifted);
        highlightSelection();
    }

protected:
    void build() override {
        // Above the overlay's middle, clear of the difficulty selection at its right.
        addTextBoxTapToContinue("city8_2", X, TOP);
        highlightSelection();
    }

private:
    void highlightSelection() {
        auto overlay = mission();
        auto object = overlay ? overlay->getTutorialObject("difficultySelection").object : nullptr;
        // Stored even when null, so a later update does not restore an object that was already put
        // back.
        selection = object;
        if (object) addHighlighted(object);
    }
    // Weak, so that the step does not keep a display object alive that the overlay has dropped.
    std::weak_ptr<platform::DisplayObject> selection;
};

class City8Step3 : public CityStep {
public:
    explicit City8Step3(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBoxTapToContinue("city8_3", X, BOTTOM);
        auto overlay = mission();
        if (!overlay) return;
        // Level and reward are tested separately: when one is absent the other is still
        // highlighted.
        if (overlay->getEnemy() && overlay->getEnemy()->getLevel()) addHighlighted(overlay->getEnemy()->getLevel());
        if (auto reward = overlay->getTutorialObject("reward").object) addHighlighted(reward);
    }
};

class City8Step4 : public CityStep {
public:
    explicit City8Step4(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override { addTextBoxTapToContinue("city8_4"); }
    void nextStep() override {
        CityStep::nextStep();
        // Requested on leaving the last step, not on showing it. EndFinish2 tests this same
        // checkpoint and skips its campaign hint once it is reached.
        requestCheckpoint("tutorial_campaign", 1);
    }
};

}  // namespace

ORV_REGISTER_TUTORIAL_STEP("city8", 1, City8Step1);
ORV_REGISTER_TUTORIAL_STEP("city8", 2, City8Step2);
ORV_REGISTER_TUTORIAL_STEP("city8", 3, City8Step3);
ORV_REGISTER_TUTORIAL_STEP("city8", 4, City8Step4);

}  // namespace game::controller::tutorial::steps
