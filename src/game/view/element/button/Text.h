#pragma once
// The standard text button on the "text" sheet: a frame of its size and colour with a centred
// label in its inner box; the label moves 1 point right and down while pressed. Deactivated it
// shows the "off" frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/widget/Text.h"
#include "game/view/element/button/Abstract.h"
#include "platform/display/Group.h"

namespace game::view::element::button {

struct TextOptions {
    std::optional<std::string> size{};   // "middle" (default) or "small"
    std::optional<std::string> color{};  // "green" (default), "gold", "red"; "grey" for "small"
    std::optional<std::string> text{};
    std::optional<std::string> fontColor{};  // "beige" by default
    std::optional<std::string> fontBorderColor{};
    std::function<void()> onPress{};
};

struct InnerBox {
    double x = 0, y = 0, width = 0, height = 0;
};

class Text : public Abstract {
public:
    static std::shared_ptr<Text> create(TextOptions options = {});

    explicit Text(TextOptions options);

    // The options with their defaults filled in.
    TextOptions options;

    // Draws the label anew with that text (the `text` option keeps the text given at construction).
    virtual void setText(const std::string& text);
    // Stores the colour and redraws the label from the `text` option.
    void setFontColor(const std::string& color);

    static InnerBox innerBoxOf(const std::string& size);
    InnerBox innerBox() const { return innerBoxOf(*options.size); }
    // The label display object (a text widget here, an icon-and-amount group for Resource).
    const platform::DisplayObjectPtr& getLabel() const { return label_; }

    const char* typeName() const override { return "game.view.element.button.Text"; }

protected:
    void init();
    std::string getImageName(const std::string& state) override;
    void onStateChange(const std::string& state) override;
    void onDeactivate() override { setState("inactive"); }
    void onActivate() override { setState("active"); }
    // Makes the label for a text; Resource makes its icon and amount instead.
    virtual platform::DisplayObjectPtr makeLabel(const std::string& text);
    void replaceLabel(const std::string& text);
    void placeLabel();

    platform::DisplayObjectPtr label_{};
    std::string state_ = "active";
};

}  // namespace game::view::element::button
