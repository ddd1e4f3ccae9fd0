#pragma once
// A picture of another display object: at its first draw the source is drawn once, in its own
// frame (anchor, position, rotation and scale left out) and at full resolution, into a texture that
// the capture shows from then on. The source is not moved and not held.
#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform {

class Capture : public DisplayObject {
public:
    static std::shared_ptr<Capture> create(const DisplayObjectPtr& source);
    explicit Capture(const DisplayObjectPtr& source);

    double width() const override { return box_.width(); }
    double height() const override { return box_.height(); }
    Bounds boundsInNode() const override { return sizedBox(width(), height()); }
    bool isCaptured() const { return target_ != nullptr; }
    const char* typeName() const override { return "Capture"; }

protected:
    void drawSelf(RenderContext& ctx, const Matrix& world, double alpha) override;
    void onRemove() override;

private:
    std::weak_ptr<DisplayObject> source_;
    Bounds box_;  // the source's extent in its own frame
    RenderTargetPtr target_;
};

}  // namespace platform
