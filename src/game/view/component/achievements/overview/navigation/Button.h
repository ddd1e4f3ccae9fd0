#pragma once
// A category button of the achievements overview: its state image with the category's name over it.
// Highlighted (the selected category) it shows the "highlight" image and cannot be pressed.
#include <functional>
#include <memory>
#include <string>

#include "core/widget/Button.h"
#include "core/widget/Text.h"
#include "platform/display/Image.h"

namespace game::view::component::achievements::overview::navigation {

class Button : public core::widget::Button {
public:
    static constexpr double WIDTH = 317, HEIGHT = 58;
    static constexpr const char* DIRECTORY = "game/assets/img/ui/achievements/overview/navigation/";

    static std::shared_ptr<Button> create(int categoryId, std::function<void()> onPress);
    Button(int categoryId, std::function<void()> onPress) : core::widget::Button(std::move(onPress)), categoryId_(categoryId) {}

    void highlight();
    void unhighlight();

    int getCategoryId() const { return categoryId_; }
    bool isHighlighted() const { return highlighted_; }
    // "active", "pressed" or "highlight".
    const std::string& getImageState() const { return imageState_; }
    const std::shared_ptr<core::widget::Text>& getLabel() const { return label_; }
    const char* typeName() const override { return "game.view.component.achievements.overview.navigation.Button"; }

protected:
    void onStateChange(const std::string& state) override;

private:
    void showImage(const std::string& state);
    void setFontColor(const std::string& color);

    int categoryId_;
    bool highlighted_ = false;
    std::string imageState_, fontColor_ = "black";
    std::shared_ptr<platform::Image> image_;
    std::shared_ptr<core::widget::Text> label_;
};

}  // namespace game::view::component::achievements::overview::navigation
