/*
 * Keeps the text, a caret as a byte offset into it and a flag for "all selected", and derives
 * everything drawn from these in redraw(). Focus is one pointer shared by all fields.
 * handleSdlEvent() sends keyboard events to the field it names, whose inject functions change the
 * state, redraw and then tell the listener. Each of them does nothing without focus, so a field
 * must take the focus before it can be edited, while setText() works at any time.
 */
#include "platform/system/TextField.h"

#include <algorithm>

#include <SDL.h>

namespace platform {

namespace {

// Weak, so that having the focus does not keep a field alive; a destroyed field simply counts as
// no focus.
std::weak_ptr<TextField>& focusedField() {
    static std::weak_ptr<TextField> field;
    return field;
}
double& keyboardHeightSetting() {
    static double h = 0;
    return h;
}

constexpr const char* BULLET = "\xE2\x80\xA2";  // U+2022
constexpr double CARET_WIDTH = 2;

// UTF-8 bytes after the first of a character have the form 10xxxxxx: 0xA2 masked with 0xC0 gives
// 0x80, while the leading 0xE2 gives 0xC0.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void textInput(bool on) {
    // Without SDL video, focus and the inject functions still work; only SDL's text input is left
    // alone.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

}  // namespace

std::string TextField::cutUtf8(std::string_view text, std::size_t maxBytes) {
    if (maxBytes == 0 || text.size() <= maxBytes) return std::string(text);
    // text[n] is the first byte cut off, and it exists because the text is longer than the limit.
    // For "a" and a bullet (4 bytes) with limit 3, n goes from 3 over 2 to 1, the bullet's first
    // byte, and "a" remains.
    std::size_t n = maxBytes;
    // A continuation byte just past the limit means the character before it would be split.
    while (n > 0 && isContinuation(text[n])) --n;
    return std::string(text.substr(0, n));
}

std::string TextField::dropLastUtf8(std::string_view text) {
    if (text.empty()) return {};
    // Steps back from the last byte to the first byte of its character: 4 bytes of "a" and a
    // bullet give n = 3, 2, 1 and leave "a".
    std::size_t n = text.size() - 1;
    while (n > 0 && isContinuation(text[n])) --n;
    return std::string(text.substr(0, n));
}

// Each character has exactly one byte that is not a continuation, so counting those counts the
// characters.
std::size_t TextField::countUtf8(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !isContinuation(c); }));
}

std::shared_ptr<TextField> TextField::create(TextFieldOptions options) {
    auto field = makeDisplayObject<TextField>(std::move(options));
    // build() calls weak_from_this(), which gives nothing until a shared_ptr owns the object, so
    // it cannot run in the constructor.
    field->build();
    return field;
}

TextField::TextField(TextFieldOptions options) : options_(std::move(options)) {
    text_ = cutUtf8(options_.text, options_.maxLength);
    caretPos_ = text_.size();
}

TextField::~TextField() = default;

void TextField::build() {
    const double w = options_.width, h = options_.height;
    // A height of 50 gives size 30; a height of 10 would give 6 and is raised to 8.
    const double size = options_.fontSize > 0 ? options_.fontSize : std::max(8.0, h * 0.6);

    background_ = Rect::create(w, h);
    background_->fill = options_.backgroundColor;
    if (!options_.hasBackground) background_->alpha = 0;
    // Stays hit-testable even with alpha 0, because the tap that gives the field its focus is
    // received here.
    background_->isHitTestable = true;
    // The field owns the background and so this listener; a shared pointer captured in it would
    // form a cycle and keep the field alive.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    background_->addEventListener("tap", [weak](const DisplayEvent&) {
        if (auto self = std::static_pointer_cast<TextField>(weak.lock()); self && self->isValid()) self->setFocus();
        return true;
    });
    insert(background_);

    selection_ = Rect::create(0, size * 1.1);
    selection_->setFillColor(0.55f, 0.7f, 1.0f, 1);
    selection_->anchorY = 0.5;
    selection_->y = h / 2;
    selection_->isVisible = false;
    insert(selection_);

    label_ = Text::create(TextOptions{"", options_.font, size, 0, 0, options_.align});
    label_->anchorY = 0.5;
    label_->y = h / 2;
    // x and anchorX are set together so that the text grows away from the aligned edge. redraw()
    // works out the left edge from the same two values.
    if (options_.align == "center") {
        label_->anchorX = 0.5;
        label_->x = w / 2;
    } else if (options_.align == "right") {
        label_->anchorX = 1;
        label_->x = w;
    }
    insert(label_);

    caret_ = Rect::create(CARET_WIDTH, size);
    caret_->fill = options_.textColor;
    caret_->anchorY = 0.5;
    caret_->y = h / 2;
    caret_->isVisible = false;
    insert(caret_);

    redraw();
}

const std::string& TextField::displayedText() const { return shown_; }

bool TextField::showsPlaceholder() const { return text_.empty() && !options_.placeholder.empty(); }

// Must run after every change of text, caret, selection, focus or secure mode, as nothing else
// updates the shapes. shown_ is refreshed before the check for a label, so displayedText() needs
// only this part.
void TextField::redraw() {
    if (options_.isSecure) {
        shown_.clear();
        for (std::size_t i = 0, n = countUtf8(text_); i < n; ++i) shown_ += BULLET;
    } else {
        shown_ = text_;
    }
    if (!label_) return;
    const bool placeholder = showsPlaceholder();
    label_->setText(placeholder ? options_.placeholder : shown_);
    label_->fill = placeholder ? options_.placeholderColor : options_.textColor;

    const bool focus = hasFocus();
    // A placeholder counts as no text, so the caret stands where typed text would begin and not
    // behind the placeholder.
    const double textWidth = placeholder || shown_.empty() ? 0 : label_->width();
    // In a field 300 wide, a text 100 wide starts at 150 - 0.5 * 100 = 100 when centred and at 300
    // - 1 * 100 = 200 when right-aligned.
    const double left = label_->x - label_->anchorX * textWidth;
    selection_->isVisible = focus && allSelected_ && !text_.empty();
    selection_->setWidth(textWidth);
    selection_->x = left;
    caret_->isVisible = focus;
    double beforeCaret = textWidth;
    if (!placeholder && caretPos_ < text_.size()) {
        // The width of what is drawn before the caret.
        std::string drawn;
        // caretPos_ counts bytes of text_, not of the bullets, so it is first turned into a number
        // of characters.
        if (options_.isSecure) {
            for (std::size_t i = 0, n = countUtf8(std::string_view(text_).substr(0, caretPos_)); i < n; ++i) drawn += BULLET;
        } else {
            drawn = text_.substr(0, caretPos_);
        }
        // Measured with a temporary Text of the label's own font and size, so that the caret lines
        // up with the drawn characters.
        beforeCaret = drawn.empty() ? 0 : Text(TextOptions{drawn, label_->font(), label_->fontSize(), 0, 0, "left"}).width();
    }
    // Keeps the whole caret inside the field: at width 300 its x ends at 298, even if the text is
    // longer. The inner max keeps the upper bound from falling below 0, which clamp does not
    // allow.
    caret_->x = std::clamp(left + beforeCaret, 0.0, std::max(0.0, options_.width - CARET_WIDTH));
}

double TextField::caretX() const { return caret_ ? caret_->x : 0; }

void TextField::setText(std::string text) {
    text_ = cutUtf8(text, options_.maxLength);
    caretPos_ = text_.size();
    allSelected_ = false;
    redraw();
}

void TextField::setSecure(bool on) {
    options_.isSecure = on;
    redraw();
}

// A removed field may still be held by someone, so being alive is not enough: it must be valid
// too.
std::shared_ptr<TextField> TextField::focused() {
    auto f = focusedField().lock();
    return f && f->isValid() ? f : nullptr;
}

bool TextField::hasFocus() const { return focused().get() == this; }

bool TextField::keyboardShown() { return focused() != nullptr; }
double TextField::keyboardHeight() { return keyboardShown() ? keyboardHeightSetting() : 0; }
void TextField::setKeyboardHeight(double points) { keyboardHeightSetting() = points; }

void TextField::send(const std::string& phase) {
    if (!listener_) return;
    auto keep = shared_from_this();  // a listener may remove the field
    // A copy, because the listener may replace itself through setListener() while it is running.
    auto fn = listener_;
    fn(TextFieldEvent{phase, text_});
}

void TextField::setFocus() {
    if (isRemoved() || hasFocus()) return;
    // The other field lets go first, so its "ended" arrives before this field's "began".
    if (auto other = focused()) other->releaseFocus();
    // Set before redraw(), which asks hasFocus() to decide whether caret and selection show. The
    // event goes out last, when the state is complete.
    focusedField() = std::static_pointer_cast<TextField>(shared_from_this());
    allSelected_ = !text_.empty();
    caretPos_ = text_.size();
    textInput(true);
    redraw();
    send("began");
}

void TextField::releaseFocus() {
    if (!hasFocus()) return;
    // Cleared before redraw() so that the caret disappears, and before "ended" so that the
    // listener already finds the field without focus.
    focusedField().reset();
    allSelected_ = false;
    textInput(false);
    redraw();
    send("ended");
}

void TextField::edited() {
    redraw();
    send("editing");
}

// Order matters: controls are dropped first, so input of controls alone does not wipe a selected
// text; the selection is then removed, which frees its bytes for the limit. Typing the same text
// over the selection changes nothing and sends no "editing".
void TextField::injectText(std::string_view utf8) {
    if (!hasFocus()) return;
    std::string typed;
    typed.reserve(utf8.size());
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) typed.push_back(c);  // one line: no controls
    if (typed.empty()) return;
    std::string before = text_;
    if (allSelected_) {
        text_.clear();
        caretPos_ = 0;
    }
    allSelected_ = false;
    // What fits of the typed text goes in at the caret.
    const std::size_t room =
        options_.maxLength == 0 ? typed.size() : options_.maxLength - std::min(options_.maxLength, text_.size());
    // Room 0 is handled apart because cutUtf8() takes 0 as "no limit". With limit 10 and 8 bytes
    // present, a 3-byte character meets room 2 and is left out whole.
    const std::string fitting = room >= typed.size() ? typed : (room == 0 ? std::string() : cutUtf8(typed, room));
    text_.insert(caretPos_, fitting);
    caretPos_ += fitting.size();
    if (text_ != before) edited();
    else redraw();
}

void TextField::injectBackspace() {
    if (!hasFocus()) return;
    std::string before = text_;
    if (allSelected_) {
        text_.clear();
        caretPos_ = 0;
    } else if (caretPos_ > 0) {
        // The length of the text before the caret without its last character is where the erasing
        // starts: with the caret at 4 behind "a" and a bullet, it starts at 1 and removes 3 bytes.
        const std::size_t from = dropLastUtf8(std::string_view(text_).substr(0, caretPos_)).size();
        text_.erase(from, caretPos_ - from);
        caretPos_ = from;
    }
    allSelected_ = false;
    if (text_ != before) edited();
    else redraw();
}

void TextField::injectCaretMove(CaretMove move) {
    if (!hasFocus()) return;
    if (allSelected_ && (move == CaretMove::Left || move == CaretMove::Right)) {
        // The selection ends at the side the key points to.
        caretPos_ = move == CaretMove::Left ? 0 : text_.size();
    } else if (move == CaretMove::Left) {
        if (caretPos_ > 0) caretPos_ = dropLastUtf8(std::string_view(text_).substr(0, caretPos_)).size();
    } else if (move == CaretMove::Right) {
        if (caretPos_ < text_.size()) {
            // Steps over the first byte, then over the continuation bytes, so the caret lands on
            // the next character or at the end of the text.
            ++caretPos_;
            while (caretPos_ < text_.size() && isContinuation(text_[caretPos_])) ++caretPos_;
        }
    } else {
        caretPos_ = move == CaretMove::Home ? 0 : text_.size();
    }
    allSelected_ = false;
    redraw();
}

void TextField::injectPaste() {
    if (!hasFocus() || !SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return;
    char* clip = SDL_GetClipboardText();
    if (!clip) return;
    // SDL hands over a buffer that the caller must release with SDL_free, so the text is copied
    // first. Going through injectText() applies the control filter and the length limit to it.
    const std::string pasted(clip);
    SDL_free(clip);
    injectText(pasted);
}

// Leaves text and focus as they are; closing the field is up to the listener.
void TextField::injectReturn() {
    if (!hasFocus()) return;
    send("submitted");
}

bool TextField::handleSdlEvent(const SDL_Event& event) {
    // This shared pointer also keeps the field alive while its listeners run.
    auto field = focused();
    if (!field) return false;
    switch (event.type) {
        case SDL_TEXTINPUT:
            field->injectText(event.text.text);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const auto key = event.key.keysym.sym;
            const auto mod = event.key.keysym.mod;
            const bool paste = (key == SDLK_v && (mod & (KMOD_CTRL | KMOD_GUI))) || (key == SDLK_INSERT && (mod & KMOD_SHIFT)) ||
                               key == SDLK_PASTE;
            const bool caret = key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_HOME || key == SDLK_END;
            const bool ours = key == SDLK_BACKSPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER || paste || caret;
            // Other keys are left to the caller, among them those that produce characters, which
            // arrive as SDL_TEXTINPUT.
            if (!ours) return false;
            // Releases of the field's keys are taken too but do nothing, so the caller does not
            // get a release without its press. A held backspace or caret key repeats, while a held
            // return submits once.
            if (event.type == SDL_KEYDOWN) {
                if (key == SDLK_BACKSPACE) field->injectBackspace();
                else if (paste) field->injectPaste();
                else if (key == SDLK_LEFT) field->injectCaretMove(CaretMove::Left);
                else if (key == SDLK_RIGHT) field->injectCaretMove(CaretMove::Right);
                else if (key == SDLK_HOME) field->injectCaretMove(CaretMove::Home);
                else if (key == SDLK_END) field->injectCaretMove(CaretMove::End);
                else if (!event.key.repeat) field->injectReturn();
            }
            return true;
        }
        default:
            return false;
    }
}

void TextField::onRemove() {
    // Compares the stored pointer directly instead of calling hasFocus(), which says no for a
    // field that is no longer valid and would then leave the text input switched on.
    if (focusedField().lock().get() == this) {
        // Removal takes the keyboard away without an "ended".
        focusedField().reset();
        textInput(false);
    }
    Group::onRemove();
}

}  // namespace platform
