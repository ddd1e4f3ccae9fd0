#pragma once
// A box showing a text value; a tap opens the platform's text field over it, with a dimming
// blocker, for editing with the keyboard. While editing, the scene stage and the overlay layer are
// shifted up so that the box stands no lower than y 140.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/widget/Text.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/system/TextField.h"

namespace core::widget {

struct InputBoxBoxOptions {
    std::optional<double> rounded{};  // corner radius
    std::optional<std::string> fillColor{}, strokeColor{};
    std::optional<double> strokeWidth{};
    std::optional<bool> hidden{};
    platform::DisplayObjectPtr custom{};  // used as the box instead of a drawn rectangle
    std::optional<double> customPaddingX{};
};

struct InputBoxOptions {
    std::optional<double> width{}, height{};
    std::optional<int> maxLength{};  // bytes; 0 or less: no limit
    std::optional<std::string> font{}, fontColor{}, fontSize{}, fontAlign{};
    std::optional<double> blockingBoxAlpha{};
    std::optional<std::string> autocorrectionType{};
    std::optional<bool> isSecure{};
    std::optional<std::string> inputType{};
    std::optional<std::string> placeholder{};
    std::optional<std::string> placeholderColor{};
    std::function<void(const std::string& text)> onChange{};
    std::function<void()> onFocusGet{}, onFocusLost{};
    std::optional<bool> active{};
    InputBoxBoxOptions box{};
};

class InputBox : public platform::Group {
public:
    static constexpr double KEYBOARD_TOP_Y = 140;

    static std::shared_ptr<InputBox> create(const std::string& value = "", InputBoxOptions options = {});

    InputBox() = default;

    // The options with their defaults filled in.
    InputBoxOptions options;

    void updateValue(const std::string& value);
    const std::string& getValue() const { return value_; }
    void setActive(bool isActive) { options.active = isActive; }
    void setFocus();
    void unsetFocus();
    void addEditBox();
    void removeEditBox();

    bool isEditing() const { return editing_; }
    // The shown text, the box, and while editing the blocker and the field (tests and tools).
    const std::shared_ptr<Text>& shownText() const { return shown_; }
    const platform::DisplayObjectPtr& box() const { return box_; }
    const std::shared_ptr<platform::Rect>& blocker() const { return blocker_; }
    const std::shared_ptr<platform::TextField>& field() const { return field_; }

    const char* typeName() const override { return "core.widget.InputBox"; }

protected:
    void onRemove() override;

private:
    void build(const std::string& value);
    void onFieldEvent(const platform::TextFieldEvent& event);
    void shiftStage(double dy);
    void closeEditing();

    std::string value_;
    platform::DisplayObjectPtr box_{};
    std::shared_ptr<Text> shown_;
    std::shared_ptr<platform::Rect> blocker_;
    std::shared_ptr<platform::TextField> field_;
    bool editing_ = false;
};

}  // namespace core::widget
