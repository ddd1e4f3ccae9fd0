#pragma once
// A group holds children drawn in order, the last on top. Child positions count from 1 (1 is the
// bottom), as the system numbers them. Inserting on top, removing any child and moving one to the
// front take constant amortised time (a removed child leaves a hole that a later pass closes);
// inserting below the top shifts the children above.
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

class Group : public DisplayObject {
public:
    static std::shared_ptr<Group> create();

    Group() = default;
    ~Group() override;

    // Inserts on top, or at position `index` (from 1; beyond the top means on top). An object held
    // by another group moves out of it. Inserting a removed object, the group into itself or into one
    // of its descendants throws std::logic_error.
    void insert(const DisplayObjectPtr& child);
    void insert(int index, const DisplayObjectPtr& child);
    // Takes the child out without removing it (its parent becomes none).
    bool detach(const DisplayObject* child);
    // child(i)->removeSelf(); false when out of range.
    bool remove(int index);
    // Removes every child, bottom first, in one pass.
    void removeChildren();

    int numChildren() const { return static_cast<int>(children_.size() - holes_); }
    DisplayObjectPtr child(int index) const;  // from 1; null when out of range
    // The children, bottom first (a copy: the group may change while it is walked).
    std::vector<DisplayObjectPtr> children() const;
    std::optional<int> indexOf(const DisplayObject* child) const;  // from 1

    // Places the children as one block by the group's anchor: the box around them is moved so that
    // its anchor point lies at the group's position.
    bool anchorChildren = false;

    // The box around the children in the group's local coordinates (empty when it has none).
    Bounds childrenBounds() const;
    // A group's size is the size of its children's box; setting it does nothing.
    double width() const override { return childrenBounds().width(); }
    double height() const override { return childrenBounds().height(); }

    Matrix localOffset() const override;
    Bounds boundsInNode() const override;
    bool isGroup() const override { return true; }
    const char* typeName() const override { return "Group"; }

    void render(RenderContext& ctx, const Matrix& parentFrame, double parentAlpha) override;
    bool hitTest(const Point& p, const Matrix& parentFrame, std::vector<DisplayObjectPtr>& hits) override;

protected:
    void addContentBounds(const Matrix& parentFrame, Bounds& out) const override;
    void renderChildren(RenderContext& ctx, const Matrix& childFrame, double alpha);
    bool hitTestChildren(const Point& p, const Matrix& childFrame, std::vector<DisplayObjectPtr>& hits);
    void onRemove() override;

private:
    friend class DisplayObject;
    // Closes the holes unless the children are being walked; false when holes remain.
    bool compact() const;
    // The slot of the child at `index` (from 1); the holes are counted over when they remain.
    std::size_t slotOf(int index) const;
    void moveToFront(DisplayObject* child);
    void moveToBack(DisplayObject* child);

    // Children in drawing order; null slots are holes left by removed children.
    mutable std::vector<DisplayObjectPtr> children_;
    mutable std::size_t holes_ = 0;
    int walking_ = 0;  // drawing or hit testing is going over children_
};

// A group of a fixed width and height that clips the drawing of its children and their hits to its
// box. Its children count from the centre of the box.
class Container : public Group {
public:
    static std::shared_ptr<Container> create(double width, double height);

    Container(double width, double height) : width_(width), height_(height) {}

    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override { setDrawn(width_, w); }
    void setHeight(double h) override { setDrawn(height_, h); }

    Matrix localOffset() const override;
    Bounds boundsInNode() const override { return sizedBox(width_, height_); }
    const char* typeName() const override { return "Container"; }

    void render(RenderContext& ctx, const Matrix& parentFrame, double parentAlpha) override;
    bool hitTest(const Point& p, const Matrix& parentFrame, std::vector<DisplayObjectPtr>& hits) override;

protected:
    void addContentBounds(const Matrix& parentFrame, Bounds& out) const override;

private:
    double width_, height_;
};

}  // namespace platform
