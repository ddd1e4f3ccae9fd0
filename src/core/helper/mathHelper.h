/*
 * Stateless constants and functions for ranges and plane geometry on doubles.
 */
#pragma once
// helper.math
#include <algorithm>
#include <cmath>
#include <numbers>

namespace core::helper::mathHelper {

inline constexpr double PI = std::numbers::pi;
inline constexpr double HALF_PI = std::numbers::pi / 2;
inline constexpr double TWO_PI = std::numbers::pi * 2;

// Both ends count as inside. With min > max, or with NaN as an argument, the result is false.
inline bool isValueInRange(double value, double min, double max) { return min <= value && value <= max; }

// Edges included.
inline bool isPointInRect(double pointX, double pointY, double rectLeft, double rectTop, double rectWidth,
                          double rectHeight) {
    // A width of 0 leaves only points whose x equals rectLeft.
    return rectLeft <= pointX && pointX <= rectLeft + rectWidth && rectTop <= pointY && pointY <= rectTop + rectHeight;
}

// std::hypot avoids overflow in the squares; (0, 0) to (3, 4) gives 5.
inline double distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// max(value, min), then min(that, max): with min > max the result is max.
inline double clamp(double value, double min, double max) { return std::min(std::max(value, min), max); }

}  // namespace core::helper::mathHelper
