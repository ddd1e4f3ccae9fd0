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
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/animator/Binding.h"
#include "core/animator/Catalogue.h"
#include "platform/display/DisplayObject.h"

namespace core::animator {

struct Size {
    double width = 0, height = 0;
};

// Positions, sizes, scales and tweened values of a layout stay within this many points (or times).
constexpr double MAX_LAYOUT_VALUE = 1e6;
// A finite value within +-MAX_LAYOUT_VALUE (NaN becomes 0).
double boundedValue(double v);

// What every component of one animator shares: the document's binding resolver (with the current
// instance), its fault report, the animator's tag and the place of each configuration in the file.
struct AnimatorContext {
    // What one build may make: an outermost build is the construction, one instantiateAsset or one
    // group start from outside; what it builds inside (children, groups started at once by method
    // effects) counts with it.
    static constexpr std::size_t MAX_OBJECTS = 4096;  // assets and effects
    static constexpr std::size_t MAX_NESTING = 16;    // containers inside containers
    static constexpr std::size_t MAX_GROUP_STARTS = 8;  // groups started from inside a group's start

    BindingResolver resolver;
    DocumentReport report;
    std::string animatorTag;
    nlohmann::json document;

    // Indexes the document's assets; call once the document is in place.
    void indexAssets();
    // The first asset configuration of that name; null when none.
    const nlohmann::json* findAsset(const std::string& name) const;
    // "assets[3]" for an asset configuration of the document; "assets[?]" for one from elsewhere.
    std::string assetPath(const nlohmann::json* assetConfig) const;

    // Counts one object of the current build; false (reported once per build at `path`) beyond
    // MAX_OBJECTS.
    bool spend(const std::string& path);
    // Marks an outermost build for the life of the scope: what it builds is counted afresh.
    class BuildScope {
    public:
        explicit BuildScope(AnimatorContext& c) : c_(c) {
            if (c_.builds_++ == 0) {
                c_.built_ = 0;
                c_.overspent_ = false;
            }
        }
        ~BuildScope() { --c_.builds_; }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        AnimatorContext& c_;
    };
    // Asset configurations of the containers being built, outermost first.
    std::vector<const nlohmann::json*> building;
    // Effect groups being started, outermost first.
    std::vector<std::string> starting;

private:
    std::unordered_map<std::string, const nlohmann::json*> assetsByName_;
    std::unordered_map<const nlohmann::json*, std::size_t> assetPositions_;
    int builds_ = 0;
    std::size_t built_ = 0;
    bool overspent_ = false;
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
