/*
 * Shows a value as drawn text and swaps in a platform text field while it is edited. addEditBox()
 * hides the text and puts blocker, box and field on the display's stage; the field's "submitted"
 * or "ended" event then stores the text, reports it and calls removeEditBox(), which undoes all of
 * that. The editing_ flag guards both directions, so opening twice or closing twice has no effect.
 * Removal of the widget during editing takes a shorter path through onRemove(), which does not
 * store the field's text.
 */
#include "core/widget/InputBox.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "core/helper/colorHelper.h"
#include "platform/display/Display.h"
#include "platform/scene/SceneManager.h"

namespace core::widget {

namespace colorHelper = core::helper::colorHelper;

namespace {

template <class T>
void def(std::optional<T>& member, T value) {
    // Fills only what the caller left unset, so an explicit 0 or false survives. The other methods
    // dereference these options without a check and rely on build() having run.
    if (!member) member = std::move(value);
}

platform::Color toColor(const std::string& color) {
    const auto c = colorHelper::getRGBAColor(color);
    return {float(c.r), float(c.g), float(c.b), float(c.a)};
}

// The overlay layer of the game application, when there is one.
std::shared_ptr<platform::Group> overlayLayer() {
    const auto& game = core::gameApplication();
    if (!game || !game->view) return nullptr;
    return game->view->getOverlayManager();
}

}  // namespace

std::shared_ptr<InputBox> InputBox::create(const std::string& value, InputBoxOptions options) {
    auto box = platform::makeDisplayObject<InputBox>();
    box->options = std::move(options);
    box->build(value);
    return box;
}

void InputBox::build(const std::string& value) {
    InputBoxOptions& o = options;
    def(o.width, 600.0);
    def(o.height, 70.0);
    def(o.maxLength, 0);
    def(o.font, std::string("default"));
    def(o.fontColor, std::string("black"));
    def(o.fontSize, std::string("text"));
    def(o.fontAlign, std::string("center"));
    def(o.blockingBoxAlpha, 0.7);
    def(o.autocorrectionType, std::string("UITextAutocorrectionTypeNo"));
    def(o.isSecure, false);
    def(o.inputType, std::string("default"));
    def(o.placeholderColor, std::string("CCCCCC"));
    def(o.active, true);
    def(o.box.rounded, 0.0);
    def(o.box.fillColor, std::string("beige"));
    def(o.box.strokeColor, std::string("black"));
    def(o.box.strokeWidth, 0.0);
    def(o.box.hidden, false);
    def(o.box.customPaddingX, 0.0);

    // A custom box keeps its own look: size, corner, fill and stroke options go unused for it,
    // while hidden below applies to both kinds.
    if (o.box.custom) {
        box_ = o.box.custom;
    } else {
        auto rect = platform::Rect::create(*o.width, *o.height, *o.box.rounded > 0 ? *o.box.rounded : 0);
        rect->fill = toColor(*o.box.fillColor);
        rect->strokeColor = toColor(*o.box.strokeColor);
        rect->strokeWidth = *o.box.strokeWidth;
        box_ = rect;
    }
    if (*o.box.hidden) {
        box_->isVisible = false;
        box_->isHitTestable = true;  // the tap area stays
    }
    box_->x = 0;
    box_->y = 0;
    insert(box_);

    std::weak_ptr<DisplayObject> weak = weak_from_this();
    box_->addEventListener("tap", [weak](const platform::DisplayEvent&) {
        if (auto self = std::static_pointer_cast<InputBox>(weak.lock())) self->setFocus();
        return false;  // the tap also reaches what lies below
    });

    // Comes last because it reads the filled options and must insert the text above the box.
    updateValue(value);
}

void InputBox::updateValue(const std::string& value) {
    const InputBoxOptions& o = options;
    if (shown_) {
        shown_->removeSelf();
        shown_.reset();
    }
    // The limit is applied before the value is stored, so getValue(), the mask and the edit field
    // all start from the same cut text.
    value_ = *o.maxLength > 0 ? platform::TextField::cutUtf8(value, static_cast<std::size_t>(*o.maxLength)) : value;

    std::string shown = *o.isSecure ? std::string(value_.size(), '*') : value_;
    std::string color = *o.fontColor;
    // The placeholder replaces an empty text after masking, so it stays readable in a secure box.
    // It is display only: value_ remains empty.
    if (shown.empty() && o.placeholder) {
        shown = *o.placeholder;
        color = *o.placeholderColor;
    }
    TextOptions t;
    t.width = *o.width;
    t.height = *o.height;
    t.fontColor = color;
    t.fontSize = *o.fontSize;
    t.verticalAlign = "center";
    t.horizontalAlign = *o.fontAlign;
    t.x = *o.box.customPaddingX;
    shown_ = Text::create(shown, t);
    insert(shown_);
    // The text object is new on each update, so it has to be hidden again while the field stands
    // in its place.
    if (editing_) shown_->alpha = 0;
}

void InputBox::setFocus() {
    // The active option is tested here and not in addEditBox(), so a direct call to that one opens
    // the field even on an inactive box.
    if (options.active.value_or(true)) addEditBox();
}

void InputBox::unsetFocus() {
    // Leaves editing_ set, so that an "ended" event from the field is still accepted and its text
    // stored. removeEditBox() called directly closes without reading the field.
    if (field_) field_->releaseFocus();
}

void InputBox::shiftStage(double dy) {
    // Sets an absolute offset rather than adding to it, so shiftStage(0) restores the position
    // whatever shift came before.
    if (platform::SceneManager::exists()) platform::SceneManager::current().stage()->y = dy;
    if (auto layer = overlayLayer()) layer->y = dy;
}

void InputBox::addEditBox() {
    if (editing_ || isRemoved()) return;
    editing_ = true;
    const InputBoxOptions& o = options;
    auto& display = platform::Display::current();
    const auto& stage = display.stage();

    if (shown_) shown_->alpha = 0;

    // The blocker takes every touch; a tap on it ends editing.
    blocker_ = platform::Rect::create(display.contentWidth(), display.contentHeight());
    blocker_->setFillColor(0, 0, 0, 1);
    blocker_->alpha = *o.blockingBoxAlpha;
    blocker_->isHitTestable = true;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    blocker_->addEventListener("touch", [](const platform::DisplayEvent&) { return true; });
    blocker_->addEventListener("tap", [weak](const platform::DisplayEvent&) {
        if (auto self = std::static_pointer_cast<InputBox>(weak.lock())) self->unsetFocus();
        return true;
    });
    // The order of insertion is the stacking order: blocker first, then the box, then the field on
    // top.
    stage->insert(blocker_);

    // The box on the stage, above the blocker, no lower than y 140.
    const platform::Point at = localToContent(0, 0);
    double boxY = at.y;
    if (at.y > KEYBOARD_TOP_Y) {
        // A box at y 500 shifts the scene by -360 and is itself placed at 140; one at y 100 stays
        // there and nothing shifts.
        shiftStage(-(at.y - KEYBOARD_TOP_Y));
        boxY = KEYBOARD_TOP_Y;
    }
    // The box itself moves to the stage, not a copy, so removeEditBox() has to bring it back.
    stage->insert(box_);
    box_->x = at.x;
    box_->y = boxY;

    platform::TextFieldOptions f;
    f.width = *o.width;
    f.height = *o.height;
    f.text = value_;
    f.placeholder = o.placeholder.value_or("");
    f.isSecure = *o.isSecure;
    f.maxLength = *o.maxLength > 0 ? static_cast<std::size_t>(*o.maxLength) : 0;
    f.font = *o.font == "default" ? std::string() : *o.font;
    f.fontSize = 0;
    f.textColor = toColor(*o.fontColor);
    f.align = *o.fontAlign;
    f.hasBackground = false;
    f.inputType = *o.inputType;
    field_ = platform::TextField::create(f);
    field_->x = at.x + *o.box.customPaddingX;
    field_->y = boxY;
    stage->insert(field_);
    field_->setListener([weak](const platform::TextFieldEvent& e) {
        if (auto self = std::static_pointer_cast<InputBox>(weak.lock())) self->onFieldEvent(e);
    });

    display.input().setFocus(nullptr);
    field_->setFocus();
    if (o.onFocusGet) o.onFocusGet();
}

void InputBox::onFieldEvent(const platform::TextFieldEvent& e) {
    if (!editing_) return;
    if (e.phase != "submitted" && e.phase != "ended") return;
    const std::string text = e.text;
    // Runs while editing_ is still true, so the new text starts hidden and removeEditBox() reveals
    // it. onChange receives the stored value, after the length limit.
    updateValue(text);
    if (options.onChange) options.onChange(value_);
    removeEditBox();
}

void InputBox::closeEditing() {
    // Cleared before the focus is released: should that raise another "ended" event,
    // onFieldEvent() ignores it and the change is not reported twice.
    editing_ = false;
    shiftStage(0);
    if (field_) field_->releaseFocus();
}

void InputBox::removeEditBox() {
    if (!editing_) return;
    closeEditing();
    if (shown_) shown_->alpha = 1;
    if (options.onFocusLost) options.onFocusLost();
    if (!isRemoved() && box_ && box_->isValid()) {
        // Index 1 is the bottom of the group, which puts the box back under the text.
        insert(1, box_);
        box_->x = 0;
        box_->y = 0;
    }
    if (field_) field_->removeSelf();
    field_.reset();
    if (blocker_) blocker_->removeSelf();
    blocker_.reset();
}

void InputBox::onRemove() {
    // Removed while editing: end the editing first, so that no blocker and no shifted stage stay.
    if (editing_) {
        closeEditing();
        if (options.onFocusLost) options.onFocusLost();
        if (field_) field_->removeSelf();
        field_.reset();
        if (blocker_) blocker_->removeSelf();
        blocker_.reset();
        // During editing the box hangs on the stage and not in this group, so removing the group
        // would leave it behind.
        if (box_) box_->removeSelf();
    }
    platform::Group::onRemove();
}

}  // namespace core::widget
