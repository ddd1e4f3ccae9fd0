/*
 * Builds the content of a combat popup that the player cannot dismiss, whose button hands the work
 * to whichever controller is registered as "combat". The controller is looked up at each press and
 * reached only through the Reconnectable interface. Its answer comes back through a callback that
 * holds the button weakly, so the popup may be gone by then.
 */
#include "game/view/overlay/combat/Disconnected.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/helper.h"
#include "core/widget/Text.h"
#include "game/model/Translate.h"
#include "game/view/element/button/Text.h"

namespace game::view::overlay::combat {

ORV_REGISTER_CLASS("game.view.overlay.combat.Disconnected", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Disconnected>(); });

Disconnected::Disconnected() {
    options.width = 400;
    options.height = 400;
    // With both ways of closing off, the popup itself offers nothing but the reconnect button.
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

std::shared_ptr<platform::Group> Disconnected::createContent() {
    auto group = Popup::createContent();
    const double cw = options.contentWidth, ch = options.contentHeight;
    // This nearly invisible rectangle spans the whole content area, so the group's extent does not
    // depend on the text and the button alone.
    auto area = platform::Rect::create(cw, ch);
    area->alpha = 0.01;
    group->insert(area);
    group->insert(core::widget::Text::create(model::translate("combat", "disconnected"), {.width = cw,
                                                                                          .y = 40,
                                                                                          .multiline = true,
                                                                                          .fontSize = "header1",
                                                                                          .fontColor = "darkGrey",
                                                                                          .horizontalAlign = "center"}));
    // The button owns its onPress closure, so a strong pointer in there would keep the button
    // alive for good. The closure copies weakButton, which therefore has to be assigned first.
    std::weak_ptr<platform::DisplayObject> weakButton;
    auto button = element::button::Text::create({.color = "red", .text = model::translate("general", "reconnect")});
    weakButton = button;
    button->onPress = [weakButton] {
        auto app = core::gameApplication();
        // A missing application, a missing controller or one that is not Reconnectable all end in
        // null, and the press then does nothing.
        auto combat = app ? std::dynamic_pointer_cast<Reconnectable>(app->findController("combat")) : nullptr;
        if (!combat) return;
        combat->reconnect(
            [weakButton] {
                if (auto b = weakButton.lock(); b && !b->isRemoved()) core::helper::animator().shake(b);
            },
            {});
    };
    button->x = (cw - button->contentWidth()) / 2;
    button->y = ch - button->contentHeight();
    group->insert(button);
    reconnectButton = button;
    return group;
}

}  // namespace game::view::overlay::combat
