/*
 * Shows the e-mail address linked to the account beside a label, the pair centred in a small
 * popup. The address and its confirmed state come from the lobby's account model while the content
 * is built, so a later change of the model doesn't reach an open popup.
 */
#include "game/view/overlay/settings/account/Saved.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "game/model/Reader.h"
#include "game/view/overlay/settings/account/Validity.h"
#include "lobby/model/Account.h"

namespace game::view::overlay::settings::account {

ORV_REGISTER_CLASS("game.view.overlay.settings.account.Saved", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Saved>(); });

Saved::Saved() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = true;
    options.closeOnTapEmpty = true;
}

std::optional<std::string> Saved::getTitle(const nlohmann::json&) { return lobbyText("account_saved", "title"); }

std::shared_ptr<platform::Group> Saved::createContent() {
    auto group = PapyrusPopup::createContent();
    std::string linked;
    bool valid = false;
    if (auto lobby = core::lobbyApplication())
        if (auto model = lobby->getModel<lobby::model::Account>("account")) {
            // Without a lobby, a model or an e-mail record the address stays empty and counts as
            // unconfirmed.
            const auto email = game::model::Reader(model->linking, "accountLinks")["email"];
            if (email.isRecord()) {
                linked = email.text("email");
                valid = email.boolean("valid");
            }
        }
    auto label = core::widget::Text::create(lobbyText("account_saved", "email"), {.fontSize = "text", .fontColor = "black"});
    address = core::widget::Text::create(linked, {.fontSize = "text", .fontColor = valid ? "green" : "red"});
    // The 12 is the gap between label and address, used again when the address is placed.
    const double row = label->contentWidth() + 12 + address->contentWidth();
    label->x = (options.contentWidth - row) / 2;
    address->x = label->x + label->contentWidth() + 12;
    // Never goes above the top: content 20 high with a label of 30 would give -5, and becomes 0.
    label->y = address->y = std::max(0.0, (options.contentHeight - label->contentHeight()) / 2);
    group->insert(label);
    group->insert(address);
    return group;
}

}  // namespace game::view::overlay::settings::account
