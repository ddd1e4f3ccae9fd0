#pragma once
// A titled content box with an optional button under it; base of the shop's category tiles.
#include <functional>
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "game/view/element/button/Text.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::content::list {

class Box : public platform::Group {
public:
    static constexpr double WIDTH = 324, HEIGHT = 423;
    // Between the box and its button, which then stays clear of the main navigation below.
    static constexpr double BUTTON_GAP = 12;
    static std::shared_ptr<Box> create(const std::string& title);

    // A text button centred under the box; without a text or an action, no button.
    void setButton(const std::string& text, std::function<void()> onPress);
    void setResourceButton(double value, const std::string& resource, std::function<void()> onPress);
    // The blinking hint frame around the button; a box without a button is a programming error.
    void showSofthint();
    const std::shared_ptr<button::Text>& getButton() const { return button; }
    const char* typeName() const override { return "game.view.element.content.list.Box"; }

protected:
    void build(const std::string& title);
    void placeButton();
    std::shared_ptr<platform::Image> background;
    std::shared_ptr<button::Text> button;
    std::shared_ptr<core::widget::Text> titleText;
};

}  // namespace game::view::element::content::list
