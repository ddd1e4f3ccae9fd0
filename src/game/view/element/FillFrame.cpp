#include "game/view/element/FillFrame.h"
#include "core/AssetLoader.h"

#include <algorithm>

namespace game::view::element {

std::shared_ptr<FillFrame> FillFrame::create(const std::string& fillImage, double width, double height) {
    auto frame = platform::makeDisplayObject<FillFrame>(width, height);
    frame->fill_ = core::AssetLoader::instance().newImageRect(fillImage, width, height);
    frame->insert(frame->fill_);
    frame->setShownWidth(width);
    return frame;
}

void FillFrame::setShownWidth(double width) {
    const double w = std::clamp(width, 0.0, fullWidth_);
    setWidth(w);
    // The frame places its children about its centre: keep the fill's left edge on the frame's.
    if (fill_) {
        fill_->x = -w / 2;
        fill_->y = -height() / 2;
    }
}

}  // namespace game::view::element
