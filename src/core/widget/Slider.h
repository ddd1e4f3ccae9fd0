#pragma once
// A horizontal slider of three images: the background, the fill (shown through a clipping
// container whose width is the value) and the handle. Set by a tap on the slider or by dragging
// the handle; reports the fraction 0..1.
#include <functional>
#include <memory>
#include <string>

#include "core/TouchHandler.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace core::widget {

struct SliderImage {
    std::string name;  // image path
    double width = 0, height = 0;
};

class Slider : public platform::Group {
public:
    static std::shared_ptr<Slider> create(const SliderImage& background, const SliderImage& fill,
                                          const SliderImage& handle,
                                          std::function<void(double fraction)> onValueChanged = {});

    Slider() = default;
    ~Slider() override;

    // Fill width = floor(fill image width * percentage); nothing when unchanged, else the handle
    // follows and onValueChanged(percentage) runs. Not clamped.
    void setValue(double percentage);
    double getValue() const;

    const std::shared_ptr<platform::Image>& background() const { return background_; }
    const std::shared_ptr<platform::Container>& fillContainer() const { return container_; }
    const std::shared_ptr<platform::Image>& handle() const { return handle_; }

    const char* typeName() const override { return "core.widget.Slider"; }

protected:
    void onRemove() override;

private:
    void build(const SliderImage& background, const SliderImage& fill, const SliderImage& handle);
    bool moveTo(const platform::DisplayEvent& event);
    void placeFill();

    std::shared_ptr<platform::Image> background_, fill_, handle_;
    std::shared_ptr<platform::Container> container_;
    std::unique_ptr<TouchHandler> sliderTouch_, handleTouch_;
    std::function<void(double)> onValueChanged_;
};

}  // namespace core::widget
