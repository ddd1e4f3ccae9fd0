// The sequences "world" (the world map, then the city and the name input) and "world_post_name"
// (the greeting with the new name, then the card upgrade building).
#include "game/controller/Tutorial.h"
#include "game/controller/tutorial/steps/CityStep.h"
#include "game/model/Character.h"
#include "game/view/component/city/MainNavi.h"
#include "game/view/scene/City.h"
#include "game/view/scene/campaign/World.h"

namespace game::controller::tutorial::steps {

namespace {

constexpr double BOX_Y = 100;

std::shared_ptr<view::scene::campaign::World> worldScene() { return CityStep::scene<view::scene::campaign::World>("campaign.world"); }

// Gives null for a null navigation, for one of another type and for an unknown name, so callers
// can pass on whatever the scene returned and test only the result.
platform::DisplayObjectPtr navigationButton(const platform::DisplayObjectPtr& navigation, const std::string& name) {
    auto navi = std::dynamic_pointer_cast<view::component::city::MainNavi>(navigation);
    if (!navi) return nullptr;
    auto it = navi->buttons.find(name);
    return it != navi->buttons.end() ? it->second : nullptr;
}

class World1 : public CityStep {
public:
    explicit World1(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        // The navigation is switched visible here, in the first step, since World3 later asks the
        // player to click its home button.
        if (auto world = worldScene())
            if (auto navi = world->getMainNavi()) navi->isVisible = true;
        addTextBoxTapToContinue("world_1", 0.0, BOX_Y);
    }
};

class World2 : public CityStep {
public:
    explicit World2(TutorialPtr c) : CityStep(std::move(c), NO_TINT) {}

protected:
    void build() override { addTextBoxTapToContinue("world_2", 0.0, BOX_Y); }
};

class World3 : public CityStep {
public:
    explicit World3(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBox("world_3", 0.0, BOX_Y);
        auto world = worldScene();
        // A missing world scene or button leaves only the text box. The two listeners below are
        // registered either way, so the step still ends when the city is shown.
        if (auto home = navigationButton(world ? world->getMainNavi() : nullptr, "home")) {
            addClickable(home);
            const auto at = pointIn(home, 0.5, 0.25);
            tapAt(at.x, at.y);
        }
        auto weak = weakSelf<World3>();
        // Leaving takes two events. While the world map hides, the lifted button is put back into
        // its scene; the step itself lives on until the city has been shown.
        listenFor("SceneHiding", "campaign.world", [weak] {
            if (auto self = weak.lock()) self->restoreAll();
        });
        // Waiting for the city to be shown, and not merely for the map to hide, means that the
        // text of World4 is built with the city in place.
        listenFor("SceneShown", "city", [weak] {
            if (auto self = weak.lock()) self->nextStep();
        });
    }
};

class World4 : public CityStep {
public:
    explicit World4(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override { addTextBoxTapToContinue("world_4", 0.0, BOX_Y); }
};

// The tutorial layers lie above the overlays: the step lets touches through to the name input.
class World5 : public CityStep {
public:
    static constexpr const char* NAME_INPUT = "account.NameInput";
    explicit World5(TutorialPtr c) : CityStep(std::move(c), PASS_THROUGH) {}

protected:
    void build() override {
        auto weak = weakSelf<World5>();
        // The listener is registered before the overlay is requested, so that even an immediate
        // close is noticed. This event is what ends the step, as it adds no text box of its own.
        listenFor("OverlayClosed", NAME_INPUT, [weak] {
            if (auto self = weak.lock()) self->nextStep();
        });
        if (auto g = game(); g && g->view) g->view->showOverlay(NAME_INPUT);
    }
    void nextStep() override {
        // The controller is fetched before the base class moves on, as the step may no longer be
        // attached to it afterwards. The local pointer then starts the follow-up sequence.
        auto c = getController();
        CityStep::nextStep();
        // This is the last step of "world", so the follow-up starts only after the base class has
        // moved past it; the new name is then ready for the greeting.
        if (c) c->startTutorial("world_post_name");
    }
};

class WorldPostName1 : public CityStep {
public:
    explicit WorldPostName1(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        // Reads the stored name directly, not through getName(), so the translated default name is
        // never put in. Without a character model the placeholder is filled with an empty text.
        auto character = model<game::model::Character>("character");
        addTextBoxTapToContinue({"world_6", {{"name", character ? character->name.get() : std::string()}}}, 0.0, BOX_Y);
    }
};

// The building keeps its place on the screen when lifted and put back: it needs no correction.
class WorldPostName2 : public CityStep {
public:
    explicit WorldPostName2(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBox("world_7", -110.0, -90.0);
        auto city = scene<view::scene::City>("city");
        // The conditional covers a missing city, a missing map and an unknown building in one
        // test; the text box remains in each case.
        if (auto building = city && city->map ? city->map->getDecoBuilding("card_upgrade") : nullptr) {
            addClickable(building);
            // The finger aims at the building's own origin, converted to content coordinates, so
            // it follows wherever the map currently places the building.
            const auto origin = building->localToContent(0, 0);
            tapAt(origin.x, origin.y);
        }
        auto weak = weakSelf<WorldPostName2>();
        // The step ends when the city starts to hide, whatever caused it; the click on the
        // building is not checked itself.
        listenFor("SceneHiding", "city", [weak] {
            if (auto self = weak.lock()) self->nextStep();
        });
    }
};

}  // namespace

ORV_REGISTER_TUTORIAL_STEP("world", 1, World1);
ORV_REGISTER_TUTORIAL_STEP("world", 2, World2);
ORV_REGISTER_TUTORIAL_STEP("world", 3, World3);
ORV_REGISTER_TUTORIAL_STEP("world", 4, World4);
ORV_REGISTER_TUTORIAL_STEP("world", 5, World5);
ORV_REGISTER_TUTORIAL_STEP("world_post_name", 1, WorldPostName1);
ORV_REGISTER_TUTORIAL_STEP("world_post_name", 2, WorldPostName2);

}  // namespace game::controller::tutorial::steps
