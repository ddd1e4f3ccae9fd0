#pragma once
// A thing on the city map: its picture and its icon.
#include <memory>
#include <optional>
#include <string>

#include "game/view/component/city/map/buildings/BuildingIcon.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::city::map {

class CityObject : public platform::Group {
public:
    static constexpr const char* IMAGE_DIRECTORY = "game/assets/img/city/";

    // The picture "game/assets/img/city/<imageName>.png" at the object's origin.
    void addImage(const std::string& imageName, double width, double height);
    const std::shared_ptr<platform::Image>& getImage() const { return image; }
    // Replaces the icon by a new one at (x, y).
    void addIcon(double x, double y, std::optional<double> level, bool canUpgrade, double gold, bool isInProgress,
                 double goldIconOffsetY);

protected:
    std::shared_ptr<platform::Image> image;
    std::shared_ptr<buildings::BuildingIcon> buildingIcon;
};

}  // namespace game::view::component::city::map
