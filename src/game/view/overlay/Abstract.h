#pragma once
// Base of every overlay: a full-screen click area that keeps every touch from the scene below, a
// background (blurred screen capture, image or dimmed rectangle) that fades in once the overlay has
// appeared, an optional close button, and the manager's create, show, hide and destroy calls turned
// into hooks. Subclasses build their content into `view`.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/TouchHandler.h"
#include "core/application/layer/OverlayLayerManager.h"
#include "core/helper/tutorialHelper.h"
#include "game/view/element/button/Icon.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Transitions.h"

namespace game::view::overlay {

using OverlayEvent = core::application::layer::OverlayEvent;

struct OverlayBaseOptions {
    bool closeOnTapEmpty = true;
    double backgroundAlpha = 0.7;
    bool closeButton = false;
    // Run by closeOverlay() right after it asked for the hide.
    std::function<void()> close;
    // Window size of popups; heightAuto: the content's height decides (plain popups only).
    std::optional<double> width, height;
    bool heightAuto = false;
    double contentWidth = 0, contentHeight = 0;
};

class Abstract : public core::application::layer::Overlay, public core::helper::tutorialHelper::TutorialPublisher {
public:
    static constexpr const char* CAPTURE_SCREEN = "captureScreen";
    static constexpr double BLUR_SIZE = 40;
    static constexpr double BLUR_SIGMA = 10;
    static constexpr double DEFAULT_BACKGROUND_SHOW_MS = 300;
    static constexpr double BACKGROUND_HIDE_MS = 300;
    static constexpr double CLOSE_BUTTON_INSET = 5;
    static constexpr double CLOSE_BUTTON_BORDER = 20;

    Abstract();

    OverlayBaseOptions options;

    void create(const OverlayEvent& event) override;
    void show(const OverlayEvent& event) override;
    void hide(const OverlayEvent& event) override;
    void destroy(const OverlayEvent& event) override;

    // A tap on the empty area: closes the overlay when closeOnTapEmpty is set; always handled.
    virtual bool onTap(const core::TouchEvent& event);
    // Asks the game's view manager to hide its top overlay, then runs options.close at once.
    void closeOverlay();
    // The engine's tap on the click area: swallowed.
    virtual bool tap(const platform::DisplayEvent& event);

    const std::shared_ptr<platform::Group>& getView() const { return view; }
    const platform::DisplayObjectPtr& getBackground() const { return background; }
    const std::shared_ptr<element::button::Icon>& getCloseButton() const { return closeButton; }
    const std::shared_ptr<platform::Rect>& getClickArea() const { return clickArea; }
    const char* typeName() const override { return "game.view.overlay.Abstract"; }

protected:
    struct CloseButtonParams {
        std::string icon;
        platform::DisplayObjectPtr object;
    };

    virtual void onCreate(OverlayEvent& event);
    virtual CloseButtonParams getCloseButtonParams();
    virtual void createCloseButton();
    virtual void beforeShow(const OverlayEvent&) {}
    virtual void onShow(const OverlayEvent&) {}
    virtual void beforeHide(const OverlayEvent&) {}
    virtual void onHide(const OverlayEvent&, const std::function<void()>& callback) { callback(); }
    virtual void onDestroy(const OverlayEvent&) {}

    platform::DisplayObjectPtr background;
    std::shared_ptr<element::button::Icon> closeButton;
    std::unique_ptr<core::TouchHandler> touchHandler;
    std::shared_ptr<platform::Group> view;

private:
    void buildBackground();
    void removeCloseButton();

    std::shared_ptr<platform::Rect> clickArea;
    std::optional<std::string> backgroundImage;
    platform::TransitionHandle backgroundTransition;
    platform::DisplayObject::ListenerId tapListener = 0;
};

}  // namespace game::view::overlay
