// The game's scene bases, its main scene and the corner navigation, driven through the game's view
// manager on a logic-only engine.
#include <gtest/gtest.h>

#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/model/Config.h"
#include "game/model/Inventory.h"
#include "game/view/ViewFixture.h"
#include "game/view/component/city/MainNavi.h"
#include "game/view/overlay/general/Question.h"
#include "game/view/scene/Main.h"
#include "game/view/scene/selection/Abstract.h"
#include "gameconfig.h"

namespace {

using game::view::scene::AbstractWithBars;

// A screen with unsaved changes while `dirty` is set.
class Editor : public AbstractWithBars {
public:
    // Static because the factory creates the scene without arguments. The leave question reads it
    // when it is needed, so a test may also change it while the scene is open.
    static inline bool dirty = false;
    // Read once, in the constructor, so a change here takes effect only in the next Editor that is
    // created.
    static inline nlohmann::json options = nlohmann::json::object();
    Editor() : AbstractWithBars("testEditor", options) {}
    using AbstractWithBars::getBackKeyButton;

protected:
    bool shouldShowLeaveQuestion() override { return dirty; }
};

// Has neither a close nor a back option. The tests use it as the place to arrive at, and as a stop
// between two visits to another scene.
class Target : public AbstractWithBars {
public:
    Target() : AbstractWithBars("testTarget") {}
};

// An item view that keeps the choose button it is given.
class ChoosableView : public platform::Group, public game::view::component::pageview::PagedList::ChooseButtonView {
public:
    void updateButton(std::function<void()> onPress, const std::string& text) override {
        // The callback is only kept, not called, so a test can press it at a moment of its own
        // choice.
        press = std::move(onPress);
        caption = text;
    }
    // Stays empty as long as no button is handed over, which is how the tests recognise an item
    // without a choose button.
    std::function<void()> press;
    std::string caption;
};

// Three owned cards, `perPage` a page.
class Picker : public game::view::scene::selection::Abstract {
public:
    // Set before the scene is opened, for the same reason as the Editor's options: the factory
    // passes no arguments.
    static inline int perPage = 1;
    static inline std::shared_ptr<ItemList> items;
    Picker() : Abstract("testPicker", {{"title", "Pick"}}) {}
    int getItemCountPerPage() const override { return perPage; }
    game::view::component::pageview::PagedList::ItemViewClass getItemViewClass(const Item&) const override {
        return [](const Item&) {
            auto view = std::make_shared<ChoosableView>();
            // The rectangle gives the view a size; an empty group would have none.
            view->insert(std::make_shared<platform::Rect>(100, 100));
            return view;
        };
    }

protected:
    // Hands out the list itself and not a copy, so a card inserted by a test reaches the scene
    // that is being shown.
    std::shared_ptr<ItemList> getItemModelList() override { return items; }
};

class SceneBases : public gameviewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The view manager finds scenes by class name: "testEditor" leads to
        // game.view.scene.TestEditor. The factories therefore have to be registered before the
        // first redirect.
        auto& registry = core::ClassRegistry::instance();
        registry.registerFactory<core::application::view::Scene>(
            "game.view.scene.TestEditor", std::function<std::shared_ptr<core::application::view::Scene>()>(
                                              [] { return std::make_shared<Editor>(); }));
        registry.registerFactory<core::application::view::Scene>(
            "game.view.scene.TestTarget", std::function<std::shared_ptr<core::application::view::Scene>()>(
                                              [] { return std::make_shared<Target>(); }));
        registry.registerFactory<core::application::view::Scene>(
            "game.view.scene.TestPicker", std::function<std::shared_ptr<core::application::view::Scene>()>(
                                              [] { return std::make_shared<Picker>(); }));
        app = game::Application::create();
        // The scenes reach the application through this global, so it is set before any of them is
        // created.
        core::gameApplication() = app;
        // Static values outlive a test, so each one starts again from a clean editor that closes
        // to testTarget.
        Editor::dirty = false;
        Editor::options = {{"close", "testTarget"}};
    }
    void TearDown() override {
        // The scenes go first, while the application is still reachable for them. The global and
        // the pointer follow, and the base class finishes last, in the reverse order of the
        // set-up.
        app->view->removeAllScenes();
        core::gameApplication() = nullptr;
        app.reset();
        // The static list would otherwise keep its cards alive beyond the test.
        Picker::items.reset();
        for (const char* n : {"game.view.scene.TestEditor", "game.view.scene.TestTarget", "game.view.scene.TestPicker"})
            core::ClassRegistry::instance().unregister(n);
        ViewTest::TearDown();
    }
    void go(const std::string& scene, nlohmann::json params = nlohmann::json::object()) {
        core::application::view::RedirectOptions o;
        o.params = std::move(params);
        app->view->redirect(scene, o);
        // Waits until the scene change is over, so callers find the new scene loaded.
        advance(600);
    }
    // Looks the scene up on each call, because a new visit creates a new Editor. Gives null if the
    // scene is not there.
    std::shared_ptr<Editor> editor() { return std::dynamic_pointer_cast<Editor>(app->view->getScene("testEditor")); }
    std::string current() {
        const std::string full = app->view->getCurrentSceneName().value_or("");
        // Cuts the five characters of the "game." prefix, so "game.testTarget" becomes
        // "testTarget". A name without the prefix is returned as it is.
        return full.rfind("game.", 0) == 0 ? full.substr(5) : full;
    }
    std::shared_ptr<game::Application> app;
};

TEST_F(SceneBases, CloseButtonLeavesAtOnceUnlessThereIsSomethingToLose) {
    go("testEditor");
    ASSERT_TRUE(editor() && editor()->getCloseButton());
    editor()->getCloseButton()->triggerPressEvent();
    advance(600);
    EXPECT_EQ(current(), "testTarget");
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);

    // Set before the scene is opened, but it only matters when the close button is pressed.
    Editor::dirty = true;
    go("testEditor");
    editor()->getCloseButton()->triggerPressEvent();
    advance(600);
    EXPECT_EQ(current(), "testEditor");
    auto question = std::dynamic_pointer_cast<game::view::overlay::general::Question>(app->view->getCurrentOverlay());
    ASSERT_TRUE(question);
    // No only takes the question away: the editor stays, and its close button must be able to ask
    // again.
    std::dynamic_pointer_cast<core::widget::Button>(question->getNoButton())->triggerPressEvent();
    advance(600);
    EXPECT_EQ(current(), "testEditor");
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);

    advance(500);
    editor()->getCloseButton()->triggerPressEvent();
    advance(600);
    question = std::dynamic_pointer_cast<game::view::overlay::general::Question>(app->view->getCurrentOverlay());
    ASSERT_TRUE(question);
    // Yes leaves although the editor is still dirty, and goes where the close option points.
    std::dynamic_pointer_cast<core::widget::Button>(question->getYesButton())->triggerPressEvent();
    advance(1200);
    EXPECT_EQ(current(), "testTarget");
}

TEST_F(SceneBases, BackKeyPressesTheBackArrowElseTheCloseButtonOnlyWhileLoaded) {
    Editor::options = {{"close", "testTarget"}, {"back", "testPicker"}};
    // Redirects directly, as go would wait until the scene is loaded and the state in between
    // could not be seen.
    app->view->redirect("testEditor");
    advance(50);  // during the scene change
    ASSERT_TRUE(editor());
    EXPECT_FALSE(editor()->isLoaded);
    // The result tells whether a button was pressed. It is false during the change, even though
    // both buttons are configured.
    EXPECT_FALSE(editor()->pressBackKeyButton());
    advance(600);
    EXPECT_TRUE(editor()->isLoaded);
    // With both options set the back arrow wins over the close button, so the next press leads to
    // testPicker and not to testTarget.
    EXPECT_EQ(editor()->getBackKeyButton(), editor()->getBackButton());
    EXPECT_TRUE(editor()->pressBackKeyButton());
    advance(600);
    EXPECT_EQ(current(), "testPicker");

    Editor::options = {{"close", "testTarget"}};
    go("testEditor");
    EXPECT_EQ(editor()->getBackButton(), nullptr);
    EXPECT_TRUE(editor()->pressBackKeyButton());
    advance(600);
    EXPECT_EQ(current(), "testTarget");

    // With neither option there is no button to press, so the call reports false even though the
    // scene is loaded.
    Editor::options = nlohmann::json::object();
    go("testEditor");
    EXPECT_FALSE(editor()->pressBackKeyButton());
}

TEST_F(SceneBases, SelectionShowsArrowsAndDotsOnlyWithMoreThanOnePage) {
    auto inventory = std::make_shared<game::model::Inventory>();
    inventory->cards->init({{"cards", {{{"cardId", 1}}, {{"cardId", 2}}, {{"cardId", 3}}}}});
    Picker::items = std::make_shared<Picker::ItemList>();
    // The list counts from 1, so the loop runs from 1 to 3.
    for (int i = 1; i <= 3; ++i) Picker::items->insert(*inventory->cards->list.getByIndex(i));

    struct Case {
        int perPage;
        nlohmann::json params;
        double alpha;
    };
    // Three cards at one a page make three pages, and at five a page just one. In the last case
    // the filter takes out cards 1 and 2, so one card and one page are left although a page holds
    // a single item.
    for (const auto& c : {Case{1, nlohmann::json::object(), 1}, Case{5, nlohmann::json::object(), 0},
                          Case{1, {{"filter", {{"1", false}, {"2", false}}}}, 0}}) {
        Picker::perPage = c.perPage;
        go("testPicker", c.params);
        auto picker = std::dynamic_pointer_cast<Picker>(app->view->getScene("testPicker"));
        ASSERT_TRUE(picker);
        advance(20);
        EXPECT_EQ(picker->getPageButtonNext()->alpha, c.alpha) << c.perPage << " " << c.params.dump();
        EXPECT_EQ(picker->getPageButtonPrevious()->alpha, c.alpha);
        EXPECT_EQ(picker->getPageControl()->alpha, c.alpha);
        EXPECT_EQ(picker->getTitleText()->text, "Pick");
        // Leaves the picker so that the next round opens it anew, with its own parameters and page
        // size.
        go("testTarget");
    }
    // Items added while shown rebuild the pages; the arrows follow a notice later.
    Picker::perPage = 3;
    go("testPicker");
    auto picker = std::dynamic_pointer_cast<Picker>(app->view->getScene("testPicker"));
    EXPECT_EQ(picker->getPageButtonNext()->alpha, 0);
    // A fourth card at three a page makes a second page. The page count is right at once, while
    // the arrow needs the short wait below.
    Picker::items->insert(inventory->cards->addCard({{"cardId", 4}}));
    EXPECT_EQ(picker->getPagesModel()->getPageCount(), 2);
    advance(20);
    EXPECT_EQ(picker->getPageButtonNext()->alpha, 1);
}

TEST_F(SceneBases, SelectionChooseButtonsCallOnChooseFromTheParams) {
    auto inventory = std::make_shared<game::model::Inventory>();
    inventory->cards->init({{"cards", {{{"cardId", 7}}}}});
    Picker::items = std::make_shared<Picker::ItemList>();
    Picker::items->insert(*inventory->cards->list.getByIndex(1));
    Picker::perPage = 1;
    // Searches the current page again on each call, since every visit builds new views. The list
    // holds one card, so there is at most one match.
    auto firstView = [this] {
        auto picker = std::dynamic_pointer_cast<Picker>(app->view->getScene("testPicker"));
        std::shared_ptr<ChoosableView> found;
        for (const auto& child : picker->pagedList->currentPageItems->children())
            if (auto v = std::dynamic_pointer_cast<ChoosableView>(child)) found = v;
        return found;
    };

    std::vector<game::view::scene::selection::Abstract::Item> chosen;
    // The scene's parameters are JSON, so chooseParam wraps the callback in a form that can be
    // passed along with the text.
    go("testPicker", {{"chooseText", "Take"}, {"onChoose", Picker::chooseParam([&chosen](const auto& item) {
                           chosen.push_back(item);
                       })}});
    auto view = firstView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->press);
    EXPECT_EQ(view->caption, "Take");
    view->press();
    ASSERT_EQ(chosen.size(), 1u);
    // Compares the pointers: the callback has to receive the very card of the list, not an equal
    // one.
    EXPECT_EQ(chosen[0], *Picker::items->getByIndex(1));

    // One without the other puts no choose button on the items.
    for (const nlohmann::json& params : {nlohmann::json{{"chooseText", "Take"}},
                                         nlohmann::json{{"onChoose", Picker::chooseParam([](const auto&) {})}}}) {
        // A stop at another scene, so that the picker is built again with the new parameters.
        go("testTarget");
        go("testPicker", params);
        view = firstView();
        ASSERT_TRUE(view) << params.dump();
        EXPECT_FALSE(view->press) << params.dump();
    }
}

TEST_F(SceneBases, EmptyAndIntroAreGameScenesWithoutContent) {
    for (const char* name : {"intro", "empty"}) {
        SCOPED_TRACE(name);
        go(name);
        EXPECT_EQ(current(), name);
        auto scene = std::dynamic_pointer_cast<game::view::scene::Abstract>(app->view->getScene(name));
        ASSERT_TRUE(scene);
        EXPECT_TRUE(scene->isLoaded);
        EXPECT_FALSE(scene->getCloseButton());
        // The intro is a scene with bars, yet it has no button for the back key to press; neither
        // has the empty scene.
        EXPECT_FALSE(scene->getBackKeyButton());
        if (std::string(name) == "intro") {
            EXPECT_TRUE(std::dynamic_pointer_cast<AbstractWithBars>(scene));
        }
        go("testTarget");
    }
}

TEST_F(SceneBases, MainSceneShowsTheClientAndServerVersions) {
    GameConfig config;
    config.version = "2.1.0";
    config.buildnumber = "77";
    config.environment = "dev";
    // Installed before the scene is opened, since the client version is already on show once it
    // is.
    installGameconfig(config);
    go("main");
    auto main = std::dynamic_pointer_cast<game::view::scene::Main>(app->view->getScene("main"));
    ASSERT_TRUE(main && main->getClientVersion());
    EXPECT_EQ(main->getClientVersion()->text, "Client:  2.1.0-77 (dev)");

    main->showServerVersion();  // no configuration model in this application
    // Without a configuration the text is still written, with "unknown" and xx in place of the
    // missing values.
    EXPECT_EQ(main->getServerVersion()->text, "Server: unknown (xx_xx)");
    auto config2 = std::make_shared<game::model::Config>();
    config2->init({{"server", {{"version", "5.3"}, {"lang", "de"}}}});
    (*app->model)["config"] = config2;
    // Kept to show that a second call takes the old text off the stage instead of writing a new
    // one over it.
    auto first = main->getServerVersion();
    main->showServerVersion();
    // The configuration names a language but no country, so only the first half of xx_xx is
    // replaced.
    EXPECT_EQ(main->getServerVersion()->text, "Server: 5.3 (de_xx)");
    EXPECT_TRUE(first->isRemoved());
    // A smaller y is higher up, so the server's line stands above the client's.
    EXPECT_LT(main->getServerVersion()->y, main->getClientVersion()->y);

    main->updateLoadingProgress(2, 4);
    // Two of four steps fill half of the bar, which gives the 270.
    EXPECT_EQ(main->getLoadingBar()->getFill()->shownWidth(), 270);
}

TEST_F(SceneBases, NavigationKeepsItsButtonsForEqualParamsAndRebuildsOtherwise) {
    auto navi = game::view::component::city::MainNavi::create();
    const nlohmann::json library = {{"left", {"home", "pvp"}}, {"right", {"shop"}}};
    navi->init(library);
    ASSERT_EQ(navi->buttons.size(), 3u);
    auto home = navi->buttons["home"];
    // The same content with its keys in another order. JSON objects compare by key, so this counts
    // as equal, and init must leave the buttons alone.
    const nlohmann::json mine = nlohmann::json::parse(R"({"right": ["shop"], "left": ["home", "pvp"]})");
    EXPECT_TRUE(navi->isEqual(mine));
    navi->init(mine);
    // The same pointer, not just the same name: a rebuild would have put a new button under this
    // key.
    EXPECT_EQ(navi->buttons["home"], home);

    nlohmann::json overview = library;
    // The lists stay the same and only the parameters for pvp are new. That is enough for a
    // rebuild, and it also replaces home, which has no parameters of its own.
    overview["params"] = {{"pvp", {{"deck", 21}}}};
    EXPECT_FALSE(navi->isEqual(overview));
    navi->init(overview);
    EXPECT_NE(navi->buttons["home"], home);
    EXPECT_TRUE(home->isRemoved());
    navi->init(library);
    // The buttons of the earlier builds are gone from the table, so the count is three again and
    // has not added up.
    EXPECT_EQ(navi->buttons.size(), 3u);

    // Left group on the bottom left, right group 10 points from the right edge.
    const auto shop = navi->buttons["shop"]->contentBounds();
    // Bounds come out of floating-point transforms, so they are compared with a small tolerance.
    EXPECT_NEAR(shop.xMax, display().contentWidth() - 10, 1e-6);
    EXPECT_NEAR(shop.yMax, display().contentHeight(), 1e-6);
    EXPECT_NEAR(navi->buttons["home"]->contentBounds().xMin, 0, 1e-6);
    // A button name the navigation does not know is an error in the calling code, so it throws and
    // does not skip the entry.
    EXPECT_THROW(navi->init({{"left", {"nowhere"}}}), core::ProgrammingError);
}

}  // namespace
