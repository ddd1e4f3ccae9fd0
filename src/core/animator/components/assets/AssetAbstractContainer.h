#pragma once
// A container asset: builds its container, then each child entry in order through the asset
// factory (the container as parent, its tag followed by the entry's tag), adding each to it.
#include "core/animator/components/assets/Asset.h"
#include "platform/display/Group.h"

namespace core::animator {

class AssetAbstractContainer : public Asset {
public:
    using Asset::Asset;

protected:
    platform::DisplayObjectPtr createAsset(const nlohmann::json& assetConfig, const nlohmann::json* effectConfig,
                                           const std::string& tag) override;
    virtual std::shared_ptr<platform::Group> createContainer(const nlohmann::json& assetConfig,
                                                             const nlohmann::json* effectConfig) = 0;
    virtual bool shouldAnchorChildren(const nlohmann::json& assetConfig) const = 0;
    virtual void addToContainer(platform::Group& container, const std::shared_ptr<Asset>& animatorAsset,
                                const nlohmann::json& child) = 0;
};

}  // namespace core::animator
