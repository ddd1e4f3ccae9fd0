/*
 * Turns an asset's name and tag into a built asset, with its checks placed before anything is
 * constructed: the configuration must exist, its type must be one the class registry can build,
 * and spend() must agree. Faults of the layout end in a null result, so callers have to test what
 * they get.
 */
#include "core/animator/AssetFactory.h"

#include "core/ClassRegistry.h"
#include "core/ProgrammingError.h"

#include <exception>

namespace core::animator {

AssetFactory::AssetFactory(ContextPtr context, GetAssetConfig getAssetConfig, GetEffectConfig getEffectConfig,
                           OnCreateAsset onCreate)
    : context_(std::move(context)),
      getAssetConfig_(std::move(getAssetConfig)),
      getEffectConfig_(std::move(getEffectConfig)),
      onCreate_(std::move(onCreate)) {}

std::shared_ptr<Asset> AssetFactory::create(const std::shared_ptr<AnimatorParent>& parent, const std::string& name,
                                            const nlohmann::json* transformation, const std::string& tag,
                                            const std::string& referencePath) {
    const nlohmann::json* config = getAssetConfig_(name, tag);
    if (!config) {
        if (referencePath.empty())
            throw ProgrammingError("Animator: no asset \"" + name + "\" in " + context_->report.file());
        context_->report.warn(referencePath, "unknown asset \"" + name + "\"");
        return nullptr;
    }
    const std::string type = config->is_object() ? textField(*config, "type") : "";
    const std::string className = Asset::className(type);
    auto& registry = core::ClassRegistry::instance();
    // A configuration that is no object, or whose type is absent or not a text, arrives here with
    // an empty type and is reported like an unregistered one.
    if (type.empty() || !registry.canBuild<Asset, AssetArgs>(className)) {
        context_->report.warn(context_->assetPath(config) + ".type", "unknown asset type \"" + type + "\"");
        return nullptr;
    }
    const std::string path = context_->assetPath(config);
    if (!context_->spend(referencePath.empty() ? path : referencePath)) return nullptr;
    // A layout is outside input: an asset whose class refuses its arguments or files is left out.
    try {
        // The asset receives a raw pointer to this factory, so the factory has to outlive any use
        // the asset makes of it.
        auto asset = registry.build<Asset>(className, AssetArgs{context_, this, getEffectConfig_, onCreate_});
        // An init() that returns false gives null without a warning from here; only exceptions are
        // reported below.
        if (!asset->init(parent, name, *config, tag, transformation)) return nullptr;
        return asset;
    } catch (const std::exception& e) {
        context_->report.warn(path, "the asset \"" + name + tag + "\" cannot be built: " + e.what());
        return nullptr;
    }
}

}  // namespace core::animator
