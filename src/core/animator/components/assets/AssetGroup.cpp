/*
 * Makes a plain display group and inserts children in the order they are handed over; a custom
 * size adds a backing rectangle and switches on anchoring.
 */
#include "core/animator/components/assets/AssetGroup.h"

#include "core/ClassRegistry.h"
#include "platform/display/Shapes.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.assets.AssetGroup", Asset,
                   [](const AssetArgs& a) { return std::make_shared<AssetGroup>(a); });

std::shared_ptr<platform::Group> AssetGroup::createContainer(const nlohmann::json&, const nlohmann::json*) {
    auto group = platform::Group::create();
    // customSize_ and size_ must be settled before this call, as the rectangle is created here and
    // not resized by this class.
    if (customSize_) {
        auto area = platform::Rect::create(size_.width, size_.height);
        area->alpha = 0;
        group->insert(area);
    }
    return group;
}

bool AssetGroup::shouldAnchorChildren(const nlohmann::json&) const { return customSize_; }

void AssetGroup::addToContainer(platform::Group& container, const std::shared_ptr<Asset>& asset, const nlohmann::json&) {
    container.insert(asset->getDisplayObject());
}

}  // namespace core::animator
