#pragma once
// Solid shapes: rectangles (optionally with rounded corners), circles and lines. `fill` colours the
// inside; a stroke of strokeWidth > 0 outlines it in strokeColor.
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

class Rect : public DisplayObject {
public:
    static std::shared_ptr<Rect> create(double width, double height, double cornerRadius = 0);

    Rect(double width, double height, double cornerRadius = 0)
        : width_(width), height_(height), cornerRadius(cornerRadius) {}

    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override { setDrawn(width_, w); }
    void setHeight(double h) override { setDrawn(height_, h); }

    Bounds boundsInNode() const override { return sizedBox(width_, height_); }
    const char* typeName() const override { return "Rect"; }

private:
    double width_, height_;

public:
    double cornerRadius;
    double strokeWidth = 0;
    Color strokeColor{0, 0, 0, 1};
    void setStrokeColor(float r, float g, float b, float a = 1) {
        strokeColor = {r, g, b, a};
        invalidateContent();
    }

protected:
    void drawSelf(RenderContext& ctx, const Matrix& world, double alpha) override;
};

// A circle placed like any other object by its box of 2*radius.
class Circle : public DisplayObject {
public:
    static std::shared_ptr<Circle> create(double radius);
    explicit Circle(double radius) : radius(radius) {}

    double radius;
    double strokeWidth = 0;
    Color strokeColor{0, 0, 0, 1};
    void setStrokeColor(float r, float g, float b, float a = 1) { strokeColor = {r, g, b, a}; }

    double width() const override { return 2 * radius; }
    double height() const override { return 2 * radius; }
    void setWidth(double w) override {
        radius = w / 2;
        invalidateContent();
    }
    void setHeight(double h) override {
        radius = h / 2;
        invalidateContent();
    }
    Bounds boundsInNode() const override { return sizedBox(width(), height()); }
    const char* typeName() const override { return "Circle"; }

protected:
    void drawSelf(RenderContext& ctx, const Matrix& world, double alpha) override;
};

// A polyline drawn in `fill` colour, strokeWidth points wide. The object's position is the first
// point; the points are kept relative to it. append() takes a point in the coordinates create() had.
class Line : public DisplayObject {
public:
    static std::shared_ptr<Line> create(double x1, double y1, double x2, double y2);
    Line(double x1, double y1, double x2, double y2);

    void append(double px, double py) {
        points_.push_back({px - origin_.x, py - origin_.y});
        invalidateContent();
    }
    const std::vector<Point>& points() const { return points_; }
    double strokeWidth = 1;

    double width() const override { return boundsInNode().width(); }
    double height() const override { return boundsInNode().height(); }
    Bounds boundsInNode() const override;
    const char* typeName() const override { return "Line"; }

protected:
    void drawSelf(RenderContext& ctx, const Matrix& world, double alpha) override;

private:
    Point origin_;
    std::vector<Point> points_;
};

}  // namespace platform
