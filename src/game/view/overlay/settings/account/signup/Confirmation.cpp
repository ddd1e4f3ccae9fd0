/*
 * Builds a popup with two translated paragraphs and a centred button that closes it. The
 * constructor fixes the size and closing options, and createContent() adds its widgets to the
 * group made by the base popup. The registration makes the overlay creatable by its class name.
 */
#include "game/view/overlay/settings/account/signup/Confirmation.h"

#include "core/ClassRegistry.h"
#include "core/widget/Text.h"
#include "game/view/overlay/general/Callback.h"
#include "game/view/overlay/settings/account/Validity.h"

namespace game::view::overlay::settings::account::signup {

ORV_REGISTER_CLASS("game.view.overlay.settings.account.signup.Confirmation", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Confirmation>(); });

Confirmation::Confirmation() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = true;
    options.closeOnTapEmpty = false;
}

std::optional<std::string> Confirmation::getTitle(const nlohmann::json&) { return lobbyText("signup", "confirmationTitle"); }

std::shared_ptr<platform::Group> Confirmation::createContent() {
    auto group = PapyrusPopup::createContent();
    const double cw = options.contentWidth;
    double y = 0;
    // The step of 120 leaves a gap of 10 between texts 110 high: they start at 0 and 120.
    for (const char* key : {"confirmation1", "confirmation2"}) {
        auto text = core::widget::Text::create(lobbyText("signup", key),
                                               {.width = cw, .height = 110, .multiline = true, .fontSize = "text", .fontColor = "black"});
        text->y = y;
        y += 120;
        group->insert(text);
    }
    button = element::button::Text::create({.text = lobbyText("signup", "confirmationButton"), .onPress = [] { general::hideThen({}); }});
    button->x = (cw - button->contentWidth()) / 2;
    // The button reaches 20 below the content area: with a content height of 400 and a button 80
    // high, y is 340 and the bottom edge 420.
    button->y = options.contentHeight - button->contentHeight() + 20;
    group->insert(button);
    return group;
}

}  // namespace game::view::overlay::settings::account::signup
