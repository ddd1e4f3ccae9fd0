#pragma once
// A ring of segments radiating from a centre like the hours of a clock face, the last pointing
// straight up. Segments are turned on (first image) and off (second image) from the last one on.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::meters {

class CurvedSegmentMeter : public platform::Group {
public:
    static std::shared_ptr<CurvedSegmentMeter> create(std::string onImageName, std::string offImageName, double imageSizeX,
                                                      double imageSizeY, int maxNumItems,
                                                      std::optional<int> numStartItems = std::nullopt);

    // Ignored whole when it would pass the maximum.
    void turnOn(int num = 1);
    // Ignored whole when it would go below 0.
    void turnOff(int num = 1);

    int getLastOnIndex() const { return lastOn; }
    // The image of segment i (from 1); null when it has none.
    std::shared_ptr<platform::Image> getSegment(int i) const;
    const char* typeName() const override { return "game.view.element.meters.CurvedSegmentMeter"; }

private:
    void draw(int i, const std::string& imageName);
    std::string onImageName, offImageName;
    double sizeX = 0, sizeY = 0;
    int maxNumItems = 0;
    int lastOn = 0;
    std::map<int, std::shared_ptr<platform::Image>> segments;
};

}  // namespace game::view::element::meters
