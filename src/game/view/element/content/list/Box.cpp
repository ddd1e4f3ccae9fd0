/*
 * Builds a titled tile and manages the single button hanging below it. Both setters drop the old
 * button, make a new one and let placeButton position and insert it, so a box has at most one at a
 * time. The hint frame takes its place from the current button, so a button must be set first.
 */
#include "game/view/element/content/list/Box.h"
#include "core/AssetLoader.h"

#include "core/ProgrammingError.h"
#include "core/helper.h"
#include "game/view/element/button/Resource.h"

namespace game::view::element::content::list {

std::shared_ptr<Box> Box::create(const std::string& title) {
    auto b = platform::makeDisplayObject<Box>();
    b->build(title);
    return b;
}

void Box::build(const std::string& title) {
    background = core::AssetLoader::instance().newImageRect("game/assets/img/ui/content/list/box.png", WIDTH, HEIGHT);
    insert(background);
    titleText = core::widget::Text::create(title, {.width = 225,
                                                   .height = 50,
                                                   .x = 48,
                                                   .y = 14,
                                                   .fontSize = "header2",
                                                   .fontColor = "black",
                                                   .verticalAlign = "center",
                                                   .horizontalAlign = "center"});
    insert(titleText);
}

void Box::placeButton() {
    // Uses the button's real width, so it must exist already: a 200 wide button gets x = (324 -
    // 200) / 2 = 62. Its y is 423 + 12 = 435, outside the box picture.
    button->x = (WIDTH - button->contentWidth()) / 2;
    button->y = HEIGHT + BUTTON_GAP;
    insert(button);
}

void Box::setButton(const std::string& text, std::function<void()> onPress) {
    if (button) button->removeSelf();
    button = nullptr;
    // The old button is gone by now, so calling this with an empty text or no action is the way to
    // clear it.
    if (text.empty() || !onPress) return;
    button = button::Text::create({.text = text, .onPress = std::move(onPress)});
    placeButton();
}

// Has no clearing case: a button is made even for a value of 0 or an empty action.
void Box::setResourceButton(double value, const std::string& resource, std::function<void()> onPress) {
    if (button) button->removeSelf();
    button::ResourceOptions o;
    o.text = core::widget::Text::numberText(value);
    o.resource = resource;
    o.onPress = std::move(onPress);
    button = button::Resource::create(o);
    placeButton();
}

void Box::showSofthint() {
    if (!button) throw core::ProgrammingError("content.list.Box.showSofthint: the box has no button");
    auto frame = core::AssetLoader::instance().newImageRect("game/assets/img/ui/tutorial/softhint/buttonText.png", 335, 110);
    // Centres the frame on the button, 2 points higher. For a 200 x 80 button at (62, 435) it
    // lands at (-5.5, 418).
    frame->x = button->x + (button->contentWidth() - 335) / 2;
    frame->y = button->y + (button->contentHeight() - 110) / 2 - 2;
    insert(frame);
    // The frame was inserted last and would cover the button, so the button is raised above it
    // again.
    button->toFront();
    core::helper::animator().blink(frame, {.time = 1000, .delay = 600});
}

}  // namespace game::view::element::content::list
