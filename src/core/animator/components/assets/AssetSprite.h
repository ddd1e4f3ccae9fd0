#pragma once
// "sprite": a sprite of the sheet "filename" playing "sequenceData" with the time and iterations of
// the first sprite effect of its list; with a custom size it is shown at exactly that size.
#include "core/animator/components/assets/Asset.h"

namespace core::animator {

class AssetSprite : public Asset {
public:
    using Asset::Asset;

protected:
    platform::DisplayObjectPtr createAsset(const nlohmann::json&, const nlohmann::json*, const std::string&) override;
};

}  // namespace core::animator
