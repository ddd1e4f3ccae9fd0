#pragma once
// An on/off switch: a tap flips the state, reports it, swaps the background and the label at once
// and slides the handle to its side in 200 ms.
#include <functional>
#include <memory>

#include "core/TouchHandler.h"
#include "core/widget/Text.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element {

class Toggle : public platform::Group {
public:
    static constexpr double HANDLE_OFF_X = -12, HANDLE_ON_X = 70, SLIDE_MS = 200;
    static std::shared_ptr<Toggle> create(bool startState = false, std::function<void(bool)> onChange = {});

    void update();
    bool getState() const { return state; }
    // The tap's work: flip, report, redraw.
    void toggle();
    // Shows that state without reporting it (a change the owner takes back).
    void setState(bool newState) {
        state = newState;
        update();
    }
    const std::shared_ptr<platform::Image>& getHandle() const { return handle; }
    std::string getLabelText() const { return label ? label->text : ""; }
    const char* typeName() const override { return "game.view.element.Toggle"; }

private:
    bool state = false;
    std::function<void(bool)> onChange;
    std::shared_ptr<platform::Image> background, handle;
    std::shared_ptr<core::widget::Text> label;
    std::unique_ptr<core::TouchHandler> touch;
};

}  // namespace game::view::element
