/*
 * Puts a popup on a papyrus box with its title on a banner. Popup::onCreate drives the work and
 * calls the create methods overridden here; afterwards the banner is measured against the window
 * and the whole popup is rebuilt wider if needed. The new width lives in options, which is why it
 * survives the rebuild.
 */
#include "game/view/overlay/abstract/PapyrusPopup.h"

#include "core/widget/Text.h"
#include "game/view/element/3sliced/3Sliced.h"
#include "game/view/element/box/RepeatBox.h"
#include "platform/display/Shapes.h"

namespace game::view::overlay::abstract {

void PapyrusPopup::onCreate(OverlayEvent& event) {
    Popup::onCreate(event);
    // The banner must leave 50 points of window on each side; a papyrus box may come out wider
    // than asked, so the test is made again after each rebuild.
    while (hasHeader() && title && window && title->contentWidth() > window->contentWidth() - 100) {
        // Adds just the missing width: a 900 point banner on a 940 point window exceeds 840 by 60,
        // so 1000 is asked for next.
        options.width = options.width.value_or(940) + title->contentWidth() - (window->contentWidth() - 100);
        // This calls the virtual onCreate, so the test also runs inside the rebuild. Window and
        // title are new objects afterwards and must be read again from the fields.
        recreate();
    }
}

std::shared_ptr<platform::Group> PapyrusPopup::createContent() {
    auto group = Popup::createContent();
    const double w = options.contentWidth > 0 ? options.contentWidth : options.width.value_or(940) - 150;
    const double h = options.contentHeight > 0 ? options.contentHeight : options.height.value_or(540) - 150;
    // A nearly transparent rectangle gives the group the extent of the content area, so that
    // positionContent does not centre by a subclass's children alone.
    auto area = platform::Rect::create(w, h);
    area->setFillColor(0, 0, 0, 1);
    area->alpha = 0.01;
    group->insert(area);
    return group;
}

platform::DisplayObjectPtr PapyrusPopup::createWindow() {
    return element::box::RepeatBox::create(element::box::BoxOptions{.width = options.width, .height = options.height});
}

platform::DisplayObjectPtr PapyrusPopup::createHeader(const nlohmann::json& p, const platform::DisplayObjectPtr& win) {
    auto text = core::widget::Text::create(getTitle(p).value_or(""), {.height = 54,
                                                                       .fontSize = "header1",
                                                                       .fontColor = "black",
                                                                       .verticalAlign = "center",
                                                                       .horizontalAlign = "center"});
    // The banner follows the text, with 60 points on each side; text->x below relies on the same
    // 60.
    const double bannerWidth = text->contentWidth() + 120;
    auto header = platform::Group::create();
    auto banner = element::threeSliced::ThreeSliced::create({.width = bannerWidth,
                                                              .height = getTitleHeight(win),
                                                              .cornerWidth = BANNER_CORNER,
                                                              .type = "titleBanner",
                                                              .prefab = "titleBanner"});
    header->insert(banner);
    text->x = 60;
    text->y = 7;
    header->insert(text);
    header->x = win->x + (win->contentWidth() - bannerWidth) / 2;
    header->y = win->y - 40;
    return header;
}

void PapyrusPopup::createCloseButton() {
    Popup::createCloseButton();
    // The base class makes the button first; here it is only moved to the window's top right
    // corner.
    if (!closeButton || !window) return;
    closeButton->x = window->x + window->contentWidth() - 58;
    closeButton->y = window->y - 20;
}

}  // namespace game::view::overlay::abstract
