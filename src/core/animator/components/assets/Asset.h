#pragma once
// The asset types of animator layouts ("type" of an asset configuration, first letter raised):
// group, grid, class, image, particle, rect, sprite, text. Each builds one display object from its
// configuration; containers build their children through the asset factory. The classes register
// under their module paths ("core.animator.components.assets.AssetGroup", ...).
//
// A type that cannot build its object from the configuration (a missing sprite effect, an unknown
// class, a text without options) reports the layout fault and builds nothing; the rest of the
// layout goes on.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/animator/components/AnimatorComponent.h"

namespace core::animator {

class AssetFactory;
class Asset;

// The callbacks of one effect group that the asset types use.
using GetEffectConfig = std::function<const nlohmann::json*(const std::string& listName)>;
using OnCreateAsset = std::function<void(const std::string& registryName, const std::string& type,
                                         const std::shared_ptr<Asset>& asset)>;

struct AssetArgs {
    ContextPtr context;
    AssetFactory* assetFactory = nullptr;
    GetEffectConfig getEffectConfig;
    OnCreateAsset onCreate;
};

class Asset : public AnimatorComponent, public AnimatorParent, public std::enable_shared_from_this<Asset> {
public:
    explicit Asset(AssetArgs args);

    // Builds the display object for `parent`: `transformation` replaces the configuration's own for
    // this build (a container's child entry). False when nothing was built.
    bool init(const std::shared_ptr<AnimatorParent>& parent, const std::string& name, const nlohmann::json& assetConfig,
              const std::string& tag, const nlohmann::json* transformation = nullptr);

    const platform::DisplayObjectPtr& getDisplayObject() const { return object_; }
    std::shared_ptr<AnimatorParent> getAnimatorParent() const { return parent_.lock(); }
    Size getDimensions() const override { return {0, 0}; }
    const std::string& type() const { return type_; }

    // The type's name as layouts write it: "Group" and "group" are the same.
    static std::string className(const std::string& type);

protected:
    // The display object of the configuration; `effectConfig` is the effect list registered under
    // the asset's registry name in the group being built (null when none).
    virtual platform::DisplayObjectPtr createAsset(const nlohmann::json& assetConfig, const nlohmann::json* effectConfig,
                                                   const std::string& tag) = 0;
    Size parentSize() const;
    // The path of a key of this asset's configuration, for reports.
    std::string path(const std::string& key) const { return path_ + "." + key; }

    AssetArgs args_;
    std::weak_ptr<AnimatorParent> parent_;
    platform::DisplayObjectPtr object_;
    std::string name_, type_, path_;
    Size size_{};
    bool customSize_ = false;
};

// Whether a layout's file name stays inside "game/assets/" (no parent steps, no absolute path).
bool isAssetPath(const std::string& path);
// Whether a sheet, particle, emitter, mask or sound name is one name (letters, digits, "_", "-" and
// single points), so that it cannot lead a path elsewhere.
bool isResourceName(const std::string& name);

}  // namespace core::animator
