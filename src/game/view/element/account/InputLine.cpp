/*
 * Assembles a form row from a description, a framed text field with two stacked status icons, and
 * an error text. The field's change and focus events go straight to the owner's callbacks; the row
 * judges no input itself. The owner answers by calling the icon and error methods, which just
 * switch visibility and text on parts made at creation.
 */
#include "game/view/element/account/InputLine.h"
#include "core/AssetLoader.h"

#include "game/view/element/3sliced/3Sliced.h"

namespace game::view::element::account {
namespace {
constexpr double ICON_SIZE = 36;
}

std::shared_ptr<InputLine> InputLine::create(const std::string& description, InputLineInput input) {
    auto line = platform::makeDisplayObject<InputLine>();
    line->add(core::widget::Text::create(description, {.width = WIDTH,
                                                       .height = 70,
                                                       .fontSize = "header3",
                                                       .fontColor = "black",
                                                       .verticalAlign = "center",
                                                       .horizontalAlign = "center"}));
    line->row = platform::Group::create();
    line->inputGroup = platform::Group::create();
    auto frame = threeSliced::ThreeSliced::create({.width = WIDTH});
    line->inputGroup->insert(frame);
    const double frameHeight = frame->contentHeight();
    core::widget::InputBoxOptions o;
    // Leaves 72 for the sides, 36 each: a 348 wide field in the 420 wide row starts at x 36.
    o.width = WIDTH - 72;
    o.height = 35;
    // Without a limit from the owner the input box keeps its own default.
    if (input.maxLength) o.maxLength = *input.maxLength;
    o.fontSize = "input";
    o.fontColor = "black";
    o.placeholder = input.placeholder;
    o.placeholderColor = "301000";
    o.inputType = input.type;
    // Only the exact type "password" hides the characters.
    o.isSecure = input.type == "password";
    o.onChange = input.onStatusChange;
    o.onFocusLost = input.onFocusLost;
    o.active = !input.isLocked;
    // The sliced frame behind the field is the visible border, so the input box's own is hidden.
    o.box.hidden = true;
    o.box.customPaddingX = 36;
    line->field = core::widget::InputBox::create(input.text, o);
    line->field->x = (WIDTH - line->field->contentWidth()) / 2;
    line->field->y = (frameHeight - line->field->contentHeight()) / 2;
    line->inputGroup->insert(line->field);
    line->row->insert(line->inputGroup);
    // The loop walks over the addresses of both members, which lets it fill each one and pick the
    // file name by comparing addresses. Both icons get the same place, 5 to the right of the row's
    // width and centred on the frame, e.g. y 17 for a frame 70 high, so at most one should be
    // visible.
    for (auto* icon : {&line->okIcon, &line->xIcon}) {
        *icon = core::AssetLoader::instance().newImageRect(std::string("game/assets/img/ui/settings/icons/") +
                                            (icon == &line->okIcon ? "ok" : "x") + ".png",
                                        ICON_SIZE, ICON_SIZE);
        (*icon)->x = WIDTH + 5;
        (*icon)->y = (frameHeight - ICON_SIZE) / 2;
        (*icon)->isVisible = false;
        line->row->insert(*icon);
    }
    line->add(line->row);
    line->errorText = core::widget::Text::create("", {.width = WIDTH,
                                                     .height = 70,
                                                     .multiline = true,
                                                     .fontSize = "info",
                                                     .fontColor = "red",
                                                     .horizontalAlign = "center"});
    // Hidden until showError receives a text.
    line->errorText->isVisible = false;
    line->add(line->errorText);
    return line;
}

// A line without a field yet reads as empty.
std::string InputLine::getValue() const { return field ? field->getValue() : ""; }

void InputLine::showIcon(bool isOkay) {
    // Setting both flags each time keeps the two overlapping icons exclusive.
    okIcon->isVisible = isOkay;
    xIcon->isVisible = !isOkay;
}

void InputLine::clearIcon() {
    okIcon->isVisible = false;
    xIcon->isVisible = false;
}

void InputLine::showError(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        // The old text stays in the object, so visibility, not the text, tells whether an error is
        // showing.
        errorText->isVisible = false;
        return;
    }
    errorText->setText(*text);
    errorText->isVisible = true;
}

}  // namespace game::view::element::account
