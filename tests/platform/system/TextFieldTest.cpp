/*
 * Checks TextField without a window, from its UTF-8 helpers up to focus, typing, caret keys and
 * paste. Input arrives by the inject calls, by hand-built SDL events given to the static handler,
 * or by taps through the display's input. Focus belongs to one field at a time and is reached
 * through static calls, so it is shared by all fields and tests. A listener turns each field event
 * into a string, and the tests compare the whole sequence.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"
#include "platform/system/TextField.h"

using namespace platform;

namespace {

// Starts from the default options and lets the caller change just the fields its test is about.
TextFieldOptions fieldOptions(const std::function<void(TextFieldOptions&)>& set) {
    TextFieldOptions o;
    set(o);
    return o;
}

TEST(Utf8, CutNeverSplitsACharacter) {
    struct Case { std::string text; std::size_t max; std::string expected; };
    const std::string e2 = "\xC3\xA9";          // é, 2 bytes
    const std::string e3 = "\xE2\x82\xAC";      // €, 3 bytes
    const std::string e4 = "\xF0\x9F\x98\x80";  // 😀, 4 bytes
    // The limit counts bytes, and 0 means no limit. A cut inside a character moves back to its
    // start: two 4-byte characters with a limit of 7 leave the first one only, while 2 + 3 bytes
    // fit a limit of 5 exactly.
    const std::vector<Case> cases = {
        {"abcdefg", 5, "abcde"},  {"abc", 5, "abc"},           {"abcdefg", 0, "abcdefg"}, {"", 3, ""},
        {"a" + e2, 1, "a"},       {"a" + e2, 2, "a"},          {"a" + e2, 3, "a" + e2},
        {"a" + e3, 2, "a"},       {"a" + e3, 3, "a"},          {"a" + e3, 4, "a" + e3},
        {"a" + e4, 2, "a"},       {"a" + e4, 4, "a"},          {"a" + e4, 5, "a" + e4},
        {e4 + "b", 4, e4},        {e4 + e4, 7, e4},            {e2 + e3 + e4, 5, e2 + e3},
    };
    for (const auto& c : cases) EXPECT_EQ(TextField::cutUtf8(c.text, c.max), c.expected) << c.text << " / " << c.max;

    // Removes one whole character of one to four bytes, and leaves an empty string empty.
    const std::vector<std::pair<std::string, std::string>> drops = {
        {"ab", "a"}, {"a" + e2, "a"}, {"a" + e3, "a"}, {"a" + e4, "a"}, {e4, ""}, {"", ""},
    };
    for (const auto& [text, expected] : drops) EXPECT_EQ(TextField::dropLastUtf8(text), expected) << text;
}

class TextFieldFixture : public ::testing::Test {
protected:
    Runtime runtime{RuntimeOptions{true, 30}};
    // There is no renderer to take a size from, so the size is given here.
    Display display{DisplayOptions{nullptr, 1024, 768, ""}};
    std::vector<std::string> events;

    // Records each event as "phase:text" in the fixture's list, so one comparison checks order,
    // count and content.
    std::shared_ptr<TextField> make(TextFieldOptions o) {
        auto f = TextField::create(std::move(o));
        f->setListener([this](const TextFieldEvent& e) { events.push_back(e.phase + ":" + e.text); });
        return f;
    }
};

TEST_F(TextFieldFixture, FocusSelectsAllSoTypingReplacesThenReturnSubmits) {
    auto f = make(fieldOptions([](auto& o) { o.text = "old name"; }));
    EXPECT_FALSE(TextField::keyboardShown());
    f->setFocus();
    EXPECT_TRUE(f->allSelected());
    EXPECT_TRUE(TextField::keyboardShown());
    f->injectText("N");
    f->injectText("ew");
    EXPECT_EQ(f->text(), "New");
    f->injectReturn();
    f->releaseFocus();
    EXPECT_FALSE(TextField::keyboardShown());
    // "N" replaces the selected text in one step, so no event with an empty text comes between,
    // and "ew" is then appended. "ended" comes exactly once, after "submitted".
    EXPECT_EQ(events, (std::vector<std::string>{"began:old name", "editing:N", "editing:New", "submitted:New", "ended:New"}));

    // Backspace on a selected text clears it all.
    events.clear();
    f->setFocus();
    // Taking focus again selects all of "New", so a single backspace empties the field.
    f->injectBackspace();
    EXPECT_EQ(f->text(), "");
    f->injectText("x");
    EXPECT_EQ(f->text(), "x");
}

TEST_F(TextFieldFixture, TypingStopsAtTheByteLimitOnACharacterBoundary) {
    auto f = make(fieldOptions([](auto& o) { o.maxLength = 5; }));
    f->setFocus();
    f->injectText("abcd");
    f->injectText("\xC3\xA9");  // é needs 2 bytes, 1 is left
    EXPECT_EQ(f->text(), "abcd");
    // Leaves 3 bytes, so the 2-byte é now fills the limit of 5 exactly.
    f->injectBackspace();
    f->injectText("\xC3\xA9");
    EXPECT_EQ(f->text(), "abc\xC3\xA9");
    f->injectBackspace();
    EXPECT_EQ(f->text(), "abc");
    f->setText("\xF0\x9F\x98\x80\xF0\x9F\x98\x80");  // two 4-byte characters, 8 bytes
    // setText obeys the limit too: 5 bytes would end inside the second character, so only the
    // first 4 bytes stay.
    EXPECT_EQ(f->text(), "\xF0\x9F\x98\x80");
    // Controls do not enter a one-line field.
    f->injectText("\n\t");
    EXPECT_EQ(f->text(), "\xF0\x9F\x98\x80");
}

TEST_F(TextFieldFixture, SecureFieldShowsOneBulletPerCharacterAndPlaceholderWhenEmpty) {
    auto f = make(fieldOptions([](auto& o) {
        o.placeholder = "Password";
        o.isSecure = true;
    }));
    EXPECT_TRUE(f->showsPlaceholder());
    f->setText("p\xC3\xA4\xE2\x82\xAC");  // p, ä, €: 3 characters in 6 bytes
    EXPECT_FALSE(f->showsPlaceholder());
    // Three bullets of 3 bytes each, one per character and not per byte. Only the display is
    // masked; text() still returns what was entered.
    EXPECT_EQ(f->displayedText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(f->text(), "p\xC3\xA4\xE2\x82\xAC");
    f->setSecure(false);
    EXPECT_EQ(f->displayedText(), f->text());
}

TEST_F(TextFieldFixture, SdlEventsAndTapsReachTheFocusedField) {
    auto a = make(fieldOptions([](auto& o) { o.width = 200; o.height = 40; }));
    auto b = make(fieldOptions([](auto& o) { o.width = 200; o.height = 40; }));
    // Moves the second field to y 100 to 140, so that the taps at y 20 and y 120 each hit a
    // different one.
    b->y = 100;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "hi");
    // The result says whether a field used the event. False leaves it to the caller's other input
    // handling.
    EXPECT_FALSE(TextField::handleSdlEvent(text)) << "no field has the focus";

    // A tap is a touch that begins and ends at the same point; it gives the field focus as
    // setFocus does.
    display.input().injectTouch("began", 20, 20);
    display.input().injectTouch("ended", 20, 20);
    ASSERT_TRUE(a->hasFocus());
    EXPECT_TRUE(TextField::handleSdlEvent(text));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    EXPECT_TRUE(TextField::handleSdlEvent(key));
    key.key.keysym.sym = SDLK_RETURN;
    EXPECT_TRUE(TextField::handleSdlEvent(key));
    key.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_FALSE(TextField::handleSdlEvent(key)) << "other keys stay with the input layer";
    EXPECT_EQ(a->text(), "h");

    // Focusing the other field ends the first.
    display.input().injectTouch("began", 20, 120);
    display.input().injectTouch("ended", 20, 120);
    EXPECT_TRUE(b->hasFocus());
    // The first field's "ended" comes before the second one's "began", so a listener never sees
    // two fields being edited at once.
    EXPECT_EQ(events, (std::vector<std::string>{"began:", "editing:hi", "editing:h", "submitted:h", "ended:h", "began:"}));

    // A removed field takes the keyboard with it.
    b->removeSelf();
    EXPECT_FALSE(TextField::keyboardShown());
    EXPECT_FALSE(TextField::handleSdlEvent(text));
}

// Sets just the key and its modifiers; everything else in the event stays zero.
SDL_Event keyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

TEST_F(TextFieldFixture, CaretKeysMoveWhereTextGoesInAndBackspaceDeletes) {
    auto f = make(fieldOptions([](auto& o) {
        o.text = "h\xC3\xA9llo";  // é is two bytes
        o.width = 400;
    }));
    f->setFocus();
    ASSERT_TRUE(f->allSelected());
    // The caret is a byte offset into the UTF-8 text, not a count of characters.
    struct Step {
        SDL_Keycode key;
        const char* typed;  // typed after the key, or null
        const char* text;
        std::size_t caret;
    };
    // Each step goes on from the one before. The text starts as 6 bytes, with é at offsets 1 and
    // 2, so the second Right goes from 1 to 3 and typing X makes it 4. End then stands at 7 and
    // "!" makes it 8. The last steps show that Left and Backspace at offset 0 change nothing.
    const Step steps[] = {
        {SDLK_LEFT, nullptr, "h\xC3\xA9llo", 0},  // the selection ends at its start
        {SDLK_RIGHT, nullptr, "h\xC3\xA9llo", 1},
        {SDLK_RIGHT, "X", "h\xC3\xA9Xllo", 4},  // over the whole of é
        {SDLK_END, "!", "h\xC3\xA9Xllo!", 8},
        {SDLK_HOME, ">", ">h\xC3\xA9Xllo!", 1},
        {SDLK_RIGHT, nullptr, ">h\xC3\xA9Xllo!", 2},
        {SDLK_RIGHT, nullptr, ">h\xC3\xA9Xllo!", 4},
        {SDLK_BACKSPACE, nullptr, ">hXllo!", 2},  // é before the caret goes whole
        {SDLK_LEFT, nullptr, ">hXllo!", 1},
        {SDLK_LEFT, nullptr, ">hXllo!", 0},
        {SDLK_LEFT, nullptr, ">hXllo!", 0},
        {SDLK_BACKSPACE, nullptr, ">hXllo!", 0},
    };
    double lastX = f->caretX();
    for (const auto& step : steps) {
        SCOPED_TRACE(SDL_GetKeyName(step.key));
        // True is expected even for keys without effect, such as Left at the start: a focused
        // field keeps its caret keys from the rest of the input.
        EXPECT_TRUE(TextField::handleSdlEvent(keyDown(step.key)));
        // SDL reports typed characters in events of their own, so a key-down alone never inserts
        // text.
        if (step.typed) f->injectText(step.typed);
        EXPECT_EQ(f->text(), step.text);
        EXPECT_EQ(f->caretPosition(), step.caret);
        EXPECT_FALSE(f->allSelected());
        lastX = f->caretX();
    }
    // The last step left the caret at offset 0, where nothing is drawn before it.
    EXPECT_DOUBLE_EQ(lastX, 0);
    // The caret stands after what is drawn before it.
    f->injectCaretMove(TextField::CaretMove::End);
    const double atEnd = f->caretX();
    f->injectCaretMove(TextField::CaretMove::Left);
    EXPECT_GT(f->caretX(), 0);
    // One character left of the end must lie strictly between the start and the end, which fails
    // if the position ignores the caret.
    EXPECT_LT(f->caretX(), atEnd);
}

TEST_F(TextFieldFixture, PasteInsertsTheClipboardAtTheCaretWithinTheLimit) {
    // SDL's clipboard calls need the video subsystem, which the fixture does not start. The
    // matching quit is at the end of the test.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    auto f = make(fieldOptions([](auto& o) {
        o.text = "ab";
        o.maxLength = 8;
    }));
    ASSERT_EQ(SDL_SetClipboardText("x\ny\xC3\xA9z"), 0) << SDL_GetError();
    f->setFocus();
    // All selected: the paste replaces the text; the line break stays out.
    EXPECT_TRUE(TextField::handleSdlEvent(keyDown(SDLK_v, KMOD_LCTRL)));
    EXPECT_EQ(f->text(), "xy\xC3\xA9z");
    // x and y take a byte each, é two and z one, so the caret stands behind all 5 pasted bytes.
    EXPECT_EQ(f->caretPosition(), 5u);
    f->injectCaretMove(TextField::CaretMove::Home);
    // Shift+Insert pastes like Ctrl+V. With 5 of 8 bytes used, "xy" leaves one byte free. The z
    // would fit there, but the paste is cut at é and does not skip ahead to it.
    EXPECT_TRUE(TextField::handleSdlEvent(keyDown(SDLK_INSERT, KMOD_LSHIFT)));
    // 3 bytes of room: "xy" and not half of é.
    EXPECT_EQ(f->text(), "xyxy\xC3\xA9z");
    EXPECT_EQ(f->caretPosition(), 2u);
    EXPECT_EQ(events.back(), "editing:xyxy\xC3\xA9z");
    // A plain v is typed text, not a paste.
    EXPECT_FALSE(TextField::handleSdlEvent(keyDown(SDLK_v)));
    // Focus is shared by all fields, so it is given up here, while SDL's video subsystem is still
    // running.
    f->releaseFocus();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
