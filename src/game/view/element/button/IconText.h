#pragma once
// A button of the bare state frames of its sheet ("active", "pressed", ...) with an icon frame of
// the same sheet over it and an optional multi-line label to the right of the frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/widget/Text.h"
#include "game/view/element/button/Abstract.h"

namespace game::view::element::button {

struct IconTextLabel {
    std::string content;
    std::optional<double> width{};
    std::optional<double> height{};   // the height of the "active" frame by default
    std::optional<double> offsetX{};  // 0 by default
};

struct IconTextOptions {
    std::optional<IconTextLabel> text{};
    std::optional<std::string> icon{};  // a frame name of the sheet
};

class IconText : public Abstract {
public:
    static std::shared_ptr<IconText> create(const std::string& type, std::function<void()> onPress,
                                            const std::string& imageType = "png", IconTextOptions options = {});
    IconText(const std::string& type, std::function<void()> onPress, const std::string& imageType);

    void setText(const IconTextLabel& text);
    void setIcon(const std::string& icon);

    const std::shared_ptr<core::widget::Text>& getLabel() const { return label_; }
    const platform::DisplayObjectPtr& getIcon() const { return icon_; }

    const char* typeName() const override { return "game.view.element.button.IconText"; }

protected:
    std::string getImageName(const std::string& state) override { return state; }
    void onStateChange(const std::string& state) override;

private:
    double activeFrameWidth() const;
    double activeFrameHeight() const;

    std::shared_ptr<core::widget::Text> label_;
    platform::DisplayObjectPtr icon_{};
};

}  // namespace game::view::element::button
