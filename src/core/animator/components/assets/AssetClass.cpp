/*
 * Builds a display object by looking up the configured class name in the class registry and
 * passing it the resolved arguments; a name the registry cannot build is reported and yields null.
 */
#include "core/animator/components/assets/AssetClass.h"

#include "core/ClassRegistry.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.assets.AssetClass", Asset,
                   [](const AssetArgs& a) { return std::make_shared<AssetClass>(a); });

platform::DisplayObjectPtr AssetClass::createAsset(const nlohmann::json& config, const nlohmann::json*,
                                                   const std::string&) {
    const std::string name = resolver().text(config, "class").value_or("");
    auto& registry = core::ClassRegistry::instance();
    // Checked first, so the arguments are resolved only for a name that can be built.
    if (!registry.canBuild<platform::DisplayObject, ClassArguments>(name)) {
        report().warn(path("class"), "unknown class \"" + name + "\"");
        return nullptr;
    }
    ClassArguments arguments = resolver().arguments(config, "arguments");
    return registry.build<platform::DisplayObject>(name, arguments);
}

}  // namespace core::animator
