#pragma once
// Builds the effects of one effect group: computes each start from the configured delays and
// triggers, constructs the class of its type through the class registry and creates it on the
// asset registered under the effect list's name.
#include <functional>
#include <memory>
#include <string>

#include "core/animator/components/assets/Asset.h"
#include "core/animator/components/effects/Effect.h"

namespace core::animator {

struct AssetEntry {
    std::string type;
    std::shared_ptr<Asset> animatorComponent;
};

using AssetProvider = std::function<const AssetEntry*(const std::string& name)>;
using OnCreateEffect = std::function<void(const std::string& effectName, const std::string& effectType,
                                          const std::shared_ptr<Effect>& effect)>;

class EffectFactory {
public:
    static constexpr int MAX_TRIGGER_DEPTH = 32;

    EffectFactory(ContextPtr context, std::string groupName, GetEffectConfig getEffectConfig,
                  AssetProvider assetProvider, OnCreateEffect onCreate, OnRemove onRemove);

    // The effect for the list `name` (position `index` from 0 in it); null when nothing was built.
    std::shared_ptr<Effect> create(const std::string& name, const nlohmann::json& effectConfig, std::size_t index);
    // The start in ms of an effect: its delay plus its trigger offset; none for a broken trigger
    // (reported at `path`).
    std::optional<double> startTime(const nlohmann::json& effectConfig, const std::string& path, int depth = 0) const;

private:
    ContextPtr context_;
    std::string groupName_;
    GetEffectConfig getEffectConfig_;
    AssetProvider assetProvider_;
    OnCreateEffect onCreate_;
    OnRemove onRemove_;
};

}  // namespace core::animator
