/*
 * Shows the current character's values on a papyrus window sized to fit them. onCreate builds the
 * values first, then the base class creates the popup and calls createContent to insert them.
 */
#include "game/view/overlay/account/AccountInfo.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "game/model/Character.h"

namespace game::view::overlay::account {

ORV_REGISTER_CLASS("game.view.overlay.account.AccountInfo", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<AccountInfo>(); });

AccountInfo::AccountInfo() {
    options.width = 2 * MARGIN;
    options.height = HEIGHT;
    options.closeButton = true;
    options.closeOnTapEmpty = true;
}

void AccountInfo::onCreate(OverlayEvent& event) {
    values = nullptr;
    if (auto app = core::gameApplication())
        if (auto character = app->getModel<model::Character>("character")) values = accountInfo::AccountValues::create(*character);
    // Values 300 wide give a window of 460; without a character only the margins remain.
    options.width = (values ? values->contentWidth() : 0) + 2 * MARGIN;
    PapyrusPopup::onCreate(event);
}

std::shared_ptr<platform::Group> AccountInfo::createContent() {
    auto group = PapyrusPopup::createContent();
    if (values) {
        // Centred vertically; values taller than the content area start at its top.
        values->y = std::max(0.0, (options.contentHeight - values->contentHeight()) / 2);
        group->insert(values);
    }
    return group;
}

}  // namespace game::view::overlay::account
