/*
 * Supplies the hooks of a container asset whose children are stacked by a group widget:
 * createContainer makes the widget, and addToContainer hands it a child's display object with the
 * offset and alignment of that child's entry.
 */
#include "core/animator/components/assets/AssetGrid.h"

#include "core/ClassRegistry.h"
#include "core/widget/Group.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.assets.AssetGrid", Asset,
                   [](const AssetArgs& a) { return std::make_shared<AssetGrid>(a); });

std::shared_ptr<platform::Group> AssetGrid::createContainer(const nlohmann::json& config, const nlohmann::json*) {
    core::widget::GroupPadding padding;
    if (auto p = resolver().json(config, "padding"); p && p->is_object()) {
        padding.head = resolver().number(*p, "head");
        padding.tail = resolver().number(*p, "tail");
    }
    const std::string alignment = resolver().text(config, "alignment").value_or("");
    return core::widget::Group::create(alignment == "horizontal" ? "horizontal" : "", padding);
}

bool AssetGrid::shouldAnchorChildren(const nlohmann::json& config) const {
    auto t = config.find("transformation");
    // Only the presence of a key counts: an anchorX of 0 still anchors the children.
    return t != config.end() && t->is_object() && (t->contains("anchorX") || t->contains("anchorY"));
}

void AssetGrid::addToContainer(platform::Group& container, const std::shared_ptr<Asset>& asset,
                               const nlohmann::json& child) {
    // The downcast is unchecked and relies on createContainer having made a core::widget::Group.
    auto& grid = static_cast<core::widget::Group&>(container);
    grid.add(asset->getDisplayObject(), resolver().number(child, "offset").value_or(0), resolver().text(child, "alignment"));
}

}  // namespace core::animator
