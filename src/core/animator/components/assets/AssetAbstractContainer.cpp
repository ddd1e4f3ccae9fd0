/*
 * Builds a container and then its children, each of which may be a container that runs the same
 * code again. The shared list of open containers ties these levels together: it limits the depth
 * and shows when an asset would end up inside itself. A bad child entry is reported and skipped,
 * so its siblings are still built.
 */
#include "core/animator/components/assets/AssetAbstractContainer.h"

#include "core/animator/AssetFactory.h"

#include <algorithm>

namespace core::animator {

platform::DisplayObjectPtr AssetAbstractContainer::createAsset(const nlohmann::json& config,
                                                              const nlohmann::json* effectConfig,
                                                              const std::string& tag) {
    auto container = createContainer(config, effectConfig);
    if (shouldAnchorChildren(config)) container->anchorChildren = true;
    object_ = container;  // children read this container's size as their parent's
    auto children = config.find("children");
    if (children == config.end() || !children->is_array()) return container;
    auto& building = context_->building;
    // The list holds the containers around this one, so with 16 open the next is still created but
    // stays empty.
    if (building.size() >= AnimatorContext::MAX_NESTING) {
        report().warn(path("children"), "containers nest deeper than " + std::to_string(AnimatorContext::MAX_NESTING) +
                                            "; the children are left out");
        return container;
    }
    building.push_back(&config);
    // Takes the entry off on every way out, exceptions included; one left behind would make later
    // uses of this asset look like self-containment.
    struct Pop {
        std::vector<const nlohmann::json*>& b;
        ~Pop() { b.pop_back(); }
    } pop{building};
    for (std::size_t i = 0; i < children->size(); ++i) {
        const auto& child = (*children)[i];
        const std::string childPath = path("children[" + std::to_string(i) + "]");
        if (!child.is_object() || !child.contains("name") || !child["name"].is_string()) {
            report().warn(childPath, "a child entry needs a name");
            continue;
        }
        const std::string childName = child["name"].get<std::string>();
        // This container is on the list as well, so a direct child of itself is caught like a
        // longer loop A, B, A. The same asset twice as siblings is allowed, since the first is off
        // the list by then.
        if (const auto* c = context_->findAsset(childName); c && std::find(building.begin(), building.end(), c) != building.end()) {
            report().warn(childPath + ".name", "the asset \"" + childName + "\" would contain itself; left out");
            continue;
        }
        // Tags add up with depth: "_a" here and "1" in the entry hand "_a1" to the child.
        const std::string childTag = tag + resolver().text(child, "tag").value_or("");
        const nlohmann::json* t = child.contains("transformation") ? &child["transformation"] : nullptr;
        auto asset = args_.assetFactory->create(shared_from_this(), childName, t, childTag,
                                                childPath + ".name");
        if (asset) addToContainer(*container, asset, child);
    }
    return container;
}

}  // namespace core::animator
