#pragma once
// Points, axis-aligned bounds and 2D affine matrices of the display tree.
#include <algorithm>
#include <cmath>

namespace platform {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// An axis-aligned box. `empty` marks a box that holds nothing yet (an empty group).
struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool empty = true;

    double width() const { return empty ? 0 : xMax - xMin; }
    double height() const { return empty ? 0 : yMax - yMin; }
    bool contains(double x, double y) const { return !empty && x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
    void add(double x, double y) {
        if (empty) { xMin = xMax = x; yMin = yMax = y; empty = false; return; }
        xMin = std::min(xMin, x); xMax = std::max(xMax, x);
        yMin = std::min(yMin, y); yMax = std::max(yMax, y);
    }
    void add(const Point& p);
    void add(const Bounds& b) {
        if (b.empty) return;
        add(b.xMin, b.yMin);
        add(b.xMax, b.yMax);
    }
};

inline void Bounds::add(const Point& p) { add(p.x, p.y); }

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotate(double degrees) {
        const double r = degrees * 3.14159265358979323846 / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // this * m: m applies first.
    Matrix operator*(const Matrix& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d,
                a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point apply(const Point& p) const { return apply(p.x, p.y); }
    double determinant() const { return a * d - b * c; }
    // The identity when the matrix cannot be inverted (a zero scale).
    Matrix inverse() const {
        const double det = determinant();
        if (det == 0 || !std::isfinite(det)) return {};
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    bool invertible() const { const double det = determinant(); return det != 0 && std::isfinite(det); }
};

}  // namespace platform
