#pragma once
// A display group built from a JSON layout ("game/config/animator/<name>.json") and a data binding,
// with timed effects in named effect groups. This is the animator's core: the asset types "group",
// "grid", "class", "image", "rect" and "text", and the effect types "transition" and "method".
//
// Layout: {"assets": [assetConfig...], "effects": {group: {listName: [effectConfig...]}}}.
// An asset: name, type, instantiate, transformation {ax, ay, alpha, xScale, yScale, rotation,
// anchorX, anchorY}, width, height; "group"/"grid": children [{name, tag, transformation, offset,
// alignment}] (a child without a tag takes its container's tag), "grid": isHorizontal ("horizontal" for a row); "image": filePath; "rect": color;
// "text": text, fontSize, fontColor, horizontalAlign, verticalAlign, multiline, borderColor;
// "class": class (module path), arguments (a list). An effect: type and params; "transition":
// params {time, delay, transition, iterations} plus the end values (alpha, x, y, xScale, yScale,
// rotation); "method": params {method}, a bound callback run after the delay.
// A value {"binding": name} stands for the binding value of that name in the instance's binding
// (the entry of the asset's registry name, completed by "global").
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Group.h"

namespace core::animator {

using BindingValues = std::map<std::string, std::any>;
using DataBinding = std::map<std::string, BindingValues>;
using ClassArguments = std::vector<std::any>;

// One built asset: its display object.
class AnimatorAsset {
public:
    explicit AnimatorAsset(platform::DisplayObjectPtr object) : object_(std::move(object)) {}
    const platform::DisplayObjectPtr& getDisplayObject() const { return object_; }

private:
    platform::DisplayObjectPtr object_;
};

class Animator : public platform::Group {
public:
    static constexpr const char* DIRECTORY = "game/config/animator/";

    // fileName: a resource path ("game/config/animator/legend/OrbBar.json"). A layout that cannot be
    // read or decoded is a ProgrammingError.
    static std::shared_ptr<Animator> create(const std::string& fileName, DataBinding dataBinding = {});
    // From a decoded layout (tools and tests).
    static std::shared_ptr<Animator> createFromConfig(nlohmann::json config, DataBinding dataBinding = {});

    platform::DisplayObjectPtr getDisplayObject(const std::string& name) const;
    std::shared_ptr<AnimatorAsset> instantiateAsset(const std::string& configName, const std::string& tag = "",
                                                    const std::string& effectGroupName = "default");
    // Starts every effect of the group; a group the layout lacks is a ProgrammingError.
    void startEffectGroup(const std::string& groupName);
    bool hasEffectGroup(const std::string& groupName) const;
    const std::string& animatorTag() const { return tag_; }

    const char* typeName() const override { return "core.animator.Animator"; }

protected:
    void onRemove() override;

private:
    void build();
    platform::DisplayObjectPtr buildAsset(const std::string& name, const std::string& tag,
                                          const nlohmann::json* transformation, double parentW, double parentH);
    const nlohmann::json* assetConfig(const std::string& name) const;
    std::any resolve(const nlohmann::json& value, const std::string& instance) const;
    nlohmann::json resolveJson(const nlohmann::json& value, const std::string& instance) const;
    void runEffect(const std::string& listName, const nlohmann::json& effect);

    nlohmann::json config_;
    DataBinding binding_;
    std::string tag_;
    std::map<std::string, platform::DisplayObjectPtr> assets_;
};

}  // namespace core::animator
