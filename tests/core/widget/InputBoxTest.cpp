// core.widget.InputBox: the shown value, the byte limit, editing through the platform's text field
// and the stage shift while the keyboard is up.
#include <gtest/gtest.h>

#include "support/BareApplication.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "core/helper/colorHelper.h"
#include "core/widget/InputBox.h"
#include "core/widget/WidgetFixture.h"
#include "platform/scene/SceneManager.h"

using core::widget::InputBox;
using core::widget::InputBoxOptions;

namespace {

class InputBoxTest : public widgettest::EngineTest {
protected:
    // Editing shifts this stage, while the frame and the blocker are placed on stage() for that
    // time.
    std::shared_ptr<platform::Group> sceneStage() { return engine->scenes().stage(); }
    // Counts direct children and does not stop at the first match, so an object inserted twice
    // would show up as 2.
    int countOnStage(const platform::DisplayObjectPtr& object) {
        int n = 0;
        for (const auto& child : stage()->children())
            if (child == object) ++n;
        return n;
    }
};

// The limit is in bytes of UTF-8, and a character that would cross it is dropped whole. A limit of
// 0 means no limit.
TEST_F(InputBoxTest, ValueIsCutToMaxLengthBytesWithoutSplittingACharacter) {
    struct Case {
        std::string value;
        int maxLength;
        std::string kept;
    } cases[] = {
        {"abcdefg", 5, "abcde"},
        {"abc", 5, "abc"},
        {"abcdefg", 0, "abcdefg"},
        {"a\xC3\xA4" "b", 2, "a"},                       // "ä" is two bytes: not cut in half
        {"a\xC3\xA4" "b", 3, "a\xC3\xA4"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 4, "\xE2\x82\xAC"},  // euro signs, three bytes each
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value + " / " + std::to_string(c.maxLength));
        InputBoxOptions o;
        o.maxLength = c.maxLength;
        auto box = InputBox::create(c.value, o);
        EXPECT_EQ(box->getValue(), c.kept);
        EXPECT_EQ(box->shownText()->get(), c.kept);
    }
}

TEST_F(InputBoxTest, SecureAndPlaceholderDisplay) {
    InputBoxOptions secure;
    secure.maxLength = 5;
    secure.isSecure = true;
    auto s = InputBox::create("letters", secure);
    // The stored value is the readable text, already cut to five bytes; only the shown text is
    // masked.
    EXPECT_EQ(s->getValue(), "lette");
    EXPECT_EQ(s->shownText()->get(), "*****");
    // The mask counts bytes: a two-byte letter shows two stars.
    s->updateValue("\xC3\xA4" "b");
    EXPECT_EQ(s->shownText()->get(), "***");

    // The editing field is secure too, and cuts typed text to whole characters.
    InputBoxOptions editing = secure;
    editing.maxLength = 3;
    auto e = InputBox::create("", editing);
    e->addEditBox();
    ASSERT_TRUE(e->field());
    EXPECT_TRUE(e->field()->isSecure());
    e->field()->injectText("a\xE2\x82\xAC" "b");  // the third byte falls inside the euro sign
    e->field()->injectReturn();
    EXPECT_EQ(e->getValue(), "a");
    EXPECT_EQ(e->shownText()->get(), "*");

    InputBoxOptions withPlaceholder;
    withPlaceholder.placeholder = "Name";
    auto p = InputBox::create("", withPlaceholder);
    EXPECT_EQ(p->shownText()->get(), "Name");
    EXPECT_EQ(p->shownText()->options.fontColor, "CCCCCC");
    p->updateValue("Ann");
    EXPECT_EQ(p->shownText()->get(), "Ann");
    // A real value must also bring back the normal font colour, not just replace the placeholder
    // text.
    EXPECT_EQ(p->shownText()->options.fontColor, core::helper::colorHelper::getColor("black"));

    withPlaceholder.placeholderColor = "red";
    EXPECT_EQ(InputBox::create("", withPlaceholder)->shownText()->options.fontColor,
              core::helper::colorHelper::getColor("red"));
    EXPECT_EQ(InputBox::create("")->shownText()->get(), "");
}

// Follows one edit from opening to submit. While it lasts the frame leaves the input box for the
// stage, and the platform's text field takes the place of the shown text; at the end all of this
// has to be undone.
TEST_F(InputBoxTest, EditingShiftsTheStageAndCommitsOnSubmit) {
    std::vector<std::string> changes;
    int gained = 0, lost = 0;
    InputBoxOptions o;
    o.maxLength = 6;
    o.onChange = [&](const std::string& t) { changes.push_back(t); };
    o.onFocusGet = [&] { ++gained; };
    o.onFocusLost = [&] { ++lost; };
    auto box = InputBox::create("old", o);
    box->x = 50;
    box->y = 400;

    box->addEditBox();
    ASSERT_TRUE(box->isEditing());
    EXPECT_EQ(gained, 1);
    // The stage moves up just far enough to bring the box from 400 to 140. The frame itself is put
    // at 140 because it no longer moves with the scene.
    EXPECT_EQ(sceneStage()->y, -260);
    EXPECT_EQ(box->box()->y, 140);
    EXPECT_EQ(countOnStage(box->box()), 1);
    EXPECT_EQ(countOnStage(box->blocker()), 1);
    ASSERT_TRUE(box->field());
    EXPECT_TRUE(box->field()->hasFocus());
    EXPECT_TRUE(box->field()->allSelected());
    // The label is hidden while the field shows the text, or both would appear on top of each
    // other.
    EXPECT_EQ(box->shownText()->alpha, 0);

    box->field()->injectText("typed text");  // replaces the selected text; cut to 6 bytes
    box->field()->injectReturn();
    EXPECT_FALSE(box->isEditing());
    // One change is reported for the whole edit, with the text after cutting.
    EXPECT_EQ(changes, (std::vector<std::string>{"typed "}));
    EXPECT_EQ(box->getValue(), "typed ");
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(sceneStage()->y, 0);
    EXPECT_EQ(box->box()->parent().get(), box.get());
    // The frame must return to its old place among the children, and its y is relative to the
    // input box again.
    EXPECT_EQ(box->indexOf(box->box().get()), 1);
    EXPECT_EQ(box->box()->y, 0);
    EXPECT_EQ(box->field(), nullptr);
    EXPECT_EQ(box->blocker(), nullptr);
    EXPECT_EQ(box->shownText()->alpha, 1);
}

// The game application's overlay layer moves with the scene stage.

TEST_F(InputBoxTest, TheOverlayLayerShiftsWithTheSceneStage) {
    // The application is held in a global, so it has to be in place before editing starts and is
    // reset at the end to keep it from later tests.
    core::gameApplication() = testsupport::BareApplication::make("game");
    auto overlays = core::gameApplication()->view->getOverlayManager();
    auto box = InputBox::create("x");
    box->y = 400;
    box->addEditBox();
    EXPECT_EQ(overlays->y, -260);
    EXPECT_EQ(sceneStage()->y, -260);
    box->unsetFocus();  // losing the keyboard focus ends editing
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(overlays->y, 0);
    EXPECT_EQ(sceneStage()->y, 0);
    core::gameApplication().reset();
}

TEST_F(InputBoxTest, ABoxHighUpIsNotMovedAndATapOnTheBlockerCommits) {
    std::vector<std::string> changes;
    InputBoxOptions o;
    o.width = 200;
    o.height = 40;
    o.onChange = [&](const std::string& t) { changes.push_back(t); };
    auto box = InputBox::create("keep", o);
    box->x = 300;
    box->y = 100;
    stage()->insert(box);

    tap(350, 110);  // on the box: opens editing
    ASSERT_TRUE(box->isEditing());
    EXPECT_EQ(sceneStage()->y, 0);
    // At y 100 the box is already above the line that lower boxes are lifted to, so the scene
    // stays put. The frame takes over the box's own position on the stage.
    EXPECT_EQ(box->box()->y, 100);
    EXPECT_EQ(box->box()->x, 300);

    tap(900, 600);  // on the blocker
    EXPECT_FALSE(box->isEditing());
    // Committing reports the value even though nothing was typed.
    EXPECT_EQ(changes, (std::vector<std::string>{"keep"}));
}

// setFocus() on an inactive box does nothing and is not remembered: after activation a second call
// is needed to open it.
TEST_F(InputBoxTest, InactiveBoxDoesNotOpen) {
    InputBoxOptions o;
    o.active = false;
    auto box = InputBox::create("", o);
    box->setFocus();
    EXPECT_FALSE(box->isEditing());
    box->setActive(true);
    box->setFocus();
    EXPECT_TRUE(box->isEditing());
}

// Removal in the middle of an edit has to clean up what lies outside the input box as well: the
// stage shift, the blocker, the frame, the text field and the keyboard.
TEST_F(InputBoxTest, RemovalWhileEditingRestoresTheScreen) {
    int lost = 0;
    InputBoxOptions o;
    o.onFocusLost = [&] { ++lost; };
    auto box = InputBox::create("v", o);
    box->y = 500;
    stage()->insert(box);
    box->addEditBox();
    // These pointers are taken before the removal so that the objects can still be examined after
    // it. The stage shift follows the same rule as before: 140 - 500 = -360.
    auto blocker = box->blocker();
    auto field = box->field();
    auto frame = box->box();
    ASSERT_EQ(sceneStage()->y, -360);

    box->removeSelf();
    EXPECT_EQ(sceneStage()->y, 0);
    EXPECT_TRUE(blocker->isRemoved());
    EXPECT_TRUE(field->isRemoved());
    EXPECT_TRUE(frame->isRemoved());
    EXPECT_EQ(countOnStage(blocker), 0);
    EXPECT_FALSE(platform::TextField::keyboardShown());
    // Removal counts as losing the focus, and the callback must run exactly once.
    EXPECT_EQ(lost, 1);

    // Nothing is left to swallow touches.
    auto target = platform::Rect::create(100, 100);
    target->x = 600;
    target->y = 600;
    int touches = 0;
    // The increment makes the result true on every call, so the target handles each phase it
    // receives.
    target->addEventListener("touch", [&](const platform::DisplayEvent&) { return ++touches > 0; });
    stage()->insert(target);
    tap(650, 650);
    // One tap arrives as two touch events, the beginning and the end. A blocker left on the stage
    // would have kept them from the target.
    EXPECT_EQ(touches, 2);
}

}  // namespace
