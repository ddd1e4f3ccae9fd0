#pragma once
// The fog over the mine: a snapshot of half the content size shown at scale 2, holding the fog
// picture; reveal() erases a soft brush from it, cumulatively (each brush is drawn once onto the
// snapshot's texture through its canvas).
#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Snapshot.h"

namespace game::view::component::mine {

class Shadow {
public:
    static constexpr const char* FOG = "game/assets/img/mine/fog.jpg";
    static constexpr const char* BRUSH = "game/assets/img/mine/shadow_brush.png";
    static constexpr double BRUSH_SIZE = 360;
    static constexpr double RESOLUTION = 0.5;

    struct Options {
        double width = 0, height = 0;  // the snapshot's, in pixels
    };

    // width x height: the content size it covers.
    Shadow(double width, double height);

    std::shared_ptr<platform::Snapshot> canvas;
    Options options;
    std::shared_ptr<platform::Image> blackOut;

    // Erases around the content point (x, y) with a brush of 360 * scale points.
    void reveal(double x, double y, double scale = 1);
    void removeSelf();
    // The top-left corner of the last brush in the snapshot (tests).
    std::pair<double, double> lastBrush() const { return lastBrush_; }
    int revealCount() const { return reveals_; }

private:
    std::pair<double, double> lastBrush_{0, 0};
    int reveals_ = 0;
};

}  // namespace game::view::component::mine
