#pragma once
// A waypoint on the campaign map: a group at its configured position holding its dotted line, its
// picture (far or near), an invisible 80 x 80 tap area and an optional highlight. A tap opens its
// overlay only while it is active and enabled (the near picture shows).
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/view/component/campaign/path/Path.h"
#include "game/view/component/campaign/waypoint/Images.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace game::view::component::campaign::waypoint {

struct WaypointOptions {
    nlohmann::json waypointConfig;  // x, y, path
    int waypointId = 0;
    bool immediateVisible = true;
    nlohmann::json imageConfig;     // the first entry, shown as the far picture
};

class AbstractWaypoint : public platform::Group {
public:
    static constexpr double CALL_TO_ACTION_DURATION = 1500;
    static constexpr double CALL_TO_ACTION_SCALE_MIN = 0.6, CALL_TO_ACTION_SCALE_MAX = 1.4;
    static constexpr double CLICK_AREA_SIZE = 80, CLICK_AREA_OFFSET_X = -50, CLICK_AREA_OFFSET_Y = -80;
    static constexpr double IMAGE_FADE = 500, WAYPOINT_FADE = 200;

    // Dots first, then the picture; the callback gets the id.
    void fadeIn(std::function<void(int)> callback);
    // Pulses the picture with bloom flashes for 1500 ms, then calls back.
    void callToAction(std::function<void()> callback);
    // The time its dots take to appear.
    double getTransitionTime() const { return path ? path->getTransitionTime() : 0; }
    // Handles a tap on the click area: true when it opened the overlay.
    bool tapWaypoint();

    int getId() const { return id; }
    bool isWaypointEnabled() const { return active && isEnabled; }
    const std::shared_ptr<AbstractImage>& getWaypointImage() const { return waypointImage; }
    const std::shared_ptr<path::Path>& getPath() const { return path; }
    const std::shared_ptr<platform::Rect>& getHighlight() const { return highlight; }
    const std::shared_ptr<platform::Rect>& getClickArea() const { return clickArea; }

protected:
    void build(const WaypointOptions& options);
    void setImage(const nlohmann::json& imageConfig, bool enabled, double transitionTime, std::function<void()> callback = {});
    virtual void fadeInWaypoint(std::function<void(int)> callback);
    void fadeInRelatedWaypoints(std::function<void(int)> callback);
    void showHighlight(double r = 1, double g = 1, double b = 1, double a = 1);
    virtual void openOverlay() {}
    void onRemove() override;

    int id = 0;
    std::shared_ptr<AbstractImage> waypointImage;
    bool active = false, isEnabled = false;
    nlohmann::json callToActionConfig;
    std::shared_ptr<platform::Rect> highlight;
    std::shared_ptr<path::Path> path;
    std::shared_ptr<platform::Rect> clickArea;
    std::string timerTag;

private:
    bool callToActionAnchored = false;
};

}  // namespace game::view::component::campaign::waypoint
