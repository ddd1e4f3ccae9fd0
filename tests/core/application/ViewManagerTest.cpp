/*
 * Sends a test application from scene to scene and checks which scene objects exist afterwards and
 * which element object a scene takes over from the one before it. The fixture registers scene,
 * controller and element factories under class paths, then creates the app; the tests redirect by
 * scene name and look the results up in the view manager. Scenes come in two kinds: one leaves the
 * manager once hidden, the other stays until a memory warning or a full removal. A picture element
 * that counts its initialisations shows whether an object was reused or built anew.
 */
#include "AppFixture.h"
#include "core/application/layer/Layer.h"
#include "core/helper/errorReport.h"
#include "platform/display/Group.h"

namespace {
using namespace apptest;
using core::application::layer::ViewElementFactoryData;
using core::application::view::RedirectOptions;

constexpr const char* PICTURE = "test.element.Picture";

// A view element showing one named picture.
class Picture : public platform::Group, public core::application::layer::ViewElement {
public:
    // The count tells reuse from rebuilding: a handed-over picture reaches 2 or 3, a new one
    // stands at 1. A missing "image" gives an empty string.
    void init(const nlohmann::json& params) override {
        ++inits;
        image = params.value("image", "");
    }
    // Compares with the image of the latest init. The outcome decides how scenes change: equal
    // parameters give the zooming fade, different ones a crossFade.
    bool isEqual(const nlohmann::json& params) const override { return params.value("image", "") == image; }
    std::string image;
    int inits = 0;
};

// A scene declaring one background picture (or none).
class PictureScene : public PlainScene {
public:
    // With nullopt the layer gets no factory data, so the scene asks for no picture at all; "city"
    // is registered that way.
    PictureScene(std::string name, std::optional<std::string> image, bool removeOnClose)
        : PlainScene("game", std::move(name), removeOnClose) {
        if (image) backgroundLayer.addViewElementFactoryData(ViewElementFactoryData{PICTURE, {{"image", *image}}});
    }
};

void registerPictureScene(const std::string& path, const std::string& name, std::optional<std::string> image,
                          bool removeOnClose = true) {
    // Captures by value because the factory runs after this function has returned. Each run makes
    // a new scene, so one rebuilt after its removal is a different object.
    core::registerClass<core::application::view::Scene>(path, [=] {
        return std::make_shared<PictureScene>(name, image, removeOnClose);
    });
}

// Gives null both when the layer holds no such element and when the element is of another type.
// The scene itself is dereferenced and must not be null.
std::shared_ptr<Picture> pictureOf(const std::shared_ptr<core::application::view::Scene>& scene) {
    return std::dynamic_pointer_cast<Picture>(scene->backgroundLayer.getViewElement(PICTURE));
}

// A scene that wants a view controller, and the controller, which keeps what it was built with.
class ControlledScene : public PlainScene {
public:
    // The flag is set during construction, so it already holds when the factory hands the scene
    // over. The using declaration below lets the test call the accessor.
    ControlledScene() : PlainScene("game", "city.controlled") { hasController = true; }
    using Scene::controller;
};
class Controlled : public core::application::view::ViewController {
public:
    // Accepts a null app, whose name is then recorded as empty. The scene's address is kept for an
    // identity check and owns nothing.
    Controlled(std::shared_ptr<core::Application> app, std::shared_ptr<core::application::view::Scene> scene)
        : ViewController(app, scene), builtFor(scene.get()), appName(app ? app->getName() : "") {}
    const void* builtFor;
    std::string appName;
};

class ViewManager : public ::testing::Test {
protected:
    void SetUp() override {
        core::registerClass<platform::DisplayObject>(PICTURE, [] { return platform::makeDisplayObject<Picture>(); });
        registerPlainScene("game", "main", "game.view.scene.Main");
        registerPlainScene("game", "empty", "game.view.scene.Empty");
        registerPlainScene("game", "campaign.world", "game.view.scene.campaign.World");
        registerPlainScene("game", "plain", "game.view.scene.Plain");
        registerPictureScene("game.view.scene.First", "first", "a");
        registerPictureScene("game.view.scene.SameA", "sameA", "a");
        registerPictureScene("game.view.scene.OtherB", "otherB", "b");
        // The false is removeOnClose: this scene and "city" stay in the manager after they are
        // hidden.
        registerPictureScene("game.view.scene.Kept", "kept", "k", false);
        registerPictureScene("game.view.scene.City", "city", std::nullopt, false);
        core::registerClass<core::application::view::Scene>("game.view.scene.city.Controlled",
                                                             [] { return std::make_shared<ControlledScene>(); });
        core::registerClass<core::application::view::ViewController>(
            "game.viewController.city.Controlled",
            [](std::shared_ptr<core::Application> a, std::shared_ptr<core::application::view::Scene> s) {
                return std::make_shared<Controlled>(a, s);
            });
        app = TestApp::create({.name = "game", .controller = {}, .model = {}, .preloadView = {}});
    }
    // With time 0 the tests read the new scene state straight after the call. A longer time needs
    // platform.advance() to carry the change to its end.
    void go(const std::string& name, double time = 0) {
        RedirectOptions options;
        options.time = time;
        app->view->redirect(name, std::move(options));
    }

    // Declared before app, so it is built first and destroyed last: the fixture lets go of the
    // application while the platform still exists.
    Platform platform;
    std::shared_ptr<TestApp> app;
};

// The last part of the scene name gets a capital and the parts before it stay as they are:
// "deckmanager.cardSelection" ends in "deckmanager.CardSelection", its inner capital kept.
TEST_F(ViewManager, SceneNamesMapToModulePaths) {
    struct Case { const char* app; const char* scene; const char* path; const char* controller; };
    const Case cases[] = {
        {"game", "campaign.world", "game.view.scene.campaign.World", "game.viewController.campaign.World"},
        {"lobby", "main", "lobby.view.scene.Main", "lobby.viewController.Main"},
        {"game", "scrollListVertical.card.upgrade", "game.view.scene.scrollListVertical.card.Upgrade",
         "game.viewController.scrollListVertical.card.Upgrade"},
        {"game", "deckmanager.cardSelection", "game.view.scene.deckmanager.CardSelection",
         "game.viewController.deckmanager.CardSelection"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::application::view::Manager::sceneClassPath(c.app, c.scene), c.path);
        EXPECT_EQ(core::application::view::Manager::viewControllerClassPath(c.app, c.scene), c.controller);
    }
}

TEST_F(ViewManager, RedirectBuildsTheSceneClassOfItsName) {
    go("campaign.world");
    auto scene = app->view->getScene("campaign.world");
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<PlainScene>(scene), nullptr);
    // The platform knows the scene under the application name plus the scene name, while the view
    // manager is asked without that prefix.
    EXPECT_EQ(platform.scenes.getSceneName("current"), "game.campaign.world");
    EXPECT_EQ(app->view->getCurrentScene(), scene);
    // No class is registered for this name, and the redirect throws instead of staying quietly
    // where it is.
    EXPECT_THROW(go("nowhere"), core::ProgrammingError);
}

TEST_F(ViewManager, SceneWithHasControllerGetsItsViewController) {
    go("city.controlled");
    auto scene = std::dynamic_pointer_cast<ControlledScene>(app->view->getScene("city.controlled"));
    ASSERT_NE(scene, nullptr);
    auto controller = std::dynamic_pointer_cast<Controlled>(scene->controller());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->builtFor, scene.get());
    EXPECT_EQ(controller->appName, "game");
}

TEST_F(ViewManager, RedirectToTheCurrentSceneDoesNothing) {
    go("plain");
    int completions = 0;
    auto scene = app->view->getScene("plain");
    // A redirect to the scene already shown drops its onComplete: the count is still 0 after a
    // full second.
    app->view->redirect("plain", RedirectOptions{.time = 0, .onComplete = [&] { ++completions; }});
    platform.advance(1000);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(app->view->getScene("plain"), scene);

    app->view->redirect("campaign.world", RedirectOptions{.time = 0, .onComplete = [&] { ++completions; }});
    // Even at time 0 the callback does not run inside redirect(); it needs the clock to move, here
    // by 1 ms.
    EXPECT_EQ(completions, 0);
    platform.advance(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ViewManager, EqualElementIsHandedOverWithZoomInInFade) {
    go("main");  // the first scene of a run gets no elements
    EXPECT_EQ(pictureOf(app->view->getScene("main")), nullptr);
    go("first");
    auto first = app->view->getScene("first");
    auto picture = pictureOf(first);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->inits, 1);

    go("sameA", 200);
    platform.advance(100);  // mid-change: the leaving scene grows while it fades
    EXPECT_GT(first->view()->xScale, 1.2);
    // 100 + 200 ms runs past the end of the 200 ms change, so the handover can be checked as
    // finished.
    platform.advance(200);
    auto same = app->view->getScene("sameA");
    EXPECT_EQ(pictureOf(same), picture);
    EXPECT_EQ(picture->inits, 2);  // re-initialised even when equal
    EXPECT_EQ(picture->parent(), same->view());  // moved into the scene once it was shown

    go("otherB", 200);
    platform.advance(100);  // different params: crossFade, no zoom
    EXPECT_DOUBLE_EQ(same->view()->xScale, 1);
    EXPECT_LT(same->view()->alpha, 1);
    platform.advance(200);
    auto other = app->view->getScene("otherB");
    // Different parameters change the transition, not the ownership: the same object moves on and
    // is initialised a third time, now with "b".
    EXPECT_EQ(pictureOf(other), picture);
    EXPECT_EQ(picture->image, "b");
    EXPECT_EQ(picture->inits, 3);
}

TEST_F(ViewManager, DestroyedElementIsReportedAndReplaced) {
    std::vector<std::string> reports;
    // The reporter writes into a local vector through a reference, so it must be reset before this
    // test returns.
    core::helper::errorReport::setReporter(
        [&](core::helper::errorReport::Level, const std::string& title, const nlohmann::json&) { reports.push_back(title); });
    go("main");
    go("first");
    auto destroyed = pictureOf(app->view->getScene("first"));
    // Removes the display object behind the layer's back: the layer still lists it when the next
    // redirect wants to hand it over.
    destroyed->removeSelf();
    go("sameA");
    auto replacement = pictureOf(app->view->getScene("sameA"));
    // Reset ahead of the ASSERT below, which leaves the function at once on failure and would
    // leave a reporter pointing at a dead vector.
    core::helper::errorReport::resetReporter();
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, destroyed);
    EXPECT_EQ(replacement->inits, 1);
    EXPECT_EQ(reports, (std::vector<std::string>{"invalidDisplayObject",
                                                 "View element test.element.Picture destroyed but not removed from Layer"}));
}

TEST_F(ViewManager, SupersededOwnElementOfAKeptSceneIsReleased) {
    go("main");
    go("kept");
    auto kept = app->view->getScene("kept");
    auto own = pictureOf(kept);
    go("plain");    // declares nothing: kept keeps its picture
    go("first");    // declares a picture, plain holds none: a new one is made
    auto incoming = pictureOf(app->view->getScene("first"));
    ASSERT_NE(incoming, own);
    // Two pictures now compete: the one "kept" has held since its first showing and the one coming
    // from "first". The incoming one wins and is initialised with "k"; the old one is removed from
    // the display.
    go("kept");
    EXPECT_EQ(app->view->getScene("kept"), kept);
    EXPECT_EQ(pictureOf(kept), incoming);
    EXPECT_EQ(incoming->image, "k");
    EXPECT_TRUE(own->isRemoved());
}

TEST_F(ViewManager, KeptSceneSurvivesRedirectsAndMemoryWarningRemovesIt) {
    go("city");
    auto city = app->view->getScene("city");
    go("plain");
    go("city");
    EXPECT_EQ(app->view->getScene("city"), city);
    go("campaign.world");
    EXPECT_EQ(app->view->getScene("plain"), nullptr);  // removed itself once hidden

    platform.runtime.events().dispatchEvent({platform::event::MEMORY_WARNING, {}});
    EXPECT_EQ(app->view->getScene("city"), nullptr);
    EXPECT_NE(app->view->getScene("campaign.world"), nullptr);  // the current one stays
    go("city");
    // The local pointer still holds the old scene, so its address cannot be reused and the
    // inequality proves that a new one was built.
    EXPECT_NE(app->view->getScene("city"), city);
}

TEST_F(ViewManager, MemoryWarningsStillRemoveScenesAfterARestart) {
    app->init();
    go("city");
    // Destroying the view and initialising again must leave the manager reacting to memory
    // warnings. "city" is a kept scene, so hiding it behind "plain" does not explain its absence
    // at the end; the warning does.
    app->view->destroy();
    app->init();
    go("city");
    go("plain");
    platform.runtime.events().dispatchEvent({platform::event::MEMORY_WARNING, {}});
    EXPECT_EQ(app->view->getScene("city"), nullptr);
}

TEST_F(ViewManager, HiddenSceneIsGoneRightAfterSceneHid) {
    go("plain");
    bool presentAtHid = false;
    // The listener runs during the redirect and sees "plain" still registered; once go() returns
    // it is gone. Other scenes' events are filtered out by name.
    auto remove = core::globalEvent().addListener("SceneHid", [&](const auto&, const nlohmann::json& args) {
        if (args.value("sceneName", "") == "plain") presentAtHid = app->view->getScene("plain") != nullptr;
    });
    go("campaign.world");
    EXPECT_TRUE(presentAtHid);
    EXPECT_EQ(app->view->getScene("plain"), nullptr);
    // The listener refers to locals and hangs on the global event source, so it must be taken off
    // before they go out of scope.
    remove();
}

TEST_F(ViewManager, RemoveAllScenesLeavesTheEmptyScene) {
    go("city");
    go("plain");
    // Covers a hidden kept scene and the current one together. The application ends on "empty",
    // which is why SetUp registers a scene of that name.
    app->view->removeAllScenes();
    EXPECT_EQ(platform.scenes.getSceneName("current"), "game.empty");
    EXPECT_EQ(app->view->getScene("city"), nullptr);
}

}  // namespace
