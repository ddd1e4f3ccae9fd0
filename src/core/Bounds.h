#pragma once
// An axis-aligned rectangle given by its corners.

namespace core {

class Bounds {
public:
    struct Point {
        double x = 0;
        double y = 0;
        bool operator==(const Point&) const = default;
    };

    Bounds(double minX, double minY, double maxX, double maxY) : min_{minX, minY}, max_{maxX, maxY} {}

    Point getMin() const { return min_; }
    Point getMax() const { return max_; }
    Point getCenter() const { return {(min_.x + max_.x) / 2, (min_.y + max_.y) / 2}; }

    // Edges included.
    bool isInside(double x, double y) const { return x >= min_.x && x <= max_.x && y >= min_.y && y <= max_.y; }

    // True when one of the other rectangle's four corners lies inside this one. A rectangle that
    // covers this one without a corner inside it does not count.
    bool isIntersect(double minX, double minY, double maxX, double maxY) const {
        return isInside(minX, minY) || isInside(maxX, minY) || isInside(minX, maxY) || isInside(maxX, maxY);
    }

private:
    Point min_;
    Point max_;
};

}  // namespace core
