#pragma once
// The overlay layer of one application: a display group on top of the display stage holding the
// overlays on a stack, opening them by name with a transition, closing the top one, a queue of
// overlays to show later, and the overlay events on the global event bus.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Group.h"
#include "platform/scene/SceneEffect.h"

namespace core::application::layer {

// What an overlay's create, show, hide and destroy operations get.
struct OverlayEvent {
    std::string name;                  // "create", "show", "hide", "destroy"
    std::optional<std::string> phase;  // "will" or "did" for show and hide
    nlohmann::json params;             // create and show: the options' params; else null
};

// The operations of an overlay that the manager drives; overlays are built by module path
// ("game.view.overlay." + name) without arguments.
class Overlay : public platform::Group {
public:
    virtual void create(const OverlayEvent&) {}
    virtual void show(const OverlayEvent&) {}
    virtual void cleanup() {}
    virtual void hide(const OverlayEvent&) {}
    virtual void destroy(const OverlayEvent&) {}
    const char* typeName() const override { return "Overlay"; }
};

struct OverlayOptions {
    nlohmann::json params = nlohmann::json::object();
    std::function<void()> onComplete;
    bool keepOverlays = false;
    std::optional<std::string> showEffect;  // "zoomOutInFade" when absent
    std::optional<std::string> hideEffect;
    std::optional<double> time;             // ms; 200 when absent
    std::optional<std::string> name;        // hideOverlay only
};

// A transition effect of the scene manager; an unknown name gives "zoomOutInFade". Overlays use
// only its start and end values, without easing.
platform::SceneEffect lookupEffect(const std::string& name);

class OverlayLayerManager : public platform::Group {
public:
    static constexpr const char* DEFAULT_EFFECT = "zoomOutInFade";
    static constexpr double DEFAULT_TIME_MS = 200;
    static constexpr const char* OVERLAY_PACKAGE = "game.view.overlay.";

    // Makes the layer on top of the display stage.
    static std::shared_ptr<OverlayLayerManager> create();

    struct Entry {
        std::string overlayName;
        OverlayOptions options;
        std::shared_ptr<Overlay> instance;
    };

    bool showOverlay(const std::string& overlayName, OverlayOptions options = {});
    bool hideOverlay(OverlayOptions options = {});
    void queueOverlay(const std::string& overlayName, OverlayOptions options = {});
    bool showQueuedOverlay(std::optional<std::string> overlayName = std::nullopt, double delay = 0);
    std::shared_ptr<Overlay> getCurrentOverlay() const;
    std::optional<std::string> getCurrentOverlayName() const;
    void updateLayering();

    bool hasQueuedOverlay(const std::string& overlayName) const;
    // The shown overlays, bottom first; an overlay being hidden is no longer among them.
    const std::vector<Entry>& shownOverlays() const { return stack_; }
    // After a restart dropped every suspend listener: registers the queue's listener again when
    // it had one.
    void registerSuspendListenerAgain();

    const char* typeName() const override { return "OverlayLayerManager"; }

protected:
    void onRemove() override;

private:
    void open(const std::string& overlayName, OverlayOptions options);
    void hideEntry(Entry entry, OverlayOptions hideOptions);
    void closeAll(std::function<void()> then);
    void registerSuspendListener();
    std::shared_ptr<OverlayLayerManager> self();

    std::vector<Entry> stack_;  // top last
    std::vector<std::pair<std::string, OverlayOptions>> queue_;
    std::string transitionTag_;
    std::optional<std::string> timerTag_;
    std::function<void()> suspendListenerRemover_;
};

}  // namespace core::application::layer
