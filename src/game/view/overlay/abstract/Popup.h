#pragma once
// A window on an orange box centred on the screen, with an optional header line, a content group
// inside fixed margins and a close icon on the window.
#include <memory>
#include <optional>
#include <string>

#include "core/TouchHandler.h"
#include "game/view/overlay/Abstract.h"

namespace game::view::overlay::abstract {

class Popup : public Abstract {
public:
    static constexpr double SIDE_PADDING = 50;
    static constexpr double VERTICAL_PADDING = 70;
    static constexpr double HEADER_HEIGHT = 64;

    Popup();

    void cleanup() override;
    const std::shared_ptr<platform::Group>& getContent() const { return content; }
    const platform::DisplayObjectPtr& getWindow() const { return window; }
    const platform::DisplayObjectPtr& getHeader() const { return title; }
    const char* typeName() const override { return "game.view.overlay.abstract.Popup"; }

protected:
    void onCreate(OverlayEvent& event) override;
    CloseButtonParams getCloseButtonParams() override;

    virtual std::optional<std::string> getTitle(const nlohmann::json& params) {
        (void)params;
        return std::nullopt;
    }
    virtual bool hasHeader() { return true; }
    virtual std::shared_ptr<platform::Group> createContent();
    virtual platform::DisplayObjectPtr createWindow();
    virtual platform::DisplayObjectPtr createHeader(const nlohmann::json& params, const platform::DisplayObjectPtr& window);
    virtual void positionContent();
    // Removes the window and the content and runs onCreate again with the kept params.
    void recreate();
    virtual double getLeftRightContentPadding() const { return SIDE_PADDING; }

    nlohmann::json params = nlohmann::json::object();
    platform::DisplayObjectPtr window;
    std::shared_ptr<platform::Group> content;
    platform::DisplayObjectPtr title;

private:
    std::unique_ptr<core::TouchHandler> windowTouchHandler;
};

}  // namespace game::view::overlay::abstract
