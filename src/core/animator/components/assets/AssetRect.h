#pragma once
// "rect": a rectangle of the computed size; "params" strokeWidth, strokeColor and fillColor (each
// colour red, green, blue, alpha from 0 to 1; a missing channel counts 0, alpha 1).
#include "core/animator/components/assets/Asset.h"

namespace core::animator {

class AssetRect : public Asset {
public:
    using Asset::Asset;

protected:
    platform::DisplayObjectPtr createAsset(const nlohmann::json&, const nlohmann::json*, const std::string&) override;
};

}  // namespace core::animator
