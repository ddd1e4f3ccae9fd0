/*
 * Holds the asset lookup and build budget shared by one animator's components, and turns layout
 * numbers into sizes and placement. The index has to be built once the document is in place,
 * because name lookups and report paths work with addresses inside it. Numbers are read through
 * the binding resolver and bounded before they reach a display object.
 */
#include "core/animator/components/AnimatorComponent.h"

#include <algorithm>
#include <cmath>

namespace core::animator {

// NaN is caught first because std::clamp would hand it back unchanged; infinities end at plus or
// minus 1e6.
double boundedValue(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -MAX_LAYOUT_VALUE, MAX_LAYOUT_VALUE);
}

void AnimatorContext::indexAssets() {
    // Both maps hold pointers into the document, so replacing it or changing its assets array
    // calls for a new index. Without an assets array both stay empty.
    assetsByName_.clear();
    assetPositions_.clear();
    auto it = document.find("assets");
    if (it == document.end() || !it->is_array()) return;
    assetsByName_.reserve(it->size());
    assetPositions_.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& a = (*it)[i];
        // Entries that are not objects get a position too. The key is the address, so even an
        // equal copy of a configuration is reported as "assets[?]".
        assetPositions_.emplace(&a, i);
        if (a.is_object()) assetsByName_.emplace(textField(a, "name"), &a);  // the first of a name wins
    }
}

const nlohmann::json* AnimatorContext::findAsset(const std::string& name) const {
    auto it = assetsByName_.find(name);
    return it == assetsByName_.end() ? nullptr : it->second;
}

std::string AnimatorContext::assetPath(const nlohmann::json* assetConfig) const {
    auto it = assetPositions_.find(assetConfig);
    return it == assetPositions_.end() ? "assets[?]" : "assets[" + std::to_string(it->second) + "]";
}

bool AnimatorContext::spend(const std::string& path) {
    // Object 4096 still passes and the next is refused. The flag limits the report to one until
    // the next outermost BuildScope resets it together with the count.
    if (built_ < MAX_OBJECTS) {
        ++built_;
        return true;
    }
    if (!overspent_) {
        overspent_ = true;
        report.warn(path, "the layout builds more than " + std::to_string(MAX_OBJECTS) + " objects at once; the rest is left out");
    }
    return false;
}

bool AnimatorComponent::hasCustomDimensions(const nlohmann::json& c) {
    return c.is_object() && (c.contains("width") || c.contains("height") || c.contains("rWidth") || c.contains("rHeight"));
}

// Width 10 with rWidth 0.5 in a parent 200 wide gives 10 + 0.5 * 200 = 110; in a parent of 0 by 0
// only the 10 remains.
Size AnimatorComponent::computeDimensions(const Size& parent, const nlohmann::json& c) const {
    const auto& r = resolver();
    return {boundedValue(r.number(c, "width").value_or(0) + r.number(c, "rWidth").value_or(0) * parent.width),
            boundedValue(r.number(c, "height").value_or(0) + r.number(c, "rHeight").value_or(0) * parent.height)};
}

bool AnimatorComponent::hasCustomPosition(const nlohmann::json& t) {
    if (!t.is_object()) return false;
    for (const char* k : {"ax", "ay", "rx", "ry", "bx", "by"})
        if (t.contains(k)) return true;
    return false;
}

platform::Point AnimatorComponent::getPosition(const Size& parent, const nlohmann::json& t) const {
    const auto& r = resolver();
    return {boundedValue(r.number(t, "ax").value_or(0) + r.number(t, "rx").value_or(0) * parent.width),
            boundedValue(r.number(t, "ay").value_or(0) + r.number(t, "ry").value_or(0) * parent.height)};
}

void AnimatorComponent::setAnchor(platform::DisplayObject& o, const nlohmann::json& t) const {
    if (auto v = resolver().number(t, "anchorX")) o.anchorX = boundedValue(*v);
    if (auto v = resolver().number(t, "anchorY")) o.anchorY = boundedValue(*v);
}

void AnimatorComponent::setPosition(const Size& parent, platform::DisplayObject& o, const nlohmann::json& t) const {
    if (!hasCustomPosition(t)) return;
    const auto p = getPosition(parent, t);
    o.x = p.x;
    o.y = p.y;
}

void AnimatorComponent::applyTransform(const Size& parent, platform::DisplayObject& o, const nlohmann::json& t) const {
    if (!t.is_object()) return;
    const auto& r = resolver();
    if (auto v = r.number(t, "rotation")) o.rotation = boundedValue(*v);
    // Alpha has its own narrower range: 1.5 becomes 1 and -0.2 becomes 0.
    if (auto v = r.number(t, "alpha")) o.alpha = std::clamp(*v, 0.0, 1.0);
    if (auto v = r.number(t, "xScale")) o.xScale = boundedValue(*v);
    if (auto v = r.number(t, "yScale")) o.yScale = boundedValue(*v);
    setAnchor(o, t);
    setPosition(parent, o, t);
}

}  // namespace core::animator
