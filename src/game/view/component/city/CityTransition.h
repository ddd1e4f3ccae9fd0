#pragma once
// The fading of the city's furniture (the HUD objects) and of its place labels; every transition
// and timer carries the transition's own tag, so cancel() and clear() stop all of it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace game::view::component::city {

class CityTransition {
public:
    static constexpr double HUD_FADE_IN_MS = 300;
    static constexpr double LABELS_DELAY_MS = 100, LABELS_IN_MS = 500, LABELS_SHOWN_MS = 1500, LABELS_OUT_MS = 250,
                            HUD_BACK_MS = 500;

    CityTransition(std::vector<platform::DisplayObjectPtr> labelObjects, std::vector<platform::DisplayObjectPtr> hudObjects);

    // The HUD objects anew (the view elements carried across scenes may be other objects on a
    // later visit).
    void setHudObjects(std::vector<platform::DisplayObjectPtr> hudObjects) { hud = std::move(hudObjects); }
    const std::vector<platform::DisplayObjectPtr>& getHudObjects() const { return hud; }
    void prepare();
    // The flag changes nothing.
    void start(bool hasLabels);
    void showLabels();
    void cancel();
    void clear();
    const std::string& getTag() const { return tag; }

private:
    void stop();
    void fade(const std::vector<platform::DisplayObjectPtr>& objects, double alpha, double time, std::function<void()> onComplete);
    std::vector<platform::DisplayObjectPtr> labels, hud;
    std::string tag;
};

}  // namespace game::view::component::city
