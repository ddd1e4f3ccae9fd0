/*
 * Maps touches on the slider or its handle to a fraction and shows it as the width of a clipping
 * container over the fill image. build() makes the views first and then two touch handlers, whose
 * tap and drag listeners end in moveTo(), which computes the fraction and passes it to setValue().
 * The fraction itself is not stored: getValue() reads it back from the container's width.
 */
#include "core/widget/Slider.h"
#include "core/AssetLoader.h"

#include <algorithm>
#include <cmath>

namespace core::widget {

std::shared_ptr<Slider> Slider::create(const SliderImage& background, const SliderImage& fill, const SliderImage& handle,
                                       std::function<void(double)> onValueChanged) {
    auto slider = platform::makeDisplayObject<Slider>();
    slider->onValueChanged_ = std::move(onValueChanged);
    slider->build(background, fill, handle);
    return slider;
}

Slider::~Slider() = default;

void Slider::build(const SliderImage& bg, const SliderImage& fill, const SliderImage& handle) {
    background_ = core::AssetLoader::instance().newImageRect(bg.name, bg.width, bg.height);
    background_->anchorY = 0.5;
    insert(background_);

    container_ = platform::Container::create(0, fill.height);
    container_->anchorY = 0.5;
    fill_ = core::AssetLoader::instance().newImageRect(fill.name, fill.width, fill.height);
    fill_->anchorY = 0.5;
    container_->insert(fill_);
    insert(container_);
    placeFill();

    handle_ = core::AssetLoader::instance().newImageRect(handle.name, handle.width, handle.height);
    handle_->anchorX = 0.5;
    handle_->anchorY = 0.5;
    insert(handle_);

    // The listeners belong to handlers that the slider owns, so a strong pointer here would keep
    // the slider alive through itself.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    auto move = [weak](const TouchEvent& e) {
        auto self = std::static_pointer_cast<Slider>(weak.lock());
        return self ? self->moveTo(e) : false;
    };
    sliderTouch_ = std::make_unique<TouchHandler>(shared_from_this());
    sliderTouch_->addTouchListener("onTap", move);
    handleTouch_ = std::make_unique<TouchHandler>(handle_);
    // The movement that ends the dead zone moves the handle too.
    handleTouch_->addTouchListener("onDragStart", move);
    handleTouch_->addTouchListener("onDragging", move);
    handleTouch_->addTouchListener("default", [](const TouchEvent&) { return true; });
}

void Slider::placeFill() {
    // The container's children count from its centre; the fill starts at its left edge.
    fill_->x = -container_->width() / 2;
    fill_->y = 0;
}

bool Slider::moveTo(const platform::DisplayEvent& e) {
    const platform::Point local = background_->contentToLocal(e.x, e.y);
    const double w = background_->width();
    // local.x counts from the image's centre: on a background 200 wide, -50 gives -0.25 + 0.5 =
    // 0.25. Touches past an end clamp to 0 or 1.
    const double fraction = w > 0 ? std::clamp(local.x / w + 0.5, 0.0, 1.0) : 0.0;
    setValue(fraction);
    return true;
}

void Slider::setValue(double percentage) {
    const double w = std::floor(fill_->width() * percentage);
    // Compares whole points: with a fill 150 wide, 0.335 gives floor(50.25) = 50, and a following
    // 0.336 (50.4) changes and reports nothing. getValue() then returns 50/150, not the percentage
    // passed in.
    if (w == container_->width()) return;
    container_->setWidth(w);
    placeFill();
    handle_->x = w;
    if (onValueChanged_) onValueChanged_(percentage);
}

double Slider::getValue() const {
    const double fw = fill_ ? fill_->width() : 0;
    return fw > 0 ? container_->width() / fw : 0;
}

void Slider::onRemove() {
    sliderTouch_.reset();
    handleTouch_.reset();
    onValueChanged_ = nullptr;
    platform::Group::onRemove();
}

}  // namespace core::widget
