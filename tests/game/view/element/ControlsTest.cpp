// Small controls, switches and the card rules text, on a logic-only engine.
#include <gtest/gtest.h>

#include "core/ProgrammingError.h"
#include "game/model/Card.h"
#include "game/model/Translate.h"
#include "game/view/ViewFixture.h"
#include "game/view/element/Rating.h"
#include "game/view/element/Resource.h"
#include "game/view/element/Submenu.h"
#include "game/view/element/TextSlider.h"
#include "game/view/element/Toggle.h"
#include "game/view/element/content/list/Box.h"
#include "game/view/element/account/InputLine.h"
#include "game/view/element/screenInfo/InfoButton.h"
#include "game/view/element/screenInfo/InfoTextBox.h"
#include "game/view/element/text/ErrorMessage.h"
#include "game/view/element/text/List.h"
#include "game/view/element/Timer.h"
#include "game/view/element/Tooltip.h"
#include "game/view/element/meters/CurvedSegmentMeter.h"
#include "game/view/element/switch/Group.h"
#include "game/view/element/text/Description.h"

namespace {

using namespace game::view::element;
using Piece = text::Description::Piece;

// gtest builds a fresh Controls object for each TEST_F, so no test can hand state to the next
// through the fixture's members, and the tests may run in any order or alone.
class Controls : public gameviewtest::ViewTest {};

TEST_F(Controls, SliderTextShowsWholePercentsOrOffAndReportsItsStartValue) {
    const std::string off = game::model::translate("general", "off");
    struct Case {
        double fraction;
        std::string text;
    };
    // The percentage is cut, not rounded: 0.999 gives 99, and 100 appears only at 1. "Off" depends
    // on the cut value, so 0.001 becomes 0 percent and reads the same as an exact 0.
    for (const auto& c : {Case{0, off}, Case{0.5, "50 %"}, Case{0.999, "99 %"}, Case{1, "100 %"}, Case{0.001, off}})
        EXPECT_EQ(TextSlider::valueText(c.fraction), c.text) << c.fraction;

    // Both sliders write to this one list through a reference, so it has to be declared before
    // them and outlive them.
    std::vector<double> heard;
    auto atZero = TextSlider::create([&](double f) { heard.push_back(f); }, 0, std::string("Sound"));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(atZero->getValueText(), off);
    auto atHalf = TextSlider::create([&](double f) { heard.push_back(f); }, 0.5);
    // Creation at 0.5 calls the callback at once, while creation at 0 stays silent. A single entry
    // here therefore checks both sliders.
    EXPECT_EQ(heard, std::vector<double>{0.5});
    EXPECT_EQ(atHalf->getValueText(), "50 %");
    atHalf->setValue(0.25);
    EXPECT_EQ(atHalf->getValueText(), "25 %");
    EXPECT_EQ(heard.back(), 0.25);
}

TEST_F(Controls, TimerTextsAndItsObservable) {
    struct Case {
        double seconds;
        bool hideHours;
        std::string text;
    };
    // 3725 seconds are 1 h 2 min 5 s. With the hours hidden they are folded into the minutes, 60 +
    // 2 = 62, so minutes may pass 59. Negative time is shown as zero, and fractions are cut, so
    // 59.9 still reads 59.
    for (const auto& c : {Case{3725, false, "01:02:05"}, Case{3725, true, "62:05"}, Case{-5, false, "00:00:00"},
                          Case{0, true, "00:00"}, Case{59.9, false, "00:00:59"}}) {
        auto timer = Timer::create({.hideHours = c.hideHours});
        timer->update(c.seconds);
        EXPECT_EQ(timer->getText(), c.text) << c.seconds;
    }

    // The longest text stays on one line, placed in the text box by the alignment.
    auto lineHeight = [](const std::shared_ptr<Timer>& t) { return t->getTimeText()->textObject()->measuredHeight(); };
    auto shortTimer = Timer::create({.hideHours = true});
    shortTimer->update(0);
    // The same point of the text and of the box meet: left edges, centres or right edges.
    struct Align {
        std::string align;
        double fraction;
    };
    for (const auto& a : {Align{"left", 0}, Align{"center", 0.5}, Align{"right", 1}}) {
        auto timer = Timer::create({.horizontalAlign = a.align});
        timer->update(3725);
        const auto& number = timer->getTimeText();
        EXPECT_EQ(lineHeight(timer), lineHeight(shortTimer)) << a.align << ": wrapped";
        // The text object has its own offset inside the number element, so both x values are added
        // to get the left edge in the timer's coordinates.
        const double left = number->x + number->textObject()->x;
        const double width = number->textObject()->measuredWidth();
        // One formula covers the three alignments: fraction 0 compares the left edges, 0.5
        // compares the text's middle with half of TEXT_WIDTH, and 1 compares the right edges. One
        // point of tolerance is allowed.
        EXPECT_NEAR(left + width * a.fraction, Timer::TEXT_WIDTH * a.fraction, 1) << a.align;
    }

    core::Observable<double> remaining(90);
    auto timer = Timer::create({.hideHours = true, .observable = &remaining});
    // No update() was called: a timer given an observable shows its current value from creation,
    // here 90 s as 01:30.
    EXPECT_EQ(timer->getText(), "01:30");
    remaining.set(61);
    // The change is delivered with a delay, not inside set(), so the clock has to move on before
    // the text is read.
    advance(10);
    EXPECT_EQ(timer->getText(), "01:01");
    // Removal must end the subscription, or the observable would go on notifying a dead view. A
    // late update() on the removed timer must do nothing, and its text then reads as empty.
    timer->removeSelf();
    EXPECT_EQ(remaining.subscriptionCount(), 0u);
    timer->update(5);
    EXPECT_EQ(timer->getText(), "");
}

TEST_F(Controls, SegmentRingTurnsOnAndOffWholeOrNotAtAll) {
    const std::string on = "game/assets/img/combat/roundCountdown/off.png", off = "game/assets/img/combat/roundCountdown/on.png";
    auto ring = meters::CurvedSegmentMeter::create(on, off, 21, 65, 20);
    // A segment's state is read from the picture it shows, compared with the first path handed to
    // create().
    auto lit = [&](int i) { return ring->getSegment(i)->filePath() == on; };
    // Segments count from 1 to 20 and each is turned 360 / 20 = 18 degrees further than the one
    // before: number 5 stands at 5 * 18 = 90 and number 20 at 360.
    EXPECT_EQ(ring->getSegment(20)->rotation, 360);  // the last one points straight up
    EXPECT_EQ(ring->getSegment(5)->rotation, 90);
    EXPECT_EQ(ring->getSegment(1)->x, 65);
    // The argument is how many more segments to light after the last lit one, not the index to
    // reach.
    ring->turnOn(3);
    EXPECT_EQ(ring->getLastOnIndex(), 3);
    EXPECT_TRUE(lit(1) && lit(2) && lit(3));
    EXPECT_FALSE(lit(4));
    // A request that doesn't fit is refused as a whole; it does not fill the ring up to 20.
    ring->turnOn(18);  // 21 would pass 20
    EXPECT_EQ(ring->getLastOnIndex(), 3);
    EXPECT_FALSE(lit(4));
    // Segments go out from the end: with 3 lit, turning off 2 leaves only number 1.
    ring->turnOff(2);
    EXPECT_EQ(ring->getLastOnIndex(), 1);
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(2) || lit(3));
    // Only one segment is lit, so turning off five is refused as a whole too, and number 1 stays
    // lit instead of the ring going down to zero.
    ring->turnOff(5);
    EXPECT_EQ(ring->getLastOnIndex(), 1);
    EXPECT_TRUE(lit(1));
}

TEST_F(Controls, TooltipBoxStaysOnTheScreenWhileTheArrowKeepsItsPlace) {
    const double screenWidth = display().contentWidth();
    struct Case {
        const char* what;
        double x;
        std::string direction;
    };
    // The first two positions would push the box over a screen edge, so it has to be shifted. The
    // "inside" case guards the opposite: a box that fits must not be moved at all.
    for (const auto& c : {Case{"left edge", -120, "bottom"}, Case{"right edge", screenWidth - 100, "bottom"},
                          Case{"top, left edge", 30, "top"}, Case{"inside", 300, "bottom"}}) {
        auto tip = Tooltip::create("Fireball", "Deals damage to one enemy.", c.direction);
        stage()->insert(tip);
        // Read before setPosition(), which may shift parts inside the tooltip. This is where the
        // arrow must end up on the screen, however far the box is moved.
        const double arrowX = c.x + tip->getArrow()->x;
        tip->setPosition(c.x, 400);
        const auto box = tip->getBoxGroup()->contentBounds();
        EXPECT_GE(box.xMin, -1e-9) << c.what;
        EXPECT_LE(box.xMax, screenWidth + 1e-9) << c.what;
        EXPECT_NEAR(tip->getArrow()->contentBounds().xMin, arrowX, 1e-9) << c.what;
        if (std::string(c.what) == "inside") { EXPECT_NEAR(box.xMin, 300, 1e-9); }
        // With direction "top" the given y is the upper edge of the arrow, so the arrow's tip side
        // touches the requested point.
        if (c.direction == "top") { EXPECT_NEAR(tip->getArrow()->contentBounds().yMin, 400, 1e-9) << c.what; }
        tip->removeSelf();
    }
}

TEST_F(Controls, RulesTextMarkupBecomesPieces) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Piece> pieces;
    };
    // The flags of a piece are "bold" and "ends a word". A piece ended by a space or by the end of
    // the text has the second flag set; one ended by a tag does not, because the word may go on
    // behind it. That is why "[/b]" followed by a space or by the end yields an empty plain piece,
    // which closes the word. Runs of spaces and an opening tag at the start yield no empty pieces.
    const Case cases[] = {
        {"bold name and full stop", "[b]Charge[/b]. Deals 3",
         {{"Charge", true, false}, {".", false, true}, {"Deals", false, true}, {"3", false, true}}},
        {"bold phrase of two words", "[b]Double Attack[/b] hits",
         {{"Double", true, true}, {"Attack", true, false}, {"", false, true}, {"hits", false, true}}},
        {"bold phrase of three words", "[b]Very Double Attack[/b]",
         {{"Very", true, true}, {"Double", true, true}, {"Attack", true, false}, {"", false, true}}},
        {"text around the tags", "([b]Armor[/b])",
         {{"(", false, false}, {"Armor", true, false}, {")", false, true}}},
        {"plain words", "  two   words ", {{"two", false, true}, {"words", false, true}}},
    };
    for (const auto& c : cases) EXPECT_EQ(text::Description::parse(c.text), c.pieces) << c.what;
}

TEST_F(Controls, RulesTextLayOutOverlapsPiecesOfAWordAndWraps) {
    auto d = platform::makeDisplayObject<text::Description>(383, 200);
    d->layOut(text::Description::parse("[b]Charge[/b]. Deals 3 damage"), 24);
    const auto& p = d->getPlaced();
    // The five are "Charge", ".", "Deals", "3" and "damage". ASSERT stops the test here, since the
    // indexing below would otherwise run past the end.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].x, 0);
    EXPECT_NEAR(p[1].x, p[0].width - 3, 1e-9);                // the full stop overlaps the bold name
    EXPECT_NEAR(p[2].x, p[1].x + p[1].width + 5, 1e-9);       // the next word 5 points after
    // A piece that is a number is marked as such, while the word before it is not.
    EXPECT_TRUE(p[3].numeral);
    EXPECT_FALSE(p[2].numeral);

    // After a closing tag an empty plain piece ends the word: the next word follows 2 points after.
    d->layOut(text::Description::parse("[b]Double Attack[/b] hits"), 24);
    const auto& r = d->getPlaced();
    // A new layout replaces the old pieces instead of adding to them. The empty piece keeps its
    // own slot, so "hits" is at index 3.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_NEAR(r[1].x, r[0].x + r[0].width + 5, 1e-9);
    // The 2 points follow from the two rules above: the empty piece starts 3 points before the end
    // of "Attack", has no width, and the next word comes 5 points after it, so -3 + 5 = 2.
    EXPECT_NEAR(r[3].x, r[1].x + r[1].width + 2, 1e-9);

    // A piece wider than the whole width opens a new line even at the start of a line.
    auto narrow = platform::makeDisplayObject<text::Description>(40, 200);
    narrow->layOut(text::Description::parse("Extraordinarily long"), 24);
    const auto& q = narrow->getPlaced();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].x, 0);
    // y grows downwards, so the first line is left empty and the long word stands on the second.
    EXPECT_GT(q[0].y, 0);
    EXPECT_GT(q[1].y, q[0].y);
}

TEST_F(Controls, RulesTextNamesTheSpecialValuesAndFlagsFirst) {
    // Element and level are ordinary values and add no name in front of the description.
    game::model::Card plain({{"cardId", 12}, {"element", "fire"}, {"level", 1}});
    // Poison is set as well but is missing from the expected names: not every flag is announced.
    // The names come in a fixed order: armor, charge, double attack.
    game::model::Card special({{"cardId", 12}, {"armorBase", 2}, {"charge", true}, {"doubleAttack", true}, {"poison", true}});
    // The key is the card id padded to four digits, so 12 becomes 0012. The result may be empty,
    // and the last check allows for that.
    const std::string description = game::model::translate("cardDescription", "0012", plain.values, std::string());
    EXPECT_EQ(text::Description::composeText(plain), description);
    const std::string names = "[b]" + game::model::translate("cardSpecial", "armor") + "[/b]. [b]" +
                              game::model::translate("cardSpecial", "charge") + "[/b]. [b]" +
                              game::model::translate("cardSpecial", "doubleAttack") + "[/b]";
    // The separator ". " stands only between parts, so without a description the text must end
    // right after the last name.
    EXPECT_EQ(text::Description::composeText(special), description.empty() ? names : names + ". " + description);
}

TEST_F(Controls, RadioGroupTurnsOneSwitchOnAndReportsIt) {
    std::vector<std::string> reported;
    auto group = switches::Group::create([&](const std::string& e) { reported.push_back(e); }, "", 0, 9);
    group->add(true, "all");
    for (const char* e : {"fire", "air", "water", "earth"}) group->add(false, e);
    const auto& g = group->getGroup();
    // Pressing the switch that is on changes nothing.
    g.at("all")->getOnButton()->triggerPressEvent();
    EXPECT_TRUE(g.at("all")->getState());
    EXPECT_TRUE(reported.empty());
    advance(500);
    g.at("air")->getOffButton()->triggerPressEvent();
    EXPECT_EQ(reported, std::vector<std::string>{"air"});
    // The group itself has to turn "all" off; checking every switch proves that exactly one is on.
    for (const auto& [name, s] : g) EXPECT_EQ(s->getState(), name == "air") << name;
    // Each switch holds two buttons and shows the one matching its state, so after the press they
    // have changed places.
    EXPECT_TRUE(g.at("air")->getOnButton()->isVisible);
    EXPECT_FALSE(g.at("air")->getOffButton()->isVisible);
    // Stacked in a column, the first at 0.
    EXPECT_EQ(g.at("all")->y, 0);
    EXPECT_GT(g.at("fire")->y, 0);
}

TEST_F(Controls, ToggleReportsAtOnceAndSlidesItsHandle) {
    std::vector<bool> heard;
    auto toggle = Toggle::create(false, [&](bool s) { heard.push_back(s); });
    EXPECT_EQ(toggle->getHandle()->x, Toggle::HANDLE_OFF_X);
    EXPECT_EQ(toggle->getLabelText(), game::model::translate("general", "off"));
    toggle->toggle();
    // The list holds one entry only, so creating the toggle reported nothing; callback and label
    // change at once, without waiting for the handle.
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(toggle->getLabelText(), game::model::translate("general", "on"));
    EXPECT_LT(toggle->getHandle()->x, Toggle::HANDLE_ON_X);  // still on its way
    advance(250);
    EXPECT_DOUBLE_EQ(toggle->getHandle()->x, Toggle::HANDLE_ON_X);
}

TEST_F(Controls, InfoButtonKeepsItsFirstPlaceAndTakesTheNewHelpClass) {
    auto info = screenInfo::InfoButton::create();
    info->init({{"overlayClass", "game.view.component.screenInfo.MineInfo"}, {"x", 300}, {"alpha", 0.5}});
    // No y was given, so 10 is the default.
    EXPECT_EQ(info->getInfoButtonPosition(), std::make_pair(300.0, 10.0));
    EXPECT_TRUE(info->isEqual({{"overlayClass", "game.view.component.screenInfo.MineInfo"}}));
    // A second init() changes only the overlay class; x, y and alpha stay as the first call left
    // them.
    info->init({{"overlayClass", "game.view.component.screenInfo.LibraryInfo"}, {"x", 10}, {"y", 99}, {"alpha", 1}});
    EXPECT_EQ(info->getInfoButtonPosition(), std::make_pair(300.0, 10.0));
    EXPECT_EQ(info->getButton()->alpha, 0.5);
    EXPECT_FALSE(info->isEqual({{"overlayClass", "game.view.component.screenInfo.MineInfo"}}));
    // An empty optional means "leave this coordinate alone": x moves to 200 and y stays 10.
    info->setInfoButtonPosition(200, std::nullopt);
    EXPECT_EQ(info->getInfoButtonPosition(), std::make_pair(200.0, 10.0));
}

TEST_F(Controls, SubmenuPressesTheEntryUnderTheLiftedFinger) {
    auto menu = Submenu::create();
    stage()->insert(menu);
    // The position has to be set before the entries are added, because each added entry lifts the
    // menu from where it is.
    menu->y = 600;
    std::vector<int> pressed;
    for (int i = 1; i <= 5; ++i) menu->addMenuItem({.text = std::to_string(i), .onPress = [&pressed, i] { pressed.push_back(i); }});
    // Five entries of 30 points lift the menu by 150; its bottom stays where it was.
    EXPECT_EQ(menu->y, 600 - 150);
    // The bounds are taken after the last entry, since every addition moves the menu and would
    // make earlier bounds stale.
    const auto first = menu->getItems()[0]->contentBounds(), second = menu->getItems()[1]->contentBounds();
    input().injectTouch("began", first.xMin + 20, (first.yMin + first.yMax) / 2);
    EXPECT_EQ(menu->getItems()[0]->state, "pressed");
    // The mark follows the finger: sliding off the first entry releases it without running its
    // onPress, and the lift decides which entry counts.
    input().injectTouch("moved", second.xMin + 20, (second.yMin + second.yMax) / 2);
    EXPECT_EQ(menu->getItems()[0]->state, "active");
    input().injectTouch("ended", second.xMin + 20, (second.yMin + second.yMax) / 2);
    EXPECT_EQ(pressed, std::vector<int>{2});
    for (const auto& item : menu->getItems()) EXPECT_EQ(item->state, "active");
    // Lifting outside every entry presses none.
    input().injectTouch("began", first.xMin + 20, (first.yMin + first.yMax) / 2);
    input().injectTouch("ended", first.xMin + 20, menu->y - 50);
    EXPECT_EQ(pressed, std::vector<int>{2});
    // An inactive menu ignores even a full press and lift on one entry, so the list still holds
    // only the earlier 2.
    menu->setActive(false);
    input().injectTouch("began", first.xMin + 20, (first.yMin + first.yMax) / 2);
    input().injectTouch("ended", first.xMin + 20, (first.yMin + first.yMax) / 2);
    EXPECT_EQ(pressed, std::vector<int>{2});
    EXPECT_EQ(menu->getItems()[0]->state, "inactive");
}

TEST_F(Controls, TextElementsAndTheContentBox) {
    auto list = text::List::create({.type = "number"});
    list->addItem("first");
    list->addItem("second");
    EXPECT_EQ(list->getItemCount(), 2);
    auto numbers = std::dynamic_pointer_cast<core::widget::Text>(list->child(3));
    // The cast gives null if the child is not a text, so this must stop the test before the
    // pointer is used.
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->text, "2.");

    auto message = text::ErrorMessage::create("Not enough action points");
    // The pointer is kept so the text can still be asked about after the message has taken it off
    // the display.
    auto t = message->getText();
    advance(500);
    EXPECT_LT(t->y, 0);
    advance(600);
    // 500 + 600 = 1100 ms have passed: the message removes itself and needs no call from its
    // owner.
    EXPECT_TRUE(t->isRemoved());
    EXPECT_FALSE(debugLines.empty());

    auto box = content::list::Box::create("Boosters");
    box->setButton("Choose", {});
    // An empty function counts as no action, so no button is made, and asking for a soft hint in
    // that state is a programming error.
    EXPECT_EQ(box->getButton(), nullptr);
    EXPECT_THROW(box->showSofthint(), core::ProgrammingError);
    box->setButton("Choose", [] {});
    ASSERT_TRUE(box->getButton());
    EXPECT_EQ(box->getButton()->y, content::list::Box::HEIGHT + content::list::Box::BUTTON_GAP);  // below the box

    core::Observable<double> rating(12500);
    auto badge = Rating::create(&rating);
    EXPECT_EQ(badge->getText(), "12.500");
    badge->removeSelf();
    EXPECT_EQ(rating.subscriptionCount(), 0u);
}

// Views and the models they follow may go in either order (the real exit destroys the models
// first); a view removed after its model touches nothing of it (the sanitizer build checks).
TEST_F(Controls, ViewsFollowingAModelOutliveItAndItOutlivesThem) {
    for (const bool modelFirst : {true, false}) {
        SCOPED_TRACE(modelFirst ? "model goes first" : "views go first");
        // Held by unique_ptr so that the loop can choose when the model dies, while the views only
        // get a raw pointer.
        auto amount = std::make_unique<core::Observable<double>>(5);
        auto rating = Rating::create(amount.get());
        auto timer = Timer::create({.observable = amount.get()});
        auto resource = Resource::create("gold", amount.get());
        EXPECT_EQ(rating->getText(), "5");
        amount->set(7);  // notices pending in 10 ms
        if (modelFirst) {
            amount.reset();
            advance(20);  // the notices of the gone model still reach the live views
            // The model is already destroyed when the notice arrives, so the notice has to carry
            // the value 7 itself and must not read it from the model.
            EXPECT_EQ(rating->getText(), "7");
        }
        rating->removeSelf();
        timer->removeSelf();
        resource->removeSelf();
        // When the views go first, the notice of set(7) is still pending at their removal and
        // comes due here, aimed at removed views.
        advance(20);
        if (!modelFirst) {
            EXPECT_EQ(amount->subscriptionCount(), 0u);
            amount.reset();
        }
        rating.reset();
        timer.reset();
        resource.reset();
        // The last references are gone by now; running the clock on gives any leftover callback
        // the chance to fire and be noticed.
        advance(100);
    }
}

TEST_F(Controls, HelpTextArrowOnlyWhenThePointIsBesideOrAboveTheText) {
    struct Case {
        const char* what;
        std::optional<screenInfo::Point2> pointer;
        bool arrow;
        double rotation;
    };
    // An arrow appears when the pointer is outside the box in exactly one direction. Unturned it
    // points down, and it turns clockwise: 90 is left, 180 up, 270 right.
    const Case cases[] = {
        {"no pointer", std::nullopt, false, 0},
        {"inside both ways", screenInfo::Point2{505, 402}, false, 0},
        {"outside both ways", screenInfo::Point2{900, 700}, false, 0},
        {"left, level", screenInfo::Point2{100, 400}, true, 90},
        {"right, level", screenInfo::Point2{900, 400}, true, 270},
        {"above, in line", screenInfo::Point2{500, 100}, true, 180},
        {"below, in line", screenInfo::Point2{500, 700}, true, 0},
    };
    for (const auto& c : cases) {
        auto box = screenInfo::InfoTextBox::create(
            {.textMessage = "Tap here to collect", .position = {500, 400}, .pointerPosition = c.pointer});
        EXPECT_EQ(box->getArrow() != nullptr, c.arrow) << c.what;
        // Guarded because a missing arrow is null; the line above has already reported it if one
        // was expected.
        if (box->getArrow()) { EXPECT_EQ(box->getArrow()->rotation, c.rotation) << c.what; }
        // The box is centred on the position.
        const auto b = box->getBox()->contentBounds();
        EXPECT_NEAR((b.xMin + b.xMax) / 2, 500, 1) << c.what;
    }
}

TEST_F(Controls, InputLineShowsTheOwnersVerdict) {
    auto line = account::InputLine::create("E-mail", {.text = "a@b.c", .type = "email"});
    EXPECT_EQ(line->getValue(), "a@b.c");
    EXPECT_FALSE(line->getOkIcon()->isVisible || line->getXIcon()->isVisible);
    line->showIcon(true);
    // The second verdict replaces the first, so the two icons are never shown together.
    line->showIcon(false);
    EXPECT_FALSE(line->getOkIcon()->isVisible);
    EXPECT_TRUE(line->getXIcon()->isVisible);
    line->clearIcon();
    EXPECT_FALSE(line->getXIcon()->isVisible);
    line->showError("Invalid address");
    EXPECT_TRUE(line->getErrorText()->isVisible);
    // An empty message hides the error text, so there is no separate call for clearing it.
    line->showError("");
    EXPECT_FALSE(line->getErrorText()->isVisible);

    // The caption's box (70 high, its text centred) lies above the framed field, not behind it.
    auto caption = std::dynamic_pointer_cast<core::widget::Text>(line->child(1));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text, "E-mail");
    EXPECT_DOUBLE_EQ(caption->contentHeight(), 70);
    const auto row = line->child(2);  // the frame with the field and the icons
    EXPECT_LE(caption->contentBounds().yMax, row->contentBounds().yMin);
    EXPECT_GE(row->y, 70);
}

}  // namespace
