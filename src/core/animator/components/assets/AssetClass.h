#pragma once
// "class": an instance of a display-object class registered under "class" (a module path) with the
// resolved "arguments" list.
#include "core/animator/components/assets/Asset.h"

namespace core::animator {

class AssetClass : public Asset {
public:
    using Asset::Asset;

protected:
    platform::DisplayObjectPtr createAsset(const nlohmann::json&, const nlohmann::json*, const std::string&) override;
};

}  // namespace core::animator
