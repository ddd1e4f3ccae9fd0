#pragma once
// "group": a display group; with a custom size a fully transparent rectangle of that size lies first
// at its origin and the group anchors its children as one block. Parent size for its children: its
// own size, or 0 by 0 without one.
#include "core/animator/components/assets/AssetAbstractContainer.h"

namespace core::animator {

class AssetGroup : public AssetAbstractContainer {
public:
    using AssetAbstractContainer::AssetAbstractContainer;
    Size getDimensions() const override { return customSize_ ? size_ : Size{}; }

protected:
    std::shared_ptr<platform::Group> createContainer(const nlohmann::json& assetConfig,
                                                     const nlohmann::json* effectConfig) override;
    bool shouldAnchorChildren(const nlohmann::json& assetConfig) const override;
    void addToContainer(platform::Group& container, const std::shared_ptr<Asset>& animatorAsset,
                        const nlohmann::json& child) override;
};

}  // namespace core::animator
