#pragma once
// The reload screen: an opaque black area over the whole stage that swallows every touch, with a
// box saying that the game reloads fading in above it.
#include <functional>
#include <memory>
#include <string>

#include "core/SuspendResumeHandler.h"
#include "platform/display/Group.h"

namespace lobby::view::component {

class Reloading : public platform::Group, public core::ReloadScreen {
public:
    static constexpr double SHOW_FADE_MS = 500;
    static constexpr double SHOW_WAIT_MS = 1000;
    static constexpr double HIDE_FADE_MS = 300;
    static constexpr double BOX_WIDTH = 400;
    static constexpr double BOX_HEIGHT = 200;

    // Makes the screen on top of the display stage.
    static std::shared_ptr<Reloading> create();

    void show(std::function<void()> onComplete) override;
    void hide(std::function<void()> onComplete) override;
    void remove() override { removeSelf(); }

    const std::shared_ptr<platform::Group>& content() const { return content_; }
    const char* typeName() const override { return "Reloading"; }

protected:
    void onRemove() override;

private:
    void build();

    std::shared_ptr<platform::Group> content_;
    std::string tag_;
};

}  // namespace lobby::view::component
