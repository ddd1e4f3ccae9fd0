/*
 * Draws a ring of images by turning each one about the point (sizeY, sizeY). create lays out the
 * segments with the off image; turnOn and turnOff then redraw just the ones that change and move
 * lastOn, the index of the last lit segment.
 */
#include "game/view/element/meters/CurvedSegmentMeter.h"
#include "core/AssetLoader.h"

namespace game::view::element::meters {

std::shared_ptr<CurvedSegmentMeter> CurvedSegmentMeter::create(std::string onImage, std::string offImage, double x,
                                                               double y, int maxItems, std::optional<int> startItems) {
    auto meter = platform::makeDisplayObject<CurvedSegmentMeter>();
    meter->onImageName = std::move(onImage);
    meter->offImageName = std::move(offImage);
    meter->sizeX = x;
    meter->sizeY = y;
    meter->maxNumItems = maxItems;
    // With fewer start items than the maximum, the higher segments have no image until turnOn
    // reaches them.
    const int start = startItems.value_or(maxItems);
    for (int i = 1; i <= start; ++i) meter->draw(i, meter->offImageName);
    return meter;
}

void CurvedSegmentMeter::draw(int i, const std::string& imageName) {
    // The old image of the segment is taken off first, or it would stay in the group beside the
    // new one.
    if (auto old = segments.find(i); old != segments.end() && old->second) old->second->removeSelf();
    auto image = core::AssetLoader::instance().newImageRect(imageName, sizeX, sizeY);
    // Bottom-centre on the ring's centre, turned clockwise about it.
    image->anchorX = 0.5;
    image->anchorY = 1;
    image->x = sizeY;
    image->y = sizeY;
    // With 12 segments, number 3 is turned by 90 degrees and number 12 by 360, straight up.
    image->rotation = maxNumItems > 0 ? i * 360.0 / maxNumItems : 0;
    insert(image);
    segments[i] = image;
}

void CurvedSegmentMeter::turnOn(int num) {
    if (lastOn + num > maxNumItems) return;
    for (int i = lastOn + 1; i <= lastOn + num; ++i) draw(i, onImageName);
    lastOn += num;
}

void CurvedSegmentMeter::turnOff(int num) {
    if (lastOn - num < 0) return;
    // Runs downward from the last lit one: with 5 lit, turnOff(2) redraws 5 and 4 and leaves 3.
    for (int i = lastOn; i > lastOn - num; --i) draw(i, offImageName);
    lastOn -= num;
}

std::shared_ptr<platform::Image> CurvedSegmentMeter::getSegment(int i) const {
    auto it = segments.find(i);
    return it == segments.end() ? nullptr : it->second;
}

}  // namespace game::view::element::meters
