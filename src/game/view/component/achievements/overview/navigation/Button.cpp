/*
 * Builds a category button from a state image with a label over it, and swaps them as the button
 * is pressed or selected. highlight() and unhighlight() change the picture, the label's colour and
 * whether the button reacts, while a press changes the picture alone. Image and label are replaced
 * by new objects on a change, so their stacking order has to be kept each time.
 */
#include "game/view/component/achievements/overview/navigation/Button.h"

#include "core/AssetLoader.h"
#include "game/model/Translate.h"

namespace game::view::component::achievements::overview::navigation {

std::shared_ptr<Button> Button::create(int categoryId, std::function<void()> onPress) {
    auto button = platform::makeDisplayObject<Button>(categoryId, std::move(onPress));
    button->showImage("active");
    button->setFontColor("black");
    button->build();
    return button;
}

void Button::showImage(const std::string& state) {
    // The image_ test lets the first call through, when there is no picture to keep yet.
    if (state == imageState_ && image_) return;
    imageState_ = state;
    auto image = core::AssetLoader::instance().newImageRect(DIRECTORY + state + ".png", WIDTH, HEIGHT);
    if (image_) {
        // Position 1 is the bottom of the group, so the new picture stays under the label; a plain
        // insert would cover it.
        insert(1, image);
        image_->removeSelf();
    } else {
        insert(image);
    }
    image_ = image;
}

void Button::setFontColor(const std::string& color) {
    fontColor_ = color;
    // The label is rebuilt for a new colour and inserted last, which puts it on top again.
    if (label_) label_->removeSelf();
    label_ = core::widget::Text::create(model::translate("achievement_category", std::to_string(categoryId_) + "_0"),
                                        {.width = WIDTH,
                                         .height = HEIGHT,
                                         .fontSize = "text",
                                         .fontColor = color,
                                         .verticalAlign = "center",
                                         .horizontalAlign = "center"});
    insert(label_);
}

void Button::highlight() {
    highlighted_ = true;
    showImage("highlight");
    setFontColor("d0d9c8");
    deactivate();
}

void Button::unhighlight() {
    highlighted_ = false;
    showImage("active");
    setFontColor("132650");
    activate();
}

void Button::onStateChange(const std::string& state) {
    // In any other state a button that is not highlighted keeps the picture it has.
    if (state == "pressed") showImage("pressed");
    else if (state == "active") showImage("active");
    else if (highlighted_) showImage("highlight");
}

}  // namespace game::view::component::achievements::overview::navigation
