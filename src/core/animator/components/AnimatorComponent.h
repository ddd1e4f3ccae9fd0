#pragma once
// The base of the animator's asset and effect types, with the placement rules of layouts.
//
// Parent size: the animator's is the content area; a "group" asset's its own size (0 by 0 without
// one); a "grid" asset's 0 by 0; a "particle" asset's its own size.
// Size: width = width + rWidth * parent width, height = height + rHeight * parent height (missing
// keys count 0); custom when any of the four keys is given.
// Transformation: rotation, alpha, xScale, yScale, then anchorX, anchorY, each when given; then,
// when any of ax, ay, rx, ry, bx, by is given, x = ax + rx * parent width and y = ay + ry * parent
// height (so a transformation with only ax also sets y to 0); otherwise the position stays.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/animator/Binding.h"
#include "core/animator/Catalogue.h"
#include "platform/display/DisplayObject.h"

namespace core::animator {

struct Size {
    double width = 0, height = 0;
};

// What every component of one animator shares: the document's binding resolver (with the current
// instance), its fault report, the animator's tag and the place of each configuration in the file.
struct AnimatorContext {
    BindingResolver resolver;
    DocumentReport report;
    std::string animatorTag;
    nlohmann::json document;
    // "assets[3]" for an asset configuration of the document; "assets[?]" for one from elsewhere.
    std::string assetPath(const nlohmann::json* assetConfig) const;
};
using ContextPtr = std::shared_ptr<AnimatorContext>;

// The animator or a containing asset.
class AnimatorParent {
public:
    virtual ~AnimatorParent() = default;
    virtual Size getDimensions() const = 0;
};

class AnimatorComponent {
public:
    virtual ~AnimatorComponent() = default;

    // Reads a key through the binding rules.
    std::any getValue(const nlohmann::json& config, const std::string& key) const {
        return context_->resolver.read(config, key);
    }

    static bool hasCustomDimensions(const nlohmann::json& assetConfig);
    Size computeDimensions(const Size& parent, const nlohmann::json& assetConfig) const;
    static bool hasCustomPosition(const nlohmann::json& transform);
    // (x, y) of a positioned transformation.
    platform::Point getPosition(const Size& parent, const nlohmann::json& transform) const;
    void setAnchor(platform::DisplayObject& object, const nlohmann::json& transform) const;
    void setPosition(const Size& parent, platform::DisplayObject& object, const nlohmann::json& transform) const;
    void applyTransform(const Size& parent, platform::DisplayObject& object, const nlohmann::json& transform) const;

protected:
    explicit AnimatorComponent(ContextPtr context) : context_(std::move(context)) {}
    const BindingResolver& resolver() const { return context_->resolver; }
    const DocumentReport& report() const { return context_->report; }

    ContextPtr context_;
};

}  // namespace core::animator
