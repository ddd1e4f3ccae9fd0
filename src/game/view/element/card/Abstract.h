#pragma once
// A two-sided card view of one card model: a front that shows the card and a back that hides it.
// It switches and flips between the faces (moving the faces' corners) and tilts the front.
#include <functional>
#include <memory>
#include <string>

#include "game/model/Card.h"
#include "game/view/element/card/SnapshotOrGroup.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Group.h"

namespace game::view::element::card {

class Abstract : public platform::Group {
public:
    static constexpr double FLIP_COLLAPSE_RATIO = 0.5;
    static constexpr double TILT_FACTOR = 0.3;

    explicit Abstract(std::shared_ptr<model::Card> model);

    std::shared_ptr<model::Card> model;
    std::string side = "front";
    std::shared_ptr<SnapshotOrGroup> front, back;

    virtual void showBack();
    virtual void showFront();
    double getWidth() const;
    double getHeight() const;
    // Turns the card to its other side in `duration` ms; direction "fromLeft", "fromRight",
    // "fromTop" or "fromBottom" (any other swaps the faces undistorted at half time).
    void flip(double duration, const std::string& direction, std::function<void()> onFinish = {});
    // Distorts the front at once; tilt(0, 0) makes it flat.
    void tilt(double percentHorizontal, double percentVertical);

    // The corner offsets of a face of w x h collapsed for a flip direction (all 0 for other names).
    static platform::QuadPath collapsedCorners(const std::string& direction, double w, double h);
    // The tilt's corner offsets for a front of w x h.
    static platform::QuadPath tiltCorners(double percentHorizontal, double percentVertical, double w, double h);
    static std::string oppositeDirection(const std::string& direction);

    const std::string& getTransitionTag() const { return transitionTag; }
    const char* typeName() const override { return "card.Abstract"; }

protected:
    // Adds the faces: the back first, hidden, then the front above it.
    void setFaces(std::shared_ptr<SnapshotOrGroup> backFace, std::shared_ptr<SnapshotOrGroup> frontFace);
    void onRemove() override;

    std::string transitionTag;
};

}  // namespace game::view::element::card
