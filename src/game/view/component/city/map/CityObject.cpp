/*
 * Gives a map object its picture and its icon, each of which can be replaced by calling the same
 * method again. The old display object is removed before the new one takes its place in the group
 * and in the member.
 */
#include "game/view/component/city/map/CityObject.h"

#include "core/AssetLoader.h"

namespace game::view::component::city::map {

void CityObject::addImage(const std::string& imageName, double width, double height) {
    if (image) image->removeSelf();
    image = core::AssetLoader::instance().newImageRect(IMAGE_DIRECTORY + imageName + ".png", width, height);
    // The picture goes in at a fixed index, whereas the icon is appended.
    insert(1, image);
}

void CityObject::addIcon(double x, double y, std::optional<double> level, bool canUpgrade, double gold, bool isInProgress,
                         double goldIconOffsetY) {
    if (buildingIcon) buildingIcon->removeSelf();
    // The icon is a new object, so callbacks set on the previous one, such as onGoldTap, have to
    // be set again.
    buildingIcon = buildings::BuildingIcon::create({.level = level,
                                                    .canUpgrade = canUpgrade,
                                                    .goldAmount = gold,
                                                    .upgradeInProgress = isInProgress,
                                                    .goldIconOffsetY = goldIconOffsetY});
    buildingIcon->x = x;
    buildingIcon->y = y;
    insert(buildingIcon);
}

}  // namespace game::view::component::city::map
