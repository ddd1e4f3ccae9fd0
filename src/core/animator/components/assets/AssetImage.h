#pragma once
// "image": an image of the computed size under "game/assets/", then its "mask", "blendMode",
// "effect" (a filter and its parameters) and "path" (corner offsets), in that order.
#include "core/animator/components/assets/Asset.h"

namespace core::animator {

class AssetImage : public Asset {
public:
    using Asset::Asset;
    // Bloom and Gaussian-blur parameters with their defaults.
    static const std::vector<std::pair<std::string, float>>& bloomDefaults();
    static const std::vector<std::pair<std::string, float>>& blurDefaults();

protected:
    platform::DisplayObjectPtr createAsset(const nlohmann::json&, const nlohmann::json*, const std::string&) override;
};

}  // namespace core::animator
