#pragma once
// A one-line text field drawn on the display (a background Rect and a Text), edited with the
// keyboard: SDL text input events, backspace, return, the caret keys (left, right, home, end) and
// paste from the system clipboard (Ctrl+V, Shift+Insert), or the same injected by tests. Focus
// opens editing with the whole text selected (typing or pasting replaces it, a caret key ends the
// selection); text goes in at the caret. Return sends "submitted", losing the focus sends "ended".
// The length limit counts bytes and never cuts a UTF-8 character in two. While a field holds the
// focus the keyboard counts as shown.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"

union SDL_Event;

namespace platform {

struct TextFieldOptions {
    double width = 300, height = 50;
    std::string text;
    std::string placeholder;
    bool isSecure = false;         // shows one bullet per character
    std::size_t maxLength = 0;     // bytes; 0: no limit
    std::string font;              // empty: the default face
    double fontSize = 0;           // 0: fitted to the height
    Color textColor{0, 0, 0, 1};
    Color placeholderColor{0.6f, 0.6f, 0.6f, 1};
    std::string align = "left";    // "left", "center", "right"
    bool hasBackground = true;
    Color backgroundColor{1, 1, 1, 1};
    std::string inputType = "default";  // keyboard kind: "default", "text", "email", "password", ...
};

struct TextFieldEvent {
    std::string phase;   // "began", "editing", "submitted", "ended"
    std::string text;    // the field's text
};

class TextField : public Group {
public:
    using Listener = std::function<void(const TextFieldEvent&)>;

    static std::shared_ptr<TextField> create(TextFieldOptions options);
    explicit TextField(TextFieldOptions options);
    ~TextField() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);  // cut to maxLength; sends nothing
    // What the field draws: the text, bullets when secure, or the placeholder when empty.
    const std::string& displayedText() const;
    bool showsPlaceholder() const;
    bool isSecure() const { return options_.isSecure; }
    void setSecure(bool on);
    const TextFieldOptions& options() const { return options_; }

    // Keyboard focus: one field at a time. Taking it selects the whole text and sends "began";
    // losing it (releaseFocus, another field's focus) sends "ended".
    void setFocus();
    void releaseFocus();
    bool hasFocus() const;
    bool allSelected() const { return allSelected_; }

    // Editing input, as from the keyboard.
    void injectText(std::string_view utf8);
    void injectBackspace();
    void injectReturn();
    enum class CaretMove { Left, Right, Home, End };
    void injectCaretMove(CaretMove move);
    // Inserts the system clipboard's text (its line breaks and other controls left out).
    void injectPaste();
    // The caret's place: a byte offset into text(), always at the start of a UTF-8 character.
    std::size_t caretPosition() const { return caretPos_; }
    // The caret's x within the field.
    double caretX() const;

    // Sets the one listener of the field's events (replacing an earlier one).
    void setListener(Listener fn) { listener_ = std::move(fn); }

    // Routes SDL text input, backspace and return to the focused field; true when it took the event.
    static bool handleSdlEvent(const SDL_Event& event);
    static std::shared_ptr<TextField> focused();
    // The keyboard is shown while a field holds the focus; its height is a setting (0 where the
    // keyboard covers nothing of the screen, as on the desktop).
    static bool keyboardShown();
    static double keyboardHeight();
    static void setKeyboardHeight(double points);

    // `text` cut to at most maxBytes bytes without splitting a UTF-8 character (0: no limit).
    static std::string cutUtf8(std::string_view text, std::size_t maxBytes);
    // `text` without its last UTF-8 character.
    static std::string dropLastUtf8(std::string_view text);
    static std::size_t countUtf8(std::string_view text);

    const char* typeName() const override { return "TextField"; }

protected:
    void onRemove() override;

private:
    void build();
    void redraw();
    void edited();
    void send(const std::string& phase);

    TextFieldOptions options_;
    std::string text_;
    std::string shown_;
    bool allSelected_ = false;
    std::size_t caretPos_ = 0;
    std::shared_ptr<Rect> background_;
    std::shared_ptr<Rect> selection_;
    std::shared_ptr<Text> label_;
    std::shared_ptr<Rect> caret_;
    Listener listener_;
};

}  // namespace platform
