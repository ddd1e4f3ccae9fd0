// The overlay bases and the general dialogs opened through the game's view manager, on a
// logic-only engine.
#include <gtest/gtest.h>

#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/view/ViewFixture.h"
#include "game/model/Character.h"
#include "game/view/element/account/AccountProgress.h"
#include "game/view/overlay/account/AccountInfo.h"
#include "game/view/overlay/general/Error.h"
#include "game/view/overlay/general/Question.h"

namespace {

using game::view::overlay::Abstract;
using game::view::overlay::general::callbackParam;

// Opens the dialogs by name through the view manager, as the game does, and checks their size,
// header, background and ways of closing. The helper passes the parameters, waits out the show
// transition and returns the current overlay as the expected class. Tests that open several
// dialogs hide one and let time pass before the next, since they look at the manager's current
// overlay.
class GeneralDialogs : public gameviewtest::GameAppTest {
protected:
    // The result is null when the current overlay has another type, so the callers assert it
    // first.
    template <class T>
    std::shared_ptr<T> open(const std::string& name, nlohmann::json params) {
        core::application::layer::OverlayOptions o;
        o.params = std::move(params);
        app->view->showOverlay(name, o);
        advance(500);
        return std::dynamic_pointer_cast<T>(app->view->getCurrentOverlay());
    }
};

TEST_F(GeneralDialogs, ErrorDialogHasAHeaderExactlyWithATitle) {
    struct Case {
        nlohmann::json params;
        bool header;
        double contentHeight;
    };
    // The title's header takes 64 units from the content: 210 without it, 146 with it. The width
    // stays the same.
    for (const auto& c : {Case{{{"text", "No connection"}}, false, 210},
                          Case{{{"text", "No connection"}, {"title", "Network"}}, true, 146}}) {
        auto dialog = open<game::view::overlay::general::Error>("general.Error", c.params);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->options.contentWidth, 600);
        EXPECT_EQ(dialog->options.contentHeight, c.contentHeight);
        EXPECT_EQ(dialog->getHeader() != nullptr, c.header);
        EXPECT_EQ(dialog->getCloseButton(), nullptr);
        // The window's frame adds 100 units to the content's width of 600.
        EXPECT_NEAR(dialog->getWindow()->contentWidth(), 700, 1);
        app->view->hideOverlay();
        advance(500);
    }
}

TEST_F(GeneralDialogs, QuestionCallbacksRunOnlyAfterTheDialogIsGone) {
    // The callbacks capture this list by reference, so it is declared before the dialog and lives
    // until the test ends.
    std::vector<std::string> calls;
    auto dialog = open<game::view::overlay::general::Question>(
        "general.Question", {{"text", "Leave?"},
                             {"onYes", callbackParam([&] {
                                  calls.push_back(app->view->getCurrentOverlay() ? "yes while shown" : "yes");
                              })},
                             {"onNo", callbackParam([&] { calls.push_back("no"); })}});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getHeader(), nullptr);
    EXPECT_EQ(dialog->options.contentHeight, 280 - 70);
    auto yes = std::dynamic_pointer_cast<core::widget::Button>(dialog->getYesButton());
    yes->triggerPressEvent();
    EXPECT_TRUE(calls.empty());
    // In the middle of the hide transition the callback must still be waiting.
    advance(100);
    EXPECT_TRUE(calls.empty());
    advance(500);
    // The plain "yes" proves that no overlay was current when the callback ran, so it could open
    // another dialog itself. A single entry proves that it ran once.
    EXPECT_EQ(calls, std::vector<std::string>{"yes"});
    EXPECT_TRUE(dialog->isRemoved());

    // "No" without a callback only closes the dialog.
    auto second = open<game::view::overlay::general::Question>("general.Question", {{"text", "Delete?"}, {"title", "Deck"}});
    ASSERT_TRUE(second && second->getHeader());
    std::dynamic_pointer_cast<core::widget::Button>(second->getNoButton())->triggerPressEvent();
    advance(600);
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);
    // Still the one entry: the second dialog has not taken over the first one's callbacks.
    EXPECT_EQ(calls, std::vector<std::string>{"yes"});
}

TEST_F(GeneralDialogs, PapyrusPopupIsWidenedForALongTitle) {
    const std::string longTitle = "A remarkably long title that cannot possibly fit on a narrow banner";
    auto dialog = open<game::view::overlay::general::Question>("general.Question", {{"text", "?"}, {"title", longTitle}});
    ASSERT_TRUE(dialog && dialog->getHeader());
    // 650 is the width a short title leaves unchanged, as the end of this test shows.
    EXPECT_GT(*dialog->options.width, 650);
    // The banner has to stay at least 100 units narrower than the window; the small addend allows
    // for rounding.
    EXPECT_LE(dialog->getHeader()->contentWidth(), dialog->getWindow()->contentWidth() - 100 + 1e-6);
    // The banner sits across the window's top edge, centred on it.
    const auto win = dialog->getWindow()->contentBounds(), banner = dialog->getHeader()->contentBounds();
    EXPECT_NEAR((banner.xMin + banner.xMax) / 2, (win.xMin + win.xMax) / 2, 1);
    EXPECT_NEAR(banner.yMin, win.yMin - 40, 1);

    app->view->hideOverlay();
    advance(500);
    auto shortOne = open<game::view::overlay::general::Question>("general.Question", {{"text", "?"}, {"title", "Deck"}});
    ASSERT_TRUE(shortOne && shortOne != dialog);
    // The widening belongs to the one dialog: a new one starts at the normal width again.
    EXPECT_EQ(*shortOne->options.width, 650);
}

TEST_F(GeneralDialogs, BackgroundFadesInAfterTheShowAndTapsOutsideThePapyrusStay) {
    auto dialog = open<game::view::overlay::general::Question>("general.Question", {{"text", "?"}, {"backgroundShow", 0}});
    ASSERT_TRUE(dialog && dialog->getBackground());
    EXPECT_EQ(dialog->getBackground()->alpha, 1);
    // The click area takes a tap on the empty area; the papyrus popup stays open.
    EXPECT_TRUE(tap(5, 5));
    advance(500);
    EXPECT_EQ(app->view->getCurrentOverlay(), dialog);

    app->view->hideOverlay();
    advance(500);
    auto error = open<game::view::overlay::general::Error>("general.Error", {{"text", "x"}});
    ASSERT_TRUE(error);
    // Without a backgroundShow of 0 the fade takes its normal time, and 200 + 300 ms end exactly
    // with the 500 ms that the helper advances.
    EXPECT_DOUBLE_EQ(error->getBackground()->alpha, 1);  // 300 ms after the 200 ms show
}

TEST_F(GeneralDialogs, AccountDisplayOpensTheAccountPopupWhichATapOutsideCloses) {
    // The character is registered before the display is created, because the display shows its
    // level straight away, with no time advanced.
    auto character = std::make_shared<game::model::Character>();
    character->updateLevelXp(5, 20, 80);
    (*app->model)["character"] = character;
    auto progress = game::view::element::account::AccountProgress::create();
    stage()->insert(progress);
    EXPECT_EQ(progress->getShownState(), (game::view::element::account::WithXp::LevelXp{5, 20, 80}));
    EXPECT_FALSE(progress->isInteractive());
    // The display ignores taps until it is told to be interactive.
    progress->init({{"interactive", true}});
    EXPECT_TRUE(progress->isInteractive());
    const auto b = progress->contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    advance(300);
    auto popup = std::dynamic_pointer_cast<game::view::overlay::account::AccountInfo>(app->view->getCurrentOverlay());
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->getCloseButton());
    // The tutorial and the screen help reach the close button by name.
    EXPECT_EQ(popup->getTutorialObject("closeButton").object, popup->getCloseButton());
    // A tap inside the window keeps it; a tap on the empty area closes it.
    const auto w = popup->getWindow()->contentBounds();
    // Five units above the window's lower edge, so the tap lies just inside it.
    tap((w.xMin + w.xMax) / 2, w.yMax - 5);
    advance(500);
    EXPECT_EQ(app->view->getCurrentOverlay(), popup);
    // The lower left corner, 3 units from both edges, lies outside the window.
    tap(3, display().contentHeight() - 3);
    advance(500);
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);

    // The experience follows the character.
    character->updateLevelXp(5, 60, 80);
    advance(20);
    EXPECT_EQ(progress->getXpText(), "60 / 80");

    // A popup told so has no close button even when its class asks for one.
    auto plain = open<game::view::overlay::account::AccountInfo>("account.AccountInfo", {{"closeButton", false}});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getCloseButton(), nullptr);
    // Without the button the lookup by name reports nothing instead of an empty object.
    EXPECT_TRUE(plain->getTutorialObject("closeButton").isNone());
    // The display follows the character, so it leaves the stage before the fixture takes the
    // application down.
    progress->removeSelf();
}

}  // namespace
