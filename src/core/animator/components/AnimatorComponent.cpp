#include "core/animator/components/AnimatorComponent.h"

namespace core::animator {

std::string AnimatorContext::assetPath(const nlohmann::json* assetConfig) const {
    if (auto it = document.find("assets"); it != document.end() && it->is_array())
        for (std::size_t i = 0; i < it->size(); ++i)
            if (&(*it)[i] == assetConfig) return "assets[" + std::to_string(i) + "]";
    return "assets[?]";
}

bool AnimatorComponent::hasCustomDimensions(const nlohmann::json& c) {
    return c.is_object() && (c.contains("width") || c.contains("height") || c.contains("rWidth") || c.contains("rHeight"));
}

Size AnimatorComponent::computeDimensions(const Size& parent, const nlohmann::json& c) const {
    const auto& r = resolver();
    return {r.number(c, "width").value_or(0) + r.number(c, "rWidth").value_or(0) * parent.width,
            r.number(c, "height").value_or(0) + r.number(c, "rHeight").value_or(0) * parent.height};
}

bool AnimatorComponent::hasCustomPosition(const nlohmann::json& t) {
    if (!t.is_object()) return false;
    for (const char* k : {"ax", "ay", "rx", "ry", "bx", "by"})
        if (t.contains(k)) return true;
    return false;
}

platform::Point AnimatorComponent::getPosition(const Size& parent, const nlohmann::json& t) const {
    const auto& r = resolver();
    return {r.number(t, "ax").value_or(0) + r.number(t, "rx").value_or(0) * parent.width,
            r.number(t, "ay").value_or(0) + r.number(t, "ry").value_or(0) * parent.height};
}

void AnimatorComponent::setAnchor(platform::DisplayObject& o, const nlohmann::json& t) const {
    if (auto v = resolver().number(t, "anchorX")) o.anchorX = *v;
    if (auto v = resolver().number(t, "anchorY")) o.anchorY = *v;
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
    if (auto v = r.number(t, "rotation")) o.rotation = *v;
    if (auto v = r.number(t, "alpha")) o.alpha = std::clamp(*v, 0.0, 1.0);
    if (auto v = r.number(t, "xScale")) o.xScale = *v;
    if (auto v = r.number(t, "yScale")) o.yScale = *v;
    setAnchor(o, t);
    setPosition(parent, o, t);
}

}  // namespace core::animator
