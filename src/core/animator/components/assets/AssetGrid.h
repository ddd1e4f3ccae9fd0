#pragma once
// "grid": a stacking group; "alignment" "horizontal" stacks left to right, anything else top to
// bottom; "padding" {head, tail}; each child with its entry's "offset" and "alignment". It anchors
// its children as one block when its transformation gives anchorX or anchorY. Parent size: 0 by 0.
#include "core/animator/components/assets/AssetAbstractContainer.h"

namespace core::animator {

class AssetGrid : public AssetAbstractContainer {
public:
    using AssetAbstractContainer::AssetAbstractContainer;

protected:
    std::shared_ptr<platform::Group> createContainer(const nlohmann::json& assetConfig,
                                                     const nlohmann::json* effectConfig) override;
    bool shouldAnchorChildren(const nlohmann::json& assetConfig) const override;
    void addToContainer(platform::Group& container, const std::shared_ptr<Asset>& animatorAsset,
                        const nlohmann::json& child) override;
};

}  // namespace core::animator
