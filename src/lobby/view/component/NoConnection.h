#pragma once
// The no-connection screen: black over the whole stage, taking every touch, the text
// "global"/"noConnection" in the middle and a "Restart" button below it. Pressing the button
// restarts the client through the lobby's application controller, then runs onRestart; the
// restart removes the screen.
#include <functional>
#include <memory>

#include "core/widget/Button.h"
#include "platform/display/Group.h"

namespace lobby::view::component {

class NoConnection : public platform::Group {
public:
    // Makes the screen on top of the display stage.
    static std::shared_ptr<NoConnection> create(std::function<void()> onRestart);

    const std::shared_ptr<core::widget::Button>& getRestartButton() const { return restartButton_; }
    const char* typeName() const override { return "lobby.view.component.NoConnection"; }

private:
    void build();

    std::function<void()> onRestart_;
    std::shared_ptr<core::widget::Button> restartButton_;
};

}  // namespace lobby::view::component
