#pragma once
// What the steps of the world, closing, booster and city sequences share: global event listeners
// and timers that end with the step, fingers, and the game's scenes, overlays, models and
// controllers looked up by name. Every lookup may find nothing (the screen went away): callers
// check, and a step then shows what it can.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Application.h"
#include "core/GlobalEvent.h"
#include "core/TaggedTimer.h"
#include "core/application/view/Manager.h"
#include "core/widget/Button.h"
#include "game/controller/tutorial/Steps.h"
#include "game/view/component/tutorial/TutorialDragging.h"
#include "game/view/component/tutorial/TutorialOverlay.h"

namespace game::controller::tutorial::steps {

class CityStep : public view::component::tutorial::TutorialOverlay {
public:
    using Options = view::component::tutorial::TutorialOverlayOptions;
    using Handler = std::function<void(const nlohmann::json& eventArgs)>;

    static constexpr Options NO_TINT{.hasTinting = false};
    static constexpr Options PASS_THROUGH{.hasTinting = false, .isClickBlocking = false};

    explicit CityStep(TutorialPtr c, Options o = {});

    // The scene name a scene event carries ("sceneName"); "" for anything else.
    static std::string sceneNameOf(const nlohmann::json& eventArgs);
    // The overlay name "OverlayClosed" carries.
    static std::string overlayNameOf(const nlohmann::json& eventArgs);

    static std::shared_ptr<core::Application> game() { return core::gameApplication(); }
    template <class T>
    static std::shared_ptr<T> scene(const std::string& name) {
        auto g = game();
        return g && g->view ? std::dynamic_pointer_cast<T>(g->view->getScene(name)) : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> currentOverlay() {
        auto g = game();
        return g && g->view ? std::dynamic_pointer_cast<T>(g->view->getCurrentOverlay()) : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> model(const std::string& name) {
        auto g = game();
        return g ? g->getModel<T>(name) : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> gameController(const std::string& name) {
        auto g = game();
        return g ? g->getController<T>(name) : nullptr;
    }
    // Sends "Checkpoints.add" for it through the checkpoint controller.
    static void requestCheckpoint(const std::string& group, int id);

protected:
    // Listens to a global event until `handler` returns true or the step goes.
    void listen(const std::string& event, std::function<bool(const nlohmann::json&)> handler);
    // Listens until the event names `name` (its scene, or the overlay for "OverlayClosed").
    void listenFor(const std::string& event, const std::string& name, std::function<void()> then);
    // Runs `fn` after `ms` unless the step has gone by then.
    void after(double ms, std::function<void()> fn);
    // A tapping finger on this step; with a slide from (fromX, fromY) first when `slideFirst`.
    std::shared_ptr<view::component::tutorial::TutorialDragging> tapAt(double x, double y);
    std::shared_ptr<view::component::tutorial::TutorialDragging> slideAndTap(double fromX, double fromY, double x, double y,
                                                                           bool tapAtEnd = true);
    void removeFingers();
    // Runs `before`, then the button's own press, then `after`, for presses while the step is on;
    // releasePresses gives the buttons their own handlers back (never from inside a press).
    void wrapPress(const std::shared_ptr<core::widget::Button>& button, std::function<void()> before,
                   std::function<void()> after = {});
    void releasePresses();
    void stopListening();
    // A white rounded rectangle at opacity 0.5 (circles: radius only), in screen coordinates.
    platform::DisplayObjectPtr glowRect(double x, double y, double w, double h, double radius);
    platform::DisplayObjectPtr glowCircle(double x, double y, double radius);

    void onRemove() override;
    template <class T>
    std::weak_ptr<T> weakSelf() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

private:
    struct WrappedPress {
        std::weak_ptr<core::widget::Button> button;
        std::function<void()> original;
    };
    std::vector<WrappedPress> presses;
    std::vector<core::GlobalEvent::Remover> removers;
    std::vector<std::shared_ptr<view::component::tutorial::TutorialDragging>> fingers;
    std::string timerTag;
};

// The point `fx` of the object's width in and `fy` of its height down from its top-left corner, on screen.
struct ScreenPoint {
    double x = 0, y = 0;
};
ScreenPoint pointIn(const platform::DisplayObjectPtr& object, double fx, double fy);

}  // namespace game::controller::tutorial::steps
