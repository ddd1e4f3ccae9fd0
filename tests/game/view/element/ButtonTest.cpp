// Sprite-sheet buttons: the frame drawn per kind and state, labels, borders, and the navigation
// bar and buttons redirecting the game's view manager.
#include <gtest/gtest.h>

#include "support/BareApplication.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/Controller.h"
#include "core/application/view/Manager.h"
#include "game/model/Deck.h"
#include "core/application/view/Scene.h"
#include "core/widget/WidgetFixture.h"
#include "game/assets/SheetInfo.h"
#include "game/view/element/button/Arrow.h"
#include "game/view/element/button/DeckRename.h"
#include "game/view/element/button/DropDown.h"
#include "game/view/element/button/EditMode.h"
#include "game/view/element/button/Icon.h"
#include "game/view/element/button/IconText.h"
#include "game/view/element/button/Invisible.h"
#include "game/view/element/button/Main.h"
#include "game/view/element/button/NavigationBar.h"
#include "game/view/element/button/Resource.h"
#include "game/view/element/button/Round.h"
#include "game/view/element/button/Switch.h"
#include "game/view/element/button/Text.h"
#include "game/view/element/button/navigation/Home.h"
#include "core/helper/colorHelper.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

using namespace game::view::element;

namespace {

// Creates buttons of many kinds, drives them through states, touches and direct presses, and
// checks which sheet frame, label position and alpha result. Frames are checked by name, both as
// the button reports them and as its sprite shows them. The navigation tests build on the same
// class and add a game application plus placeholder scenes, so that a press can run through the
// view manager and be read back as the current scene. Time is advanced by hand, so a redirect is
// read only after the clock has moved on.
class SpriteButtonTest : public widgettest::EngineTest {
protected:
    // The sheet frame the button's image shows, by name.
    static std::string shownFrame(const button::Abstract& b) {
        // The two marker texts keep an image that is no sprite apart from a sprite whose frame is
        // not found, and either one appears in the failure message.
        auto sprite = std::dynamic_pointer_cast<platform::Sprite>(b.image);
        if (!sprite) return "<no sprite>";
        const auto* f = sprite->sheet()->frame(sprite->sheetFrame());
        return f ? f->name : "<none>";
    }
};

TEST_F(SpriteButtonTest, FrameNamesPerKindAndState) {
    struct Case {
        const char* label;
        std::shared_ptr<button::Abstract> button;
        // A list of pairs and not a map, because order matters: the first entry is also the frame
        // expected right after construction.
        std::vector<std::pair<std::string, std::string>> stateToFrame;
    };
    std::vector<Case> cases;
    // For a text button the state "inactive" selects the frame called "off", so state and frame
    // names are not interchangeable.
    cases.push_back({"text middle green", button::Text::create(),
                     {{"active", "middle/green/active"}, {"pressed", "middle/green/pressed"}, {"inactive", "middle/green/off"},
                      {"on", "middle/green/on"}}});
    cases.push_back({"text small grey", button::Text::create({.size = "small", .color = "grey"}),
                     {{"active", "small/grey/active"}, {"inactive", "small/grey/off"}}});
    // The inner braces hold the text button options and the second value the resource. The
    // resource does not appear in the frame name.
    cases.push_back({"resource", button::Resource::create({{.color = "gold"}, "water"}),
                     {{"active", "middle/gold/active"}, {"pressed", "middle/gold/pressed"}}});
    // An arrow's inactive frame carries no colour, unlike its active and pressed ones.
    cases.push_back({"arrow", button::Arrow::create({.color = "red", .direction = "right"}),
                     {{"active", "right/red/active"}, {"pressed", "right/red/pressed"}, {"inactive", "right/inactive"}}});
    cases.push_back({"icon", button::Icon::create(), {{"active", "close/active"}, {"pressed", "close/pressed"}}});
    cases.push_back({"dropdown", button::DropDown::create(), {{"active", "dropdown/active"}}});
    // A main button uses one frame for two states: both "pressed" and "on" show home/on.
    cases.push_back({"main", button::Main::create({.type = "home"}),
                     {{"active", "home/active"}, {"pressed", "home/on"}, {"on", "home/on"}}});
    cases.push_back({"navigation", button::Navigation::create({.type = "decks"}),
                     {{"active", "decks/active"}, {"off", "decks/off"}, {"on", "decks/on"}, {"pressed", "decks/pressed"}}});
    cases.push_back({"round", button::Round::create({.type = "mana_on"}), {{"active", "mana_on/active"}, {"pressed", "mana_on/pressed"}}});
    // The "off" here is the switch's own setting and part of the frame path; the button state
    // comes after it, as in filter/water/off/pressed.
    cases.push_back({"switch", button::Switch::create({.subtype = "water", .state = "off"}),
                     {{"active", "filter/water/off/active"}, {"pressed", "filter/water/off/pressed"}}});
    cases.push_back({"iconText", button::IconText::create("settings", {}, "png", {.icon = "sound"}),
                     {{"active", "active"}, {"pressed", "pressed"}, {"off", "off"}}});
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Has to run before the first setState, otherwise it would no longer show what the
        // constructor drew.
        EXPECT_EQ(c.button->getImageFrameName(), c.stateToFrame.front().second) << "drawn at construction";
        for (const auto& [state, frame] : c.stateToFrame) {
            c.button->setState(state);
            EXPECT_EQ(c.button->getImageFrameName(), frame) << state;
            // The line above checks the name the button reports, this one the frame its sprite
            // really shows; they could drift apart if the name changed without a redraw.
            EXPECT_EQ(shownFrame(*c.button), frame) << state;
        }
    }
}

// Sizes belong to the single frame and not to the kind of button: the left arrow is 84 high, the
// right one 80.
TEST_F(SpriteButtonTest, FramesHaveTheSizesOfTheirSheets) {
    struct Case {
        std::shared_ptr<button::Abstract> button;
        double w, h;
    } cases[] = {
        {button::Text::create(), 258, 76},
        {button::Text::create({.size = "small", .color = "grey"}), 100, 52},
        {button::Arrow::create({.direction = "left"}), 86, 84},
        {button::Arrow::create({.direction = "right"}), 86, 80},
        {button::Icon::create({.icon = "close_overlay"}), 76, 78},
        {button::Main::create({.type = "campaign"}), 140, 140},
        {button::Main::create({.type = "mine"}), 98, 98},
        {button::Round::create({.type = "add"}), 80, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->getImageFrameName());
        EXPECT_EQ(c.button->image->width(), c.w);
        EXPECT_EQ(c.button->image->height(), c.h);
    }
}

TEST_F(SpriteButtonTest, JpgFramesCarryTheirShareOfTheSheetMask) {
    auto b = button::Text::create({.color = "red"});
    auto info = game::assets::SheetInfo::load("game.assets.img.ui.buttons.text");
    const auto* f = info->frame(*info->getFrameIndex("middle/red/active"));
    ASSERT_TRUE(b->image->hasMask());
    // The mask covers the whole sheet, so it is shifted by the distance from the frame's centre to
    // the sheet's centre. With a sheet 1000 wide and a frame 200 wide at x 0, that is 500 - 100 -
    // 0 = 400.
    EXPECT_DOUBLE_EQ(b->image->maskX, info->sheetContentWidth() / 2 - f->width / 2 - f->x);
    EXPECT_DOUBLE_EQ(b->image->maskY, info->sheetContentHeight() / 2 - f->height / 2 - f->y);
    EXPECT_FALSE(button::Main::create({.type = "home"})->image->hasMask()) << "png sheets have no mask";
}

// Deactivating must stop both ways to press: a touch through the input and a direct
// triggerPressEvent.
TEST_F(SpriteButtonTest, DeactivatedTextButtonShowsOffAndIgnoresPresses) {
    int presses = 0;
    auto b = button::Text::create({.text = "Go", .onPress = [&] { ++presses; }});
    stage()->insert(b);
    advance(1000);
    b->deactivate();
    EXPECT_EQ(b->getImageFrameName(), "middle/green/off");
    EXPECT_DOUBLE_EQ(b->alpha, 0.7);
    // The button sits at the origin and its frame is 258 x 76, so this point is inside it; the
    // missing press is due to the deactivation and not to a miss.
    tap(100, 30);
    b->triggerPressEvent();
    EXPECT_EQ(presses, 0);
    b->activate();
    EXPECT_EQ(b->getImageFrameName(), "middle/green/active");
    EXPECT_DOUBLE_EQ(b->alpha, 1);
    tap(100, 30);
    // Exactly one also shows that the two presses made while inactive were dropped and not saved
    // up.
    EXPECT_EQ(presses, 1);

    // Other kinds keep their active frame and only fade.
    auto icon = button::Icon::create();
    icon->deactivate();
    EXPECT_EQ(icon->getImageFrameName(), "close/active");
    EXPECT_DOUBLE_EQ(icon->alpha, 0.7);
}

// The label starts at a position that depends on kind and size, and the pressed state adds one
// point to x and y. Going back to active must restore the start value, so 18 becomes 19 and then
// 18 again, without adding up over several presses.
TEST_F(SpriteButtonTest, LabelsMoveOnePointWhilePressed) {
    auto text = button::Text::create({.text = "Label"});
    auto resource = button::Resource::create({{.size = "small", .color = "grey", .text = "1500"}, "gold"});
    struct Case {
        // A resource button is held here as a text button, so both run through the same checks.
        std::shared_ptr<button::Text> button;
        double x, y;
    } cases[] = {{text, 18, 14}, {resource, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->getImageFrameName());
        const auto& label = c.button->getLabel();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->x, c.x);
        EXPECT_EQ(label->y, c.y);
        c.button->setState("pressed");
        EXPECT_EQ(label->x, c.x + 1);
        EXPECT_EQ(label->y, c.y + 1);
        EXPECT_EQ(c.button->children().back(), label) << "the label stays in front of the new frame";
        c.button->setState("active");
        EXPECT_EQ(label->x, c.x);
    }
    auto round = button::Round::create({.text = "4"});
    round->setState("pressed");
    EXPECT_EQ(round->getLabel()->x, 1);
    EXPECT_EQ(round->getLabel()->y, 1);
    round->setState("active");
    EXPECT_EQ(round->getLabel()->x, 0);
    // An empty text still creates a label, while leaving the text out creates none. Callers of
    // getLabel have to expect null in the second case.
    EXPECT_EQ(button::Round::create({.text = ""})->getLabel()->get(), "");
    EXPECT_EQ(button::Round::create()->getLabel(), nullptr);
}

// The label gets the button's inner box, 230 x 50 for the middle size, and is centred in it by its
// alignment options.
TEST_F(SpriteButtonTest, TextLabelIsTheInnerBoxAndFollowsSetters) {
    auto b = button::Text::create({.text = "First", .fontColor = "white"});
    auto label = std::dynamic_pointer_cast<core::widget::Text>(b->getLabel());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->options.width, 230);
    EXPECT_EQ(label->options.height, 50);
    EXPECT_EQ(label->options.horizontalAlign, "center");
    EXPECT_EQ(label->options.verticalAlign, "center");
    b->setText("Second");
    // The label is fetched again after a setter instead of reusing the earlier pointer, so the
    // check holds even if the setter replaces the object.
    EXPECT_EQ(std::dynamic_pointer_cast<core::widget::Text>(b->getLabel())->get(), "Second");
    EXPECT_EQ(b->options.text, "First");
    b->setFontColor("red");
    auto recoloured = std::dynamic_pointer_cast<core::widget::Text>(b->getLabel());
    // Changing the colour works from the options, whose text is still "First", so the text given
    // to setText is gone afterwards.
    EXPECT_EQ(recoloured->get(), "First");
    // The label's options hold the converted colour and not the name that was passed in.
    EXPECT_EQ(recoloured->options.fontColor, core::helper::colorHelper::getColor("red"));
}

// Digits are grouped in threes with dots, so 1234567 reads 1.234.567. The label of a resource
// button is a group, with the icon first and the amount after it.
TEST_F(SpriteButtonTest, ResourceAmountHasThousandSeparators) {
    auto b = button::Resource::create({{.text = "1234567"}, "gold"});
    auto group = std::dynamic_pointer_cast<platform::Group>(b->getLabel());
    ASSERT_TRUE(group);
    ASSERT_EQ(group->numChildren(), 2);
    // child() counts from 1, unlike the children() list, so 1 is the icon and 2 the amount.
    auto icon = std::dynamic_pointer_cast<platform::Image>(group->child(1));
    auto amount = std::dynamic_pointer_cast<core::widget::Text>(group->child(2));
    ASSERT_TRUE(icon && amount);
    EXPECT_EQ(icon->filePath(), "game/assets/img/ui/resource/gold.png");
    EXPECT_EQ(amount->get(), "1.234.567");
    EXPECT_DOUBLE_EQ(amount->x - (icon->x + icon->width()), 10);
    // The pair is centred in the inner box.
    EXPECT_NEAR(icon->x, 230 - (amount->x + amount->width()), 1e-9);
}

TEST_F(SpriteButtonTest, BorderWidensTheTouchAreaOnly) {
    int presses = 0;
    auto b = button::Icon::create({.onPress = [&] { ++presses; }});  // 64 x 64
    b->x = 200;
    b->y = 200;
    stage()->insert(b);
    advance(1000);
    b->setBorder(0);
    // With no border the touch area is as wide as the image, so the tap at 190, ten points outside
    // the button at 200, misses.
    EXPECT_EQ(b->getClickArea()->width(), 64);
    tap(190, 190);
    EXPECT_EQ(presses, 0);
    b->setBorder(20);
    // The border is added on both sides: 64 + 2 * 20 = 104, starting at -20. On the stage the area
    // begins at 180, so 190 now lies inside it.
    EXPECT_EQ(b->getClickArea()->width(), 104);
    EXPECT_EQ(b->getClickArea()->x, -20);
    EXPECT_DOUBLE_EQ(b->getClickArea()->alpha, 0.01);
    // The picture itself must keep its size; only the touch area grows.
    EXPECT_EQ(b->image->width(), 64);
    // A touch on the border is taken by the button (released inside its own frame).
    input().injectTouch("began", 190, 190);
    input().injectTouch("ended", 210, 210);
    EXPECT_EQ(presses, 1);
}

TEST_F(SpriteButtonTest, InvisibleButtonAndIconTextLabel) {
    auto inv = button::Invisible::create();
    EXPECT_EQ(inv->width(), 50);
    EXPECT_EQ(inv->height(), 50);
    EXPECT_DOUBLE_EQ(inv->image->alpha, 0.01);
    inv->setState("pressed");
    // Changing the state must not bring the image back to full alpha.
    EXPECT_DOUBLE_EQ(inv->image->alpha, 0.01);
    EXPECT_EQ(button::Invisible::create({.width = 120, .height = 30})->width(), 120);

    auto it = button::IconText::create("settings", {}, "png",
                                       {.text = button::IconTextLabel{"Sound", 200, std::nullopt, 12}, .icon = "sound"});
    ASSERT_TRUE(it->getLabel());
    // The icon frame is 76 wide and the last label value is the gap, so the text starts at 88.
    EXPECT_EQ(it->getLabel()->x, 76 + 12);
    EXPECT_EQ(it->getLabel()->options.height, 76);
    it->setState("pressed");
    const auto& kids = it->children();
    auto iconAt = std::find(kids.begin(), kids.end(), it->getIcon());
    auto imageAt = std::find(kids.begin(), kids.end(), it->image);
    // Both positions come from the same child list, so the greater one is drawn later and lies in
    // front.
    EXPECT_GT(iconAt, imageAt) << "the icon stays over the frame";
}

// While locked, setState leaves the frame alone, whichever state is asked for. Once unlocked, the
// next setState takes effect again.
TEST_F(SpriteButtonTest, LockedNavigationButtonKeepsItsFrame) {
    auto b = button::Navigation::create({.type = "library"});
    b->setState("on");
    b->setLocked(true);
    b->setState("pressed");
    b->setState("active");
    EXPECT_EQ(b->getImageFrameName(), "library/on");
    b->setLocked(false);
    b->setState("active");
    EXPECT_EQ(b->getImageFrameName(), "library/active");
}

// --- the navigation bar and buttons, against a game application with a view manager ---

class NavigationTest : public SpriteButtonTest {
protected:
    // An empty scene that carries just its name, enough for the view manager to build and report
    // it as a redirect target.
    class TargetScene : public core::application::view::Scene {
    public:
        explicit TargetScene(std::string name) : Scene("game", std::move(name)) {}
    };

    // Scenes are registered under the class path the manager derives from the scene name. Each
    // path is remembered so that TearDown can remove exactly these entries.
    void SetUp() override {
        SpriteButtonTest::SetUp();
        for (const char* scene : {"library", "mine", "scrollListVertical.card.upgrade", "selection.deckedit", "city"}) {
            const std::string path = core::application::view::Manager::sceneClassPath("game", scene);
            registered.push_back(path);
            // The factory keeps its own copy of the name, since it is called later, when the scene
            // is built.
            core::registerClass<core::application::view::Scene>(
                path, [name = std::string(scene)] { return std::make_shared<TargetScene>(name); });
        }
        core::gameApplication() = testsupport::BareApplication::make("game");
    }
    // Undoes SetUp in reverse: first the application, then the scene classes, then the base
    // fixture. The registry is shared by the whole process, so entries left behind would be seen
    // by later tests.
    void TearDown() override {
        core::gameApplication().reset();
        for (const auto& path : registered) core::ClassRegistry::instance().unregister(path);
        SpriteButtonTest::TearDown();
    }
    // Empty as long as no scene has been shown, which is how a press that must not redirect is
    // recognised.
    std::optional<std::string> currentScene() { return engine->scenes().getSceneName("current"); }
    std::vector<std::shared_ptr<button::Navigation>> buttonsOf(const button::NavigationBar& bar) { return bar.getButtons(); }
    std::vector<std::string> frames(const button::NavigationBar& bar) {
        std::vector<std::string> out;
        for (const auto& b : bar.getButtons()) out.push_back(b->getImageFrameName());
        return out;
    }
    std::vector<std::string> registered;
};

TEST_F(NavigationTest, BarStates) {
    auto bar = button::NavigationBar::create();
    // None of the four buttons leads to "city", so none of them is shown as "on".
    bar->init({{"sceneName", "city"}});
    EXPECT_EQ(frames(*bar), (std::vector<std::string>{"library/active", "mine/active", "cardupgrade/active", "decks/active"}));
    // A copy of the pointers, which keeps the first buttons alive. New buttons therefore cannot
    // reuse their addresses, and the comparisons below really tell old from new.
    const auto first = buttonsOf(*bar);
    bar->init({{"sceneName", "city"}});
    EXPECT_EQ(buttonsOf(*bar), first) << "the same scene keeps its buttons";
    // The bar was set up for "city", yet it reports itself equal for another scene name, so
    // isEqual does not tell scenes apart; init does.
    EXPECT_TRUE(bar->isEqual({{"sceneName", "mine"}}));

    bar->init({{"sceneName", "selection.deckedit"}});
    EXPECT_NE(buttonsOf(*bar), first);
    EXPECT_EQ(frames(*bar), (std::vector<std::string>{"library/active", "mine/active", "cardupgrade/active", "decks/on"}));
    // The buttons stand 118 points apart, starting at 0 within the bar.
    const double xs[] = {0, 118, 236, 354};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bar->getButtons()[i]->x, xs[i]);
    // Centred on the content area, 56 above the bottom edge.
    const auto bounds = bar->contentBounds();
    EXPECT_DOUBLE_EQ((bounds.xMin + bounds.xMax) / 2, display().contentWidth() / 2);
    EXPECT_DOUBLE_EQ((bounds.yMin + bounds.yMax) / 2, display().contentHeight() - 56);

    bar->enableButtons(false);
    // Disabling also covers the button of the current scene, which loses its "on" frame for the
    // time being.
    EXPECT_EQ(frames(*bar), (std::vector<std::string>{"library/off", "mine/off", "cardupgrade/off", "decks/off"}));
    for (const auto& b : bar->getButtons()) EXPECT_DOUBLE_EQ(b->alpha, 0.7);
    bar->enableButtons(true);
    // Enabling has to bring back "on" for the current scene instead of setting all four to active.
    EXPECT_EQ(frames(*bar), (std::vector<std::string>{"library/active", "mine/active", "cardupgrade/active", "decks/on"}));
    for (const auto& b : bar->getButtons()) EXPECT_DOUBLE_EQ(b->alpha, 1);
}

TEST_F(NavigationTest, PressesRedirectExceptOnTheCurrentScene) {
    auto bar = button::NavigationBar::create();
    bar->init({{"sceneName", "selection.deckedit"}});
    advance(1000);
    // The order is library, mine, card upgrade, decks, so index 3 belongs to the scene the bar was
    // initialised with.
    bar->getButtons()[3]->triggerPressEvent();  // decks: the bar's own scene
    advance(500);
    EXPECT_EQ(currentScene(), std::nullopt);
    bar->getButtons()[0]->triggerPressEvent();
    advance(500);
    // The manager reports the application name in front of the scene name, hence the "game."
    // prefix.
    EXPECT_EQ(currentScene(), "game.library");
    bar->getButtons()[2]->triggerPressEvent();
    advance(500);
    EXPECT_EQ(currentScene(), "game.scrollListVertical.card.upgrade");

    auto home = button::navigation::Home::create();
    EXPECT_EQ(home->getImageFrameName(), "home/active");
    EXPECT_EQ(home->width(), 140);
    home->triggerPressEvent();
    advance(500);
    EXPECT_EQ(currentScene(), "game.city");
    // Built by name as the corner navigation does.
    auto byName = core::ClassRegistry::instance().build<platform::DisplayObject>("game.view.element.button.navigation.Home",
                                                                                  nlohmann::json(nullptr));
    EXPECT_TRUE(std::dynamic_pointer_cast<button::navigation::Home>(byName));
}

// The deck tile and the decks controller are not part of these elements: small stand-ins.
class NameView : public button::DeckNameView {
public:
    std::string getDeckName() const override { return "My deck"; }
    core::widget::TextOptions getNameOptions() const override {
        core::widget::TextOptions o;
        o.width = 144;
        o.height = 28;
        // Deliberately different from the black the plate uses, so the test can show that the
        // plate replaces the colour but keeps the width.
        o.fontColor = "white";
        o.horizontalAlign = "center";
        return o;
    }
    platform::Point getNamePosition() const override { return {30, 200}; }
};
// Both a controller, so it fits into the application's controller table, and a DeckRenamer, the
// interface the button calls. It merely records the decks it is given.
class Renamer : public core::application::Controller, public button::DeckRenamer {
public:
    Renamer() : core::application::Controller(std::make_shared<core::application::ModelTable>()) {}
    void startRenameDeck(const std::shared_ptr<game::model::Deck>& deck) override { renamed.push_back(deck); }
    std::vector<std::shared_ptr<game::model::Deck>> renamed;
};

TEST_F(NavigationTest, DeckRenamePlateLiesOverTheNameAndStartsRenaming) {
    auto renamer = std::make_shared<Renamer>();
    // Must be stored under "decks" before the press, since that is where the button's request is
    // expected to arrive.
    core::gameApplication()->controller["decks"] = renamer;
    // No deck is needed here: the plate takes its text, box and position from the name view.
    auto b = button::DeckRename::create(nullptr, std::make_shared<NameView>());
    EXPECT_EQ(b->getImageFrameName(), "deck/active");
    EXPECT_EQ(b->x, 30);
    EXPECT_EQ(b->y, 200);
    ASSERT_TRUE(b->getLabel());
    EXPECT_EQ(b->getLabel()->get(), "My deck");
    EXPECT_EQ(b->getLabel()->options.fontColor, core::helper::colorHelper::getColor("black"));
    EXPECT_EQ(b->getLabel()->options.width, 144);
    b->setState("pressed");
    EXPECT_EQ(b->getImageFrameName(), "deck/pressed");
    EXPECT_EQ(b->children().back(), b->getLabel());
    advance(1000);
    b->triggerPressEvent();
    // The recorded deck is the null passed to create; what counts is that one press leads to one
    // call.
    EXPECT_EQ(renamer->renamed.size(), 1u);
}

class EditableItem : public button::Editable {
public:
    // Keeps the calls in order, so a test sees how often the item was switched as well as its
    // final state.
    void setEditable(bool e) override { calls.push_back(e); }
    std::vector<bool> calls;
};

TEST_F(SpriteButtonTest, EditModeTogglesItsIconAndItsItems) {
    auto items = std::make_shared<EditableItem>();
    // The parameters are JSON and cannot hold a function, so the provider is registered first and
    // its handle is passed as "getItems". The lambda holds a share of the item and keeps it alive
    // while registered.
    const auto handle = button::EditMode::registerItemProvider([items] {
        return std::vector<std::shared_ptr<button::Editable>>{items};
    });
    auto b = button::EditMode::create();
    b->init({{"x", 20}, {"y", 20}, {"getItems", handle}});
    EXPECT_EQ(b->getImageFrameName(), "edit/active");
    EXPECT_EQ(b->x, 20);
    EXPECT_FALSE(b->getEditMode());
    EXPECT_TRUE(b->isEqual({{"isInEditMode", false}, {"getItems", handle}}));
    EXPECT_FALSE(b->isEqual({{"isInEditMode", true}, {"getItems", handle}}));
    // Leaving out the handle makes the parameters different, even when the mode matches.
    EXPECT_FALSE(b->isEqual({{"isInEditMode", false}}));

    stage()->insert(b);
    advance(1000);
    tap(40, 40);
    EXPECT_TRUE(b->getEditMode());
    EXPECT_EQ(b->getImageFrameName(), "check/active");
    // A single entry: one tap passes the new mode to the item once.
    EXPECT_EQ(items->calls, (std::vector<bool>{true}));
    b->setEditMode(false);
    EXPECT_EQ(b->getImageFrameName(), "edit/active");
    EXPECT_EQ(items->calls, (std::vector<bool>{true, false}));
    // The registration lives outside the button, so it is removed here and does not outlast the
    // test.
    button::EditMode::unregisterItemProvider(handle);

    // Without a provider it acts on nothing; the defaults place it near the bottom left.
    auto plain = button::EditMode::create();
    plain->init(nullptr);
    plain->setEditMode(true);
    // The default x is half of the 64-point icon plus 120, so 152; y lies 56 + 32 = 88 above the
    // bottom edge of the content.
    EXPECT_EQ(plain->x, 64 / 2.0 + 120);
    EXPECT_EQ(plain->y, display().contentHeight() - 56 - 32);
}

}  // namespace
