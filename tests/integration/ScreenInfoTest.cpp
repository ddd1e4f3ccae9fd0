// The screen help overlays against the devserver: opened by the screens' own info buttons on the
// card upgrade list, the card upgrade overlay and the library; the helps of the other screens on a
// small fixture scene and overlay that publish the same tutorial names.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/widget/ScrollListVertical.h"
#include "game/Application.h"
#include "game/model/Inventory.h"
#include "game/view/component/screenInfo/ScreenInfoAbstract.h"
#include "game/view/element/button/EditMode.h"
#include "game/view/element/scrollListVertical/CardItem.h"
#include "game/view/element/screenInfo/InfoButton.h"
#include "game/view/element/screenInfo/InfoTextBox.h"
#include "game/view/overlay/Abstract.h"
#include "game/view/overlay/card/Upgrade.h"
#include "game/view/scene/Abstract.h"
#include "game/view/scene/Library.h"
#include "game/view/scene/scrollListVertical/card/Upgrade.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "support/ClientRoad.h"
#include "support/DevSceneShot.h"

namespace {

using nlohmann::json;
using game::view::component::screenInfo::ScreenInfoAbstract;
using Help = std::shared_ptr<ScreenInfoAbstract>;
using Objects = std::map<std::string, platform::DisplayObjectPtr>;

// What the fixture scene and overlay publish and show; set by each test before opening them.
Objects fixtureObjects;
// Class path of the help that the fixture scene's info button opens. It is read in the scene's
// constructor, as is fixtureObjects, so both must be set before the scene is built. The fixture
// overlay does not use it: there the test publishes an info button of its own.
std::string fixtureInfoClass;

// The getter keeps only the name and looks the object up at each call. After fixtureObjects has
// been cleared or refilled it therefore gives null or the new object, never one from an earlier
// test.
core::helper::tutorialHelper::MemberGetter fixtureMember(const std::string& name) {
    return [name]() -> core::helper::tutorialHelper::TutorialMember {
        auto it = fixtureObjects.find(name);
        return it == fixtureObjects.end() ? nullptr : it->second;
    };
}

// A scene with nothing but an info button and whatever the test published. The names are defined
// in the constructor, while the objects go into the view only in onCreate(). A new set of objects
// therefore needs a new scene, not just another visit.
class HelpFixture : public game::view::scene::Abstract {
public:
    HelpFixture() : Abstract("helpFixture") {
        // sceneInfoButton() finds the button again by this same class path in the foreground
        // layer.
        foregroundLayer.addViewElementFactoryData({"game.view.element.screenInfo.InfoButton", {{"overlayClass", fixtureInfoClass}}});
        for (const auto& [name, object] : fixtureObjects) defineTutorialMember(name, fixtureMember(name));
        for (const auto& [name, object] : fixtureObjects) extendTutorialData({name});
    }

protected:
    void onCreate(const platform::SceneEvent& event) override {
        Abstract::onCreate(event);
        // Only objects without a parent are inserted, so one that already sits in a group keeps
        // its place there. Null entries are skipped.
        for (const auto& [name, object] : fixtureObjects)
            if (object && !object->parent()) view()->insert(object);
    }
};
// The path carries the scene package and a capital letter; the tests open the scene as
// "helpFixture".
ORV_REGISTER_CLASS("game.view.scene.HelpFixture", core::application::view::Scene, [] { return std::make_shared<HelpFixture>(); });

// The battle selection of the mission overlay as the help sees it.
class BattleSelectionFixture : public platform::Group, public game::view::component::screenInfo::BattleSelectionAccess {
public:
    // Starts at 3 and not at 1, the battle of the first button, so that both the switch by the
    // help and the return to the earlier choice can be seen.
    int selected = 3;
    int getSelectedBattleId() const override { return selected; }
    void setSelectedBattle(int battleId) override { selected = battleId; }
    json getFirstBattleButtonOptions() const override { return {{"battleId", 1}}; }
};

// The counterpart of HelpFixture for helps that belong to an overlay. It adds no info button, so
// the test has to publish one under "infoButton".
class HelpOverlayFixture : public game::view::overlay::Abstract {
public:
    HelpOverlayFixture() {
        for (const auto& [name, object] : fixtureObjects) defineTutorialMember(name, fixtureMember(name));
        for (const auto& [name, object] : fixtureObjects) extendTutorialData({name});
    }
    // The base class runs first, and the loose objects are then inserted into the overlay's view
    // under the same rule as in the fixture scene.
    void create(const core::application::layer::OverlayEvent& event) override {
        Abstract::create(event);
        for (const auto& [name, object] : fixtureObjects)
            if (object && !object->parent()) getView()->insert(object);
    }
};
ORV_REGISTER_CLASS("game.view.overlay.HelpOverlayFixture", core::application::layer::Overlay,
                   [] { return std::make_shared<HelpOverlayFixture>(); });

// A group that publishes its children by name, as the screens' components do.
class Published : public platform::Group, public core::helper::tutorialHelper::TutorialPublisher {
public:
    // Objects must be made here and not on the stack, because add() calls shared_from_this(),
    // which needs an owning shared pointer.
    static std::shared_ptr<Published> create() { return platform::makeDisplayObject<Published>(); }
    // Makes the object a child and publishes it under the name in one step. It returns the group
    // itself, so that calls can be chained.
    std::shared_ptr<Published> add(const std::string& name, const platform::DisplayObjectPtr& object) {
        insert(object);
        defineTutorialMember(name, [object]() -> core::helper::tutorialHelper::TutorialMember { return object; });
        extendTutorialData({name});
        return std::static_pointer_cast<Published>(shared_from_this());
    }
};

// A plain rectangle in place of a real part of a screen; the helps under test need only its place,
// size and parent.
platform::DisplayObjectPtr box(double x, double y, double w = 60, double h = 40) {
    auto r = platform::Rect::create(w, h);
    r->x = x;
    r->y = y;
    return r;
}

// Appends the texts in child order, parents before children. Empty strings are kept, and hidden
// objects are not left out; the mission test relies on the empty ones.
void collectTexts(const platform::DisplayObjectPtr& object, std::vector<std::string>& out) {
    if (auto t = std::dynamic_pointer_cast<core::widget::Text>(object)) out.push_back(t->text);
    if (auto g = std::dynamic_pointer_cast<platform::Group>(object))
        for (const auto& child : g->children()) collectTexts(child, out);
}

// Base of all the help tests: it brings the client past its first screen, and each test then opens
// a screen, presses its info button and looks at the help on the stage. Drawing is off unless a
// derived class asks for it.
class ScreenInfo : public testsupport::ClientRoad {
protected:
    explicit ScreenInfo(bool graphics = false) : ClientRoad("screeninfo") { drawn = graphics; }
    void SetUp() override {
        ClientRoad::SetUp();
        // The fixture data is global and would otherwise carry over from one test to the next in
        // the same process.
        fixtureObjects.clear();
        writeIdentifier("device-s");
        startServer();
        server->lobby().addAccount("device-s", {{8, "Bea", "de", 696}});
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() != "game.main"; }, 8000, 10)) << scene();
    }
    void TearDown() override {
        // The map holds shared pointers to display objects; they are released before the base
        // class tears down its part.
        fixtureObjects.clear();
        ClientRoad::TearDown();
    }
    void advance(double ms) { engine->runtime().advance(ms); }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    // Switches without a transition and then lets 400 ms pass, so that the scene is built when the
    // caller looks for its parts.
    void show(const std::string& name) {
        game()->view->redirect(name, {.time = 0});
        advance(400);
    }
    // The help on the stage, if one is open.
    Help openHelp() const {
        // A help lies directly on the stage, so a look at the top-level children is enough.
        // isValid() leaves out one that is still a child but no longer in use.
        for (const auto& child : engine->display().stage()->children())
            if (auto help = std::dynamic_pointer_cast<ScreenInfoAbstract>(child); help && help->isValid()) return help;
        return nullptr;
    }
    // Returns null both when the button is missing and when no help came up, so callers assert on
    // the result. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    Help pressInfo(const platform::DisplayObjectPtr& infoButton) {
        auto info = std::dynamic_pointer_cast<game::view::element::screenInfo::InfoButton>(infoButton);
        EXPECT_TRUE(info && info->getButton());
        if (!info || !info->getButton()) return nullptr;
        info->getButton()->triggerPressEvent();
        advance(3000);  // the list scroll, if any
        return openHelp();
    }
    // Null when there is no current scene of this type or its foreground layer has no info button;
    // pressInfo() reports that as a failure.
    platform::DisplayObjectPtr sceneInfoButton() const {
        auto s = std::dynamic_pointer_cast<core::application::view::Scene>(game()->view->getCurrentScene());
        return s ? s->foregroundLayer.getViewElement("game.view.element.screenInfo.InfoButton") : nullptr;
    }
    // Takes a point on the screen, so whatever lies on top there gets the touch. This matters for
    // the close button, which covers the info button.
    void tap(double x, double y) {
        engine->display().input().injectTouch("began", x, y);
        engine->display().input().injectTouch("ended", x, y);
        advance(100);
    }
    // Reads only the help's own text boxes. Texts on lifted objects, such as a card's name, are
    // left out and cannot satisfy or break a check by chance.
    static std::vector<std::string> texts(const Help& help) {
        std::vector<std::string> out;
        for (const auto& child : help->children())
            if (std::dynamic_pointer_cast<game::view::element::screenInfo::InfoTextBox>(child)) collectTexts(child, out);
        return out;
    }
    // Every key shows its text, not the raw key.
    static void expectTranslated(const Help& help, std::size_t boxes) {
        // Counts the boxes apart from their texts, since one box can hold no text at all.
        std::size_t count = 0;
        for (const auto& child : help->children()) count += std::dynamic_pointer_cast<game::view::element::screenInfo::InfoTextBox>(child) != nullptr;
        EXPECT_EQ(count, boxes);
        // The empty check comes first because front() on an empty string is undefined.
        for (const auto& t : texts(help)) EXPECT_TRUE(t.empty() || t.front() != '*') << t;
    }
    // The whole text must match, not just a part of it.
    static bool shows(const Help& help, const std::string& text) {
        auto all = texts(help);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // The close button lies over the info button with 20 points more on every side; a second press
    // there closes the help and puts every lifted object back.
    void closeByInfoButton(const Help& help, const platform::DisplayObjectPtr& infoButton,
                           const std::vector<std::pair<platform::DisplayObjectPtr, platform::DisplayObjectPtr>>& placesBefore) {
        ASSERT_TRUE(help->getCloseButton());
        // The cast result is used unchecked: the help was opened by pressInfo(), which has already
        // verified this button.
        auto icon = std::dynamic_pointer_cast<game::view::element::screenInfo::InfoButton>(infoButton)->getButton();
        // Both bounds are taken while the help is open. An info button from x = 1100 to 1160 needs
        // a close button from 1080 to 1180.
        const auto b = icon->contentBounds();
        const auto c = help->getCloseButton()->contentBounds();
        EXPECT_NEAR(c.xMin, b.xMin - 20, 0.5);
        EXPECT_NEAR(c.yMin, b.yMin - 20, 0.5);
        EXPECT_NEAR(c.xMax, b.xMax + 20, 0.5);
        EXPECT_NEAR(c.yMax, b.yMax + 20, 0.5);
        // Taps elsewhere do nothing.
        tap(5, platform::Display::current().contentHeight() - 5);
        // The tap went to the lower left corner, 5 points from each edge, where neither button is
        // expected.
        EXPECT_TRUE(help->isOpen());
        // 15 points left of and above the info button: still on the widened close button.
        tap(b.xMin - 15, b.yMin - 15);
        EXPECT_FALSE(help->isOpen());
        EXPECT_FALSE(openHelp());
        // The caller must have noted the parents before the help opened, because lifting an object
        // changes its parent.
        for (const auto& [object, parent] : placesBefore) EXPECT_EQ(object->parent(), parent) << object->typeName();
    }
};

TEST_F(ScreenInfo, TheCardUpgradeListLiftsItsPartsAndTheFirstCardAndRestoresTheBlackout) {
    using List = game::view::scene::scrollListVertical::card::Upgrade;
    show(List::SCENE_NAME);
    auto list = std::dynamic_pointer_cast<List>(game()->view->getScene(List::SCENE_NAME));
    ASSERT_TRUE(list);
    auto scroll = std::dynamic_pointer_cast<core::widget::ScrollListVertical>(list->getTutorialObject("scrollListVertical").object);
    ASSERT_TRUE(scroll && !scroll->getVisibleRows().empty());
    // Between two rows: the help scrolls a whole row to the top first.
    scroll->scrollToIndex(5, 0);
    // Lets the jump to the sixth row take effect before the visible rows are read.
    advance(50);
    auto first = std::dynamic_pointer_cast<game::view::element::scrollListVertical::CardItem>(scroll->getVisibleRows().front()->getItems().front());
    ASSERT_TRUE(first);
    // The blackout is switched on before the help opens, so that the test can see it hidden while
    // the card is lifted and shown again afterwards.
    first->showBlackout(true);
    auto filter = list->getTutorialObject("filterView").object;
    auto info = list->getInfoButton();
    auto bar = list->getResourceBar();
    std::vector<std::pair<platform::DisplayObjectPtr, platform::DisplayObjectPtr>> before;
    // Noted before the button is pressed; afterwards these objects have the help's parent and the
    // old place would be lost.
    for (const auto& o : {filter, info, bar}) before.emplace_back(o, o->parent());

    auto help = pressInfo(info);
    ASSERT_TRUE(help);
    // The rows are read again because the help may have scrolled, so the top row need not be the
    // one seen before.
    const auto rows = scroll->getVisibleRows();
    ASSERT_FALSE(rows.empty());
    auto lifted = rows.front()->getItems().front();
    // The card is already lifted at this point, so its parent() is no longer the row. The row is
    // named here directly as the place it must return to.
    before.emplace_back(lifted, rows.front());
    for (const auto& o : {filter, info, bar, lifted}) EXPECT_TRUE(help->isLifted(o.get())) << o->typeName();
    // Exactly the filter, the info button, the resource bar and one card: a further lifted object
    // would fail here.
    EXPECT_EQ(help->liftedCount(), 4u);
    // After scrolling the top card can be another one, and the blackout was put only on the first.
    // The check applies only when they are the same card.
    if (lifted == first) {
        EXPECT_FALSE(first->blackOut->isVisible);
    }
    expectTranslated(help, 5);
    EXPECT_TRUE(shows(help, "Tap a card to upgrade it."));
    auto liftedItem = std::dynamic_pointer_cast<game::view::element::scrollListVertical::CardItem>(lifted);
    // Worked out before closing, while it is still known which card was lifted.
    const bool hadBlackout = liftedItem && liftedItem == first;
    closeByInfoButton(help, info, before);
    if (hadBlackout) {
        EXPECT_TRUE(first->blackOut->isVisible);
    }
}

TEST_F(ScreenInfo, TheCardUpgradeOverlayLiftsItsGroupsAndClosesOverItsInfoButton) {
    using List = game::view::scene::scrollListVertical::card::Upgrade;
    show(List::SCENE_NAME);
    auto list = std::dynamic_pointer_cast<List>(game()->view->getScene(List::SCENE_NAME));
    ASSERT_TRUE(list);
    // Opens the overlay through the list's own tap handler, with the card taken from the
    // inventory, so no position on the screen is needed.
    list->onTap(game()->getModel<game::model::Inventory>("inventory")->cards->getCardById(2));
    advance(400);
    auto overlay = std::dynamic_pointer_cast<game::view::overlay::card::Upgrade>(game()->view->getCurrentOverlay());
    ASSERT_TRUE(overlay && overlay->infoButton);
    std::vector<std::pair<platform::DisplayObjectPtr, platform::DisplayObjectPtr>> before;
    // The names are the ones the overlay publishes. Their parents are noted before the help lifts
    // them.
    for (const char* name : {"upgradeButtonGroup", "cardDetail", "infoButton"}) {
        auto o = overlay->getTutorialObject(name).object;
        ASSERT_TRUE(o) << name;
        before.emplace_back(o, o->parent());
    }
    auto help = pressInfo(overlay->infoButton);
    ASSERT_TRUE(help);
    for (const auto& [o, parent] : before) EXPECT_TRUE(help->isLifted(o.get()));
    expectTranslated(help, 4);
    EXPECT_TRUE(shows(help, "The card after the upgrade."));
    closeByInfoButton(help, overlay->infoButton, before);
    // Both taps of the closing step were meant for the help; if one had gone through to the
    // overlay, that could have closed it.
    EXPECT_EQ(game()->view->getCurrentOverlay(), overlay) << "the overlay stays open";
}

TEST_F(ScreenInfo, TheLibraryHelpUsesTheLobbyTextsAndAHidingSceneClosesIt) {
    show("library");
    auto library = std::dynamic_pointer_cast<game::view::scene::Library>(game()->view->getScene("library"));
    ASSERT_TRUE(library);
    auto orbBar = library->getOrbBar();
    auto info = library->getInfoButton();
    ASSERT_TRUE(orbBar && info);
    auto help = pressInfo(info);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isLifted(orbBar.get()));
    EXPECT_TRUE(help->isLifted(info.get()));
    // The path names an object inside the published "items" and not the whole group, so only one
    // legend is lifted.
    EXPECT_TRUE(help->isLifted(library->getTutorialObject("items.1").object.get()));
    expectTranslated(help, 4);
    EXPECT_TRUE(shows(help, "Tap a legend to see its details."));
    // A scene change from outside closes the help.
    game()->view->redirect("city", {.time = 0});
    // No tap closes the help in this test; leaving the scene has to do it.
    advance(400);
    EXPECT_FALSE(help->isOpen());
    EXPECT_FALSE(openHelp());
    // The shared pointer keeps the closed help alive, so it can still be asked what it holds.
    // Nothing may stay lifted when its scene is gone.
    EXPECT_EQ(help->liftedCount(), 0u);
    EXPECT_NE(orbBar->parent(), help->getBackgroundLayer());
}

TEST_F(ScreenInfo, AnEmptyListGetsTheFirstOwnedCardAsItsStandInButTheLibraryShowsNone) {
    struct Case {
        const char* helpClass;
        std::size_t lifted;  // info button, the empty list's stand-in item when there is one
        bool standIn;
    };
    for (const auto& c : {Case{"CardUpgradeInfo", 2, true}, Case{"DeckBuildingInfo", 2, true}, Case{"LibraryInfo", 1, false}}) {
        SCOPED_TRACE(c.helpClass);
        // A new list without rows for each pass, so that no help finds an item to lift.
        fixtureObjects = {{"scrollListVertical", core::widget::ScrollListVertical::create(600, 400)}};
        fixtureInfoClass = std::string("game.view.component.screenInfo.") + c.helpClass;
        show("city");
        // The fixture scene reads the globals in its constructor, so the old one is removed to
        // force a new one. The city is shown first, so that the scene being removed is not the
        // current one.
        game()->view->removeScene("helpFixture");
        show("helpFixture");
        auto help = pressInfo(sceneInfoButton());
        ASSERT_TRUE(help);
        EXPECT_EQ(help->liftedCount(), c.lifted);
        std::shared_ptr<game::view::element::scrollListVertical::CardItem> standIn;
        for (const auto& child : help->getBackgroundLayer()->children())
            if (auto item = std::dynamic_pointer_cast<game::view::element::scrollListVertical::CardItem>(child)) standIn = item;
        EXPECT_EQ(standIn != nullptr, c.standIn);
        if (standIn) {
            EXPECT_EQ(standIn->card(), game()->getModel<game::model::Inventory>("inventory")->cards->getDefaultInfoCard());
        }
        EXPECT_TRUE(help->getCloseButton()) << "with a stand-in the close button comes at once";
        game()->view->redirect("city", {.time = 0});
        advance(400);
        EXPECT_FALSE(openHelp());
    }
}

// The objects of the screens being lifted, found by their tutorial paths.
TEST_F(ScreenInfo, TheHelpsOfTheOtherScreensLiftWhatTheirScreensPublish) {
    // The boxes lie apart from one another, so that each has bounds of its own.
    auto avatar = box(600, 60), spellbar = box(700, 60), ownSide = box(100, 500, 300, 200), endTurn = box(1100, 330);
    // The opponent publishes its parts, while the player's side is a plain box. The combat help
    // must therefore lift two parts of the one and the whole of the other.
    auto opponent = Published::create()->add("avatar", avatar)->add("spellbar", spellbar);
    auto sides = platform::Group::create();
    sides->insert(ownSide);
    sides->insert(opponent);
    auto spell = box(100, 690);
    auto spells = platform::Group::create();
    spells->insert(spell);
    // The spell sits one level deeper, in a group that the hero publishes. The help has to lift
    // the spell itself and leave the group where it is.
    auto hero = Published::create()->add("spells", spells);
    auto actionPoints = box(80, 100), filter = box(200, 450), bar = box(600, 20);
    // What is published and what must be lifted are listed apart, because a published group can
    // stand for several lifted parts. The info button is in neither list and is checked
    // separately.
    struct Case {
        const char* helpClass;
        Objects published;
        std::vector<platform::DisplayObjectPtr> lifted;
        std::size_t boxes;
        const char* someText;
    };
    const std::vector<Case> cases = {
        {"CombatInfo", {{"endTurnButton", endTurn}, {"character", sides}}, {endTurn, ownSide, avatar, spellbar}, 8, "Your hand."},
        {"MineInfo", {{"actionPoints", actionPoints}, {"resourceBar", bar}}, {actionPoints, bar}, 6, "A field with gems."},
        {"DeckBuildingInfo", {{"filterView", filter}, {"hero", hero}}, {filter, spell}, 7, "Your legend's spell."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.helpClass);
        // Replaces the whole map, so nothing published for the case before stays visible to this
        // help.
        fixtureObjects = c.published;
        fixtureInfoClass = std::string("game.view.component.screenInfo.") + c.helpClass;
        show("city");
        game()->view->removeScene("helpFixture");
        show("helpFixture");
        auto info = sceneInfoButton();
        std::vector<std::pair<platform::DisplayObjectPtr, platform::DisplayObjectPtr>> before;
        // Taken after show(), since the fixture gives the loose objects their parent only when it
        // is created.
        for (const auto& o : c.lifted) before.emplace_back(o, o->parent());
        // Measured before the help opens. In the combat case the avatar moves to another parent,
        // and its coordinates must be converted so that it does not jump on the screen.
        const auto where = avatar->contentBounds();
        auto help = pressInfo(info);
        ASSERT_TRUE(help);
        for (const auto& o : c.lifted) EXPECT_TRUE(help->isLifted(o.get())) << o->typeName();
        EXPECT_TRUE(help->isLifted(info.get()));
        EXPECT_NEAR(avatar->contentBounds().xMin, where.xMin, 0.5) << "a lifted object keeps its place on screen";
        expectTranslated(help, c.boxes);
        EXPECT_TRUE(shows(help, c.someText));
        closeByInfoButton(help, info, before);
    }
}

TEST_F(ScreenInfo, TheDeckEditHelpExplainsTheTileButtonsInEditModeOnly) {
    // Both modes use the same help class, so the difference has to come from the state of the
    // button and from what the tile publishes.
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        auto edit = game::view::element::button::EditMode::create();
        edit->x = 100;
        edit->y = 600;
        // The press switches the new button into edit mode; the next line makes sure of it, as the
        // numbers below depend on it.
        if (editing) edit->triggerPressEvent();
        ASSERT_EQ(edit->getEditMode(), editing);
        auto tile = Published::create();
        // The two tile buttons exist only in edit mode. Otherwise the tile is an empty group, and
        // the help has to manage without them.
        if (editing) tile->add("nameEditButton", box(300, 200))->add("deleteButton", box(400, 200));
        auto items = platform::Group::create();
        items->insert(tile);
        fixtureObjects = {{"editButton", edit}, {"items", items}};
        fixtureInfoClass = "game.view.component.screenInfo.DeckEditInfo";
        show("city");
        game()->view->removeScene("helpFixture");
        show("helpFixture");
        auto info = sceneInfoButton();
        // The button was created without a parent and got one when the scene was shown, so this
        // can only be read here.
        auto editParent = edit->parent();
        auto help = pressInfo(info);
        ASSERT_TRUE(help);
        EXPECT_TRUE(help->isLifted(edit.get()));
        // Outside edit mode these are the edit button and the info button; in edit mode the name
        // and delete buttons of the tile come on top.
        EXPECT_EQ(help->liftedCount(), editing ? 4u : 2u);
        expectTranslated(help, editing ? 4 : 2);
        // The edit button's text changes with the mode: the invitation to edit must not be shown
        // while editing, and the one to finish only then.
        EXPECT_EQ(shows(help, "Tap to rename or delete decks."), !editing);
        EXPECT_EQ(shows(help, "Tap when you are done."), editing);
        EXPECT_EQ(shows(help, "Give the deck a new name."), editing);
        EXPECT_EQ(shows(help, "Delete the deck."), editing);
        closeByInfoButton(help, info, {{edit, editParent}});
    }
}

TEST_F(ScreenInfo, TheMissionHelpShowsBattleOneWhileOpenAndTheEarlierBattleAfterwards) {
    // The deck button is optional: without it the help must drop its box and its text, giving 6
    // boxes in place of 7.
    for (const bool withDeckEdit : {true, false}) {
        SCOPED_TRACE(withDeckEdit);
        auto selection = platform::makeDisplayObject<BattleSelectionFixture>();
        auto gold = box(610, 320), xp = box(700, 320), attack = box(600, 450);
        auto reward = Published::create()->add("gold", gold)->add("xp", xp);
        // The overlay fixture has no factory data for an info button, so one is built by hand and
        // told which help to open.
        auto infoButton = game::view::element::screenInfo::InfoButton::create();
        infoButton->init({{"overlayClass", "game.view.component.screenInfo.MissionPopupInfo"}});
        fixtureObjects = {{"battleSelection", selection}, {"reward", reward}, {"attackButton", attack}, {"infoButton", infoButton}};
        if (withDeckEdit) fixtureObjects["deckEditButton"] = box(200, 420);
        game()->view->showOverlay("HelpOverlayFixture", {.time = 0});
        advance(400);
        ASSERT_TRUE(game()->view->getCurrentOverlay());
        auto help = pressInfo(infoButton);
        ASSERT_TRUE(help);
        // The choice was 3 before the press; the help switches to the battle of the first button
        // while it is open.
        EXPECT_EQ(selection->selected, 1);
        for (const auto& o : {gold, xp, attack}) EXPECT_TRUE(help->isLifted(o.get()));
        expectTranslated(help, withDeckEdit ? 7 : 6);
        EXPECT_EQ(shows(help, "Choose the deck you fight with."), withDeckEdit);
        // The empty box lies under the rewards box; each points at its own reward.
        std::vector<std::shared_ptr<game::view::element::screenInfo::InfoTextBox>> rewardBoxes;
        for (const auto& child : help->children())
            if (auto b = std::dynamic_pointer_cast<game::view::element::screenInfo::InfoTextBox>(child)) {
                std::vector<std::string> t;
                collectTexts(b, t);
                // Picks out the box whose first text is empty and the one with the rewards text.
                // Boxes without any text element are passed over before front() is called.
                if (!t.empty() && (t.front().empty() || t.front() == "What a win brings.")) rewardBoxes.push_back(b);
            }
        ASSERT_EQ(rewardBoxes.size(), 2u);
        ASSERT_TRUE(rewardBoxes[0]->getArrow() && rewardBoxes[1]->getArrow());
        // The boxes are in the help's child order. The first one's arrow must point at xp, which
        // starts at x = 700, and the second one's at gold, at 610.
        EXPECT_GT(rewardBoxes[0]->getArrow()->contentBounds().xMin, rewardBoxes[1]->getArrow()->contentBounds().xMin) << "xp lies right of gold";
        // Gold and xp must return to the reward group and not to the overlay's view, which is only
        // the group's parent.
        closeByInfoButton(help, infoButton, {{gold, reward}, {xp, reward}});
        // Closing the help has to give back the earlier choice, or the player would find another
        // battle selected.
        EXPECT_EQ(selection->selected, 3);
        // Closes the overlay, so that the next pass opens one with its own set of objects.
        game()->view->hideOverlay({.time = 0});
        advance(400);
    }
}

}  // namespace

namespace {

// The same help as in the fixture case, but over the real mine scene, so it also checks that the
// mine publishes what the help looks for.
TEST_F(ScreenInfo, TheMineHelpLiftsTheActionPointsAndTheResourceBarOfTheMine) {
    show("mine");
    auto mine = std::dynamic_pointer_cast<game::view::scene::Abstract>(game()->view->getCurrentScene());
    // The name is checked because the cast alone would accept any scene of the game, including the
    // one shown before.
    ASSERT_TRUE(mine && mine->getSceneName() == "mine");
    auto actionPoints = mine->getTutorialObject("actionPoints").object;
    // The bar is taken from the foreground layer by its class path, while the action points are
    // looked up by their tutorial name.
    auto bar = mine->foregroundLayer.getViewElement("game.view.element.ResourceBar");
    auto info = sceneInfoButton();
    ASSERT_TRUE(actionPoints && bar && info);
    std::vector<std::pair<platform::DisplayObjectPtr, platform::DisplayObjectPtr>> before;
    // The info button is in this list too, so its return to its old parent is checked along with
    // the others.
    for (const auto& o : {actionPoints, bar, info}) before.emplace_back(o, o->parent());
    auto help = pressInfo(info);
    ASSERT_TRUE(help);
    for (const auto& o : {actionPoints, bar, info}) EXPECT_TRUE(help->isLifted(o.get())) << o->typeName();
    // Just the three objects above: the fields of the mine are explained but not lifted.
    EXPECT_EQ(help->liftedCount(), 3u);
    expectTranslated(help, 6);
    EXPECT_TRUE(shows(help, "Each field costs one pickaxe."));
    closeByInfoButton(help, info, before);
}

}  // namespace

namespace {

// Rendered headless to build/screen-info/<screen>.png for a look.
class ScreenInfoDrawn : public ScreenInfo {
protected:
    // Drawing has to be chosen in the constructor, before SetUp() starts the client.
    ScreenInfoDrawn() : ScreenInfo(true) {}
};

TEST_F(ScreenInfoDrawn, TheHelpsOfTheBuiltScreensRenderOverTheirScreens) {
    const std::string dir = std::string(ORV_BINARY_DIR) + "/screen-info/";
    std::filesystem::create_directories(dir);
    // These screens bring an info button of their own, so no fixture scene is needed.
    for (const char* screen : {"scrollListVertical.card.upgrade", "library", "mine"}) {
        SCOPED_TRACE(screen);
        show(screen);
        auto help = pressInfo(sceneInfoButton());
        ASSERT_TRUE(help);
        advance(500);
        std::string error;
        const std::string png = dir + screen + ".png";
        ASSERT_TRUE(engine->saveScreenshot(png, &error)) << error;
        testsupport::SurfacePtr surface(IMG_Load(png.c_str()), SDL_FreeSurface);
        ASSERT_TRUE(surface);
        // Not blank: the dimmed screen, its lifted parts and the light text boxes differ.
        std::set<int> shades;
        // Every 16th pixel is sampled and each channel cut to 8 levels, which allows 512 different
        // values. A single flat colour would give just one.
        for (int y = 0; y < surface->h; y += 16)
            for (int x = 0; x < surface->w; x += 16) {
                const auto p = testsupport::pixelAt(surface.get(), x, y);
                shades.insert((p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32);
            }
        EXPECT_GT(shades.size(), 8u);
        // Leaving the screen closes its help, so the next pass starts with none on the stage and
        // cannot mistake an old one for its own.
        show("city");
        EXPECT_FALSE(openHelp());
    }
}

}  // namespace
