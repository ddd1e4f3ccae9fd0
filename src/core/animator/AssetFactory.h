#pragma once
// Builds assets of a layout by name for one effect group: looks the configuration up (which makes
// name plus tag the current binding instance), constructs the class of its type through the class
// registry and builds it.
#include <functional>
#include <memory>
#include <string>

#include "core/animator/components/assets/Asset.h"

namespace core::animator {

using GetAssetConfig = std::function<const nlohmann::json*(const std::string& name, const std::string& tag)>;

class AssetFactory {
public:
    AssetFactory(ContextPtr context, GetAssetConfig getAssetConfig, GetEffectConfig getEffectConfig,
                 OnCreateAsset onCreate);

    // The built asset, or null when nothing was built. A name the layout lacks is reported at
    // `referencePath` (the child entry naming it); with no path (a call from code) it is a
    // ProgrammingError.
    std::shared_ptr<Asset> create(const std::shared_ptr<AnimatorParent>& parent, const std::string& name,
                                  const nlohmann::json* transformation, const std::string& tag,
                                  const std::string& referencePath = {});

private:
    ContextPtr context_;
    GetAssetConfig getAssetConfig_;
    GetEffectConfig getEffectConfig_;
    OnCreateAsset onCreate_;
};

}  // namespace core::animator
