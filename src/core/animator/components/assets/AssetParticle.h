#pragma once
// "particle": the particle group of "filename" with the "emitter" entries in order, the emission
// time of the first effect of its list, and its "blendMode"; entries with "transform" place their
// emitter relative to the asset's own size.
#include "core/animator/components/assets/Asset.h"

namespace core::animator {

class AssetParticle : public Asset {
public:
    using Asset::Asset;
    Size getDimensions() const override { return size_; }

protected:
    platform::DisplayObjectPtr createAsset(const nlohmann::json&, const nlohmann::json*, const std::string&) override;
};

}  // namespace core::animator
