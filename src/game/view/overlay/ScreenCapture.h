#pragma once
// A picture of what the display shows now, taken once into an offscreen texture and then drawn as a
// plain image of the content area's size. Without a renderer (logic tests) it draws nothing.
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/render/Renderer.h"

namespace game::view::overlay {

class ScreenCapture : public platform::DisplayObject {
public:
    // The whole stage except the objects in `hidden` (hidden while the picture is taken).
    static std::shared_ptr<ScreenCapture> captureScreen(const std::vector<platform::DisplayObjectPtr>& hidden = {});
    // `object` alone as it draws now (its filter included), in the stage's coordinates.
    static std::shared_ptr<ScreenCapture> captureObject(const platform::DisplayObjectPtr& object);

    ScreenCapture(double width, double height) : width_(width), height_(height) {}
    double width() const override { return width_; }
    double height() const override { return height_; }
    bool hasPicture() const { return target_ != nullptr; }
    platform::Bounds boundsInNode() const override { return sizedBox(width_, height_); }
    const char* typeName() const override { return "ScreenCapture"; }

protected:
    void drawSelf(platform::RenderContext& ctx, const platform::Matrix& world, double alpha) override;
    void onRemove() override { target_.reset(); }

private:
    template <class Draw>
    void take(Draw draw);
    double width_, height_;
    platform::RenderTargetPtr target_;
};

}  // namespace game::view::overlay
