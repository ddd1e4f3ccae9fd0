/*
 * Draws rectangles, circles and lines as coloured triangles without a texture. The drawSelf
 * methods build an outline in the object's own frame and pass it to fillPolygon or strokePath,
 * which map the points through the world matrix and hand the triangles to the renderer. Rect and
 * Circle fill first and stroke over the fill, while Line has a stroke alone. Outlines do not
 * repeat their first point, as the helpers close them.
 */
#include "platform/display/Shapes.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double PI = 3.14159265358979323846;

Vertex vertex(const Matrix& world, double px, double py, const Color& c) {
    const Point p = world.apply(px, py);
    return Vertex{float(p.x), float(p.y), 0, 0, c};
}

// A filled convex polygon (points in the object's frame) as a fan around its centre.
void fillPolygon(RenderContext& ctx, const DisplayObject& o, const Matrix& world, const std::vector<Point>& pts,
                 const Color& c, double cx, double cy) {
    // Fewer than three points enclose no area. Otherwise there is one triangle per edge, so 36
    // points give 108 vertices; the fan is right only while the centre sees the whole outline.
    if (pts.size() < 3) return;
    std::vector<Vertex> v;
    v.reserve(pts.size() * 3);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % pts.size()];
        v.push_back(vertex(world, cx, cy, c));
        v.push_back(vertex(world, a.x, a.y, c));
        v.push_back(vertex(world, b.x, b.y, c));
    }
    ctx.renderer.drawTriangles(nullptr, v, o.blendMode, o.drawFilter(), ctx.mask);
}

// Segments of `width` centred on the path, each extended by half the width at both ends so that
// corners are covered.
void strokePath(RenderContext& ctx, const DisplayObject& o, const Matrix& world, const std::vector<Point>& pts,
                bool closed, double width, const Color& c) {
    if (pts.size() < 2 || width <= 0) return;
    std::vector<Vertex> v;
    // A closed path has one more segment, from the last point back to the first: four points give
    // 4 segments closed and 3 open.
    const std::size_t n = closed ? pts.size() : pts.size() - 1;
    const double hw = width / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const Point a = pts[i], b = pts[(i + 1) % pts.size()];
        double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        // Points that coincide have no direction, and dividing by the length would give NaN. A
        // line whose ends are equal therefore draws nothing.
        if (len == 0) continue;
        dx /= len;
        dy /= len;
        // (nx, ny) reaches half the width sideways and (ex, ey) half the width along the segment.
        // For width 4 from (0, 0) to (10, 0) the corners are (-2, 2), (12, 2), (12, -2) and (-2,
        // -2).
        const double nx = -dy * hw, ny = dx * hw, ex = dx * hw, ey = dy * hw;
        const Vertex p0 = vertex(world, a.x - ex + nx, a.y - ey + ny, c);
        const Vertex p1 = vertex(world, b.x + ex + nx, b.y + ey + ny, c);
        const Vertex p2 = vertex(world, b.x + ex - nx, b.y + ey - ny, c);
        const Vertex p3 = vertex(world, a.x - ex - nx, a.y - ey - ny, c);
        v.insert(v.end(), {p0, p1, p2, p0, p2, p3});
    }
    if (!v.empty()) ctx.renderer.drawTriangles(nullptr, v, o.blendMode, nullptr, ctx.mask);
}

Color withAlpha(Color c, double alpha) {
    c.a = static_cast<float>(c.a * std::clamp(alpha, 0.0, 1.0));
    return c;
}

}  // namespace

// ---- Rect ----

std::shared_ptr<Rect> Rect::create(double width, double height, double cornerRadius) {
    return makeDisplayObject<Rect>(width, height, cornerRadius);
}

void Rect::drawSelf(RenderContext& ctx, const Matrix& world, double a) {
    if (width_ <= 0 || height_ <= 0) return;
    const Bounds b = sizedBox(width_, height_);
    // The radius stops at half the shorter side so that the arcs cannot overlap: 50 on a box of
    // 100 by 40 becomes 20. A negative radius gives square corners.
    const double r = std::clamp(cornerRadius, 0.0, std::min(width_, height_) / 2);
    std::vector<Point> outline;
    if (r <= 0) {
        outline = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
    } else {
        const int steps = 8;
        // The order of the centres has to match the start angles below: the corner at xMax, yMin
        // begins at -90 degrees and each next one a quarter turn later. Another order would make
        // the outline cross itself.
        const Point centres[4] = {{b.xMax - r, b.yMin + r}, {b.xMax - r, b.yMax - r}, {b.xMin + r, b.yMax - r}, {b.xMin + r, b.yMin + r}};
        for (int corner = 0; corner < 4; ++corner) {
            const double from = -PI / 2 + corner * PI / 2;
            // Both ends of the arc are included, 9 points a corner; the straight sides arise from
            // joining one arc's end to the next arc's start.
            for (int i = 0; i <= steps; ++i) {
                const double t = from + (PI / 2) * i / steps;
                outline.push_back({centres[corner].x + r * std::cos(t), centres[corner].y + r * std::sin(t)});
            }
        }
    }
    const Color c = drawColor(a);
    // A fully transparent fill is skipped, but the stroke has its own colour and is still drawn.
    if (c.a > 0) {
        if (r <= 0) drawBox(ctx, nullptr, world, width_, height_, c);
        else fillPolygon(ctx, *this, world, outline, c, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    if (strokeWidth > 0) strokePath(ctx, *this, world, outline, true, strokeWidth, withAlpha(strokeColor, a));
}

// ---- Circle ----

std::shared_ptr<Circle> Circle::create(double radius) { return makeDisplayObject<Circle>(radius); }

void Circle::drawSelf(RenderContext& ctx, const Matrix& world, double a) {
    if (radius <= 0) return;
    const Bounds b = sizedBox(width(), height());
    const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    // Segments grow with the radius within limits: radius 10 gets 24, 50 gets 50 and 200 gets 96.
    // The radius is taken in the object's own units, before the world matrix scales it.
    const int steps = std::clamp(static_cast<int>(radius), 24, 96);
    std::vector<Point> outline;
    for (int i = 0; i < steps; ++i) {
        const double t = 2 * PI * i / steps;
        outline.push_back({cx + radius * std::cos(t), cy + radius * std::sin(t)});
    }
    const Color c = drawColor(a);
    if (c.a > 0) fillPolygon(ctx, *this, world, outline, c, cx, cy);
    if (strokeWidth > 0) strokePath(ctx, *this, world, outline, true, strokeWidth, withAlpha(strokeColor, a));
}

// ---- Line ----

std::shared_ptr<Line> Line::create(double x1, double y1, double x2, double y2) {
    return makeDisplayObject<Line>(x1, y1, x2, y2);
}

Line::Line(double x1, double y1, double x2, double y2) {
    x = x1;
    y = y1;
    // Kept apart from x and y, so append() still works in the original coordinates after the line
    // has moved. A line from (10, 20) to (50, 40) stores (0, 0) and (40, 20); appending (60, 20)
    // then stores (50, 0).
    origin_ = {x1, y1};
    points_ = {{0, 0}, {x2 - x1, y2 - y1}};
}

// Pads each point by half the stroke width, so a level line of length 100 and width 4 measures 104
// by 4 and a flat line still has a height.
Bounds Line::boundsInNode() const {
    Bounds b;
    const double hw = strokeWidth / 2;
    for (const Point& p : points_) {
        b.add(p.x - hw, p.y - hw);
        b.add(p.x + hw, p.y + hw);
    }
    return b;
}

void Line::drawSelf(RenderContext& ctx, const Matrix& world, double a) {
    strokePath(ctx, *this, world, points_, false, strokeWidth, drawColor(a));
}

}  // namespace platform
