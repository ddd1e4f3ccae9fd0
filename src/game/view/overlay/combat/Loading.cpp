/*
 * Shows one centred line of text in a small box without any close control, so other code has to
 * take it down. The words come from the lobby's texts, not from the game's translations.
 */
#include "game/view/overlay/combat/Loading.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/widget/Text.h"
#include "lobby/Application.h"

namespace game::view::overlay::combat {

ORV_REGISTER_CLASS("game.view.overlay.combat.Loading", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Loading>(); });

Loading::Loading() {
    options.width = 400;
    options.height = 200;
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

// Virtual, so a derived box can change the words and keep the layout from createContent. The cast
// yields null when there is no lobby application of the expected type.
std::string Loading::text() const {
    if (auto lobbyApp = std::dynamic_pointer_cast<lobby::Application>(core::lobbyApplication()); lobbyApp && lobbyApp->loca)
        return lobbyApp->loca->get("global", "loading");
    // Fixed text for when the lobby or its texts are not there, so the box is not left blank.
    return "*loading*";
}

std::shared_ptr<platform::Group> Loading::createContent() {
    auto group = PapyrusPopup::createContent();
    group->insert(core::widget::Text::create(text(), {.width = options.contentWidth,
                                                    .height = options.contentHeight,
                                                    .fontSize = "header1",
                                                    .fontColor = "darkGrey",
                                                    .verticalAlign = "center",
                                                    .horizontalAlign = "center"}));
    return group;
}

}  // namespace game::view::overlay::combat
