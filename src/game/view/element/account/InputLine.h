#pragma once
// A labelled input row of the account forms: the description, a framed input field with the
// owner's ok or x icon beside it, and an error text under it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/widget/Group.h"
#include "core/widget/InputBox.h"
#include "core/widget/Text.h"
#include "platform/display/Image.h"

namespace game::view::element::account {

struct InputLineInput {
    std::string text;
    std::string type = "default";  // "default", "email", "password" (hides the characters)
    std::optional<int> maxLength;
    bool isLocked = false;
    std::string placeholder;
    std::function<void(const std::string&)> onStatusChange;
    std::function<void()> onFocusLost;
};

class InputLine : public core::widget::Group {
public:
    static constexpr double WIDTH = 420;
    static std::shared_ptr<InputLine> create(const std::string& description, InputLineInput input = {});
    InputLine() : core::widget::Group(false) {}

    std::string getValue() const;
    void showIcon(bool isOkay);
    void clearIcon();
    // An empty or absent text hides the error.
    void showError(const std::optional<std::string>& text);
    const std::shared_ptr<platform::Image>& getOkIcon() const { return okIcon; }
    const std::shared_ptr<platform::Image>& getXIcon() const { return xIcon; }
    const std::shared_ptr<core::widget::Text>& getErrorText() const { return errorText; }
    const std::shared_ptr<core::widget::InputBox>& getField() const { return field; }
    const char* typeName() const override { return "game.view.element.account.InputLine"; }

private:
    std::shared_ptr<core::widget::InputBox> field;
    std::shared_ptr<platform::Group> row, inputGroup;
    std::shared_ptr<platform::Image> okIcon, xIcon;
    std::shared_ptr<core::widget::Text> errorText;
};

}  // namespace game::view::element::account
