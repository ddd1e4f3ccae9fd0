#pragma once
// A snapshot draws its own group into a texture of its size and shows that texture as one picture.
// The texture is drawn again when something inside the group changes (its objects raise the
// snapshot's dirty flag) or after invalidate(); otherwise the texture is shown as it is. The group's coordinates count from the
// snapshot's top-left corner; the group is not on the stage.
// The canvas is a second group: invalidateCanvas() draws what it holds onto the texture without
// clearing what is there, after which the canvas is emptied (its objects removed).
#include <memory>

#include "platform/display/Group.h"

namespace platform {

class Snapshot : public DisplayObject {
public:
    static std::shared_ptr<Snapshot> create(double width, double height);
    Snapshot(double width, double height);
    ~Snapshot() override;

    const std::shared_ptr<Group>& group() const { return group_; }
    const std::shared_ptr<Group>& canvas() const { return canvas_; }

    // Draws the group again at the next draw. Changes inside the group (see
    // DisplayObject::invalidateContent) call it themselves.
    void invalidate() {
        dirty_ = true;
        invalidateContent();
    }
    void invalidateCanvas() { canvasDirty_ = true; }
    bool isInvalid() const { return dirty_; }
    Color clearColor{0, 0, 0, 0};

    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override;
    void setHeight(double h) override;

    Bounds boundsInNode() const override { return sizedBox(width_, height_); }
    const char* typeName() const override { return "Snapshot"; }
    // The group's coordinates (the snapshot's top-left corner) in stage coordinates.
    Matrix contentFrame() const { return worldMatrix() * Matrix::translate(-anchorX * width_, -anchorY * height_); }
    // The texture drawn so far (null before the first draw).
    const RenderTargetPtr& target() const { return target_; }

protected:
    void drawSelf(RenderContext& ctx, const Matrix& world, double alpha) override;
    void onRemove() override;

private:
    friend class DisplayObject;
    void refresh(RenderContext& ctx);

    double width_, height_;
    std::shared_ptr<Group> group_;
    std::shared_ptr<Group> canvas_;
    RenderTargetPtr target_;
    Renderer* targetOf_ = nullptr;
    bool dirty_ = true;
    bool canvasDirty_ = false;
};

}  // namespace platform
