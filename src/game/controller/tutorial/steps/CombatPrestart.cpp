// The one-step sequences shown over the mission overlay of the tutorial battle set: before each
// tutorial combat ("combat1_prestart" to "combat4_prestart") and after a lost one ("combat_lost").
// The screen stays usable; a tapping finger points at the fight button, a text box stands at the
// top. The step never ends by itself: the fight button finishes the sequence.
#include <optional>

#include "core/Application.h"
#include "core/application/layer/OverlayLayerManager.h"
#include "core/application/view/Manager.h"
#include "core/helper/tutorialHelper.h"
#include "game/controller/tutorial/Steps.h"
#include "game/view/component/tutorial/TutorialDragging.h"

namespace game::controller::tutorial::steps {
namespace {

using view::component::tutorial::TutorialOverlay;

class PrestartStep : public TutorialOverlay {
public:
    static constexpr double BUTTON_X_SHARE = 0.9, BUTTON_Y_SHARE = 0.5;

    PrestartStep(TutorialPtr c, std::string textKey, std::optional<platform::Point> at)
        : TutorialOverlay(std::move(c), {.hasTinting = false, .isClickBlocking = false}), key(std::move(textKey)), tapAt(at) {}

protected:
    void build() override {
        auto point = tapAt ? tapAt : fightButtonPoint();
        auto finger = view::component::tutorial::TutorialDragging::create();
        insert(finger);
        if (point) finger->startTapping(point->x, point->y);
        addTextBox(key, view::component::tutorial::TutorialTextBox::STANDARD_X_OFFSET, std::string("top"));
    }

private:
    // The current overlay's fight button ("attackButton"), at 90 % of its width and half its height.
    static std::optional<platform::Point> fightButtonPoint() {
        auto game = core::gameApplication();
        auto manager = game && game->view ? game->view->getOverlayManager() : nullptr;
        auto overlay = manager ? manager->getCurrentOverlay() : nullptr;
        auto publisher = dynamic_cast<const core::helper::tutorialHelper::TutorialPublisher*>(overlay.get());
        auto button = publisher ? publisher->getTutorialObject("attackButton").object : nullptr;
        if (!button) return std::nullopt;
        const auto b = button->contentBounds();
        return platform::Point{b.xMin + b.width() * BUTTON_X_SHARE, b.yMin + b.height() * BUTTON_Y_SHARE};
    }

    std::string key;
    std::optional<platform::Point> tapAt;
};

#define ORV_PRESTART_STEP(NAME, KEY, AT)                                                  \
    class NAME : public PrestartStep {                                                    \
    public:                                                                               \
        explicit NAME(TutorialPtr c) : PrestartStep(std::move(c), KEY, AT) {}             \
    }

ORV_PRESTART_STEP(Combat1Prestart, "combat1_prestart", (platform::Point{550, 430}));
ORV_PRESTART_STEP(Combat2Prestart, "combat2_prestart", std::nullopt);
ORV_PRESTART_STEP(Combat3Prestart, "combat3_prestart", std::nullopt);
ORV_PRESTART_STEP(Combat4Prestart, "combat4_prestart", std::nullopt);
ORV_PRESTART_STEP(CombatLost, "combat_lost", (platform::Point{800, 630}));

}  // namespace

ORV_REGISTER_TUTORIAL_STEP("combat1_prestart", 1, Combat1Prestart);
ORV_REGISTER_TUTORIAL_STEP("combat2_prestart", 1, Combat2Prestart);
ORV_REGISTER_TUTORIAL_STEP("combat3_prestart", 1, Combat3Prestart);
ORV_REGISTER_TUTORIAL_STEP("combat4_prestart", 1, Combat4Prestart);
ORV_REGISTER_TUTORIAL_STEP("combat_lost", 1, CombatLost);

}  // namespace game::controller::tutorial::steps
