/*
 * Builds a notice in the middle of the display: a papyrus box with one translated line of text
 * over it. Both are made in create, after the base class has done its own part.
 */
#include "game/view/overlay/event/network/ReconnectingOverlay.h"

#include "core/ClassRegistry.h"
#include "core/widget/Text.h"
#include "game/model/Translate.h"
#include "game/view/element/box/RepeatBox.h"
#include "platform/display/Display.h"

namespace game::view::overlay::event::network {

ORV_REGISTER_CLASS("game.view.overlay.event.network.ReconnectingOverlay", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<ReconnectingOverlay>(); });

void ReconnectingOverlay::create(const OverlayEvent& event) {
    Abstract::create(event);
    const auto& display = platform::Display::current();
    auto papyrus = element::box::RepeatBox::create(element::box::BoxOptions{.width = 400, .height = 150, .boxPrefab = "papyrus"});
    papyrus->x = (display.contentWidth() - papyrus->contentWidth()) / 2;
    papyrus->y = (display.contentHeight() - papyrus->contentHeight()) / 2;
    insert(papyrus);
    // Kept for getBox; the text below is not stored.
    box = papyrus;
    // The text area is 70% of the box on both sides, so a box measuring 400 by 150 gives 280 by
    // 105. Box and text are siblings, each centred on the display by its own formula. They line up
    // only while both use that same centre, so moving the box means moving the text as well.
    const double w = papyrus->contentWidth() * 0.7, h = papyrus->contentHeight() * 0.7;
    insert(core::widget::Text::create(model::translate("general", "reconnect") + "...",
                                      {.width = w,
                                       .height = h,
                                       .x = (display.contentWidth() - w) / 2,
                                       .y = (display.contentHeight() - h) / 2,
                                       .multiline = false,
                                       .fontSize = "header1",
                                       .fontColor = "black",
                                       .verticalAlign = "center",
                                       .horizontalAlign = "center"}));
}

}  // namespace game::view::overlay::event::network
