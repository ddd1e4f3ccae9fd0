/*
 * Offers two ways to connect an account, each a button of an animator layout that opens a further
 * overlay. The title comes from the game's translations, while the button texts and the
 * description come from the lobby's. Handlers look the game up when pressed and do nothing without
 * a game or a view.
 */
#include "game/view/overlay/settings/menu/PlayerAccount.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/model/Translate.h"
#include "game/view/overlay/settings/account/Validity.h"

namespace game::view::overlay::settings::menu {

ORV_REGISTER_CLASS("game.view.overlay.settings.menu.PlayerAccount", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<PlayerAccount>(); });

namespace {
// Without `params` the overlay receives an empty object, not null.
void open(const std::string& overlay, nlohmann::json params = nlohmann::json::object()) {
    auto game = core::gameApplication();
    if (game && game->view) game->view->showOverlay(overlay, {.params = std::move(params)});
}
}  // namespace

PlayerAccount::PlayerAccount() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = true;
    options.closeOnTapEmpty = false;
}

std::optional<std::string> PlayerAccount::getTitle(const nlohmann::json&) { return model::translate("settings", "player_account"); }

std::shared_ptr<platform::Group> PlayerAccount::createContent() {
    auto group = PapyrusPopup::createContent();
    using account::lobbyText;
    core::animator::DataBinding binding;
    // Without a lobby, lobbyText() returns the key between stars, so this button would read
    // "*connectNew*".
    binding["settingButtonNewAccount"] = {{"buttonText", lobbyText("settings_menu", "connectNew")},
                                          {"buttonIcon", std::string("new_account")},
                                          {"onPress", std::function<void()>([] { open("settings.account.Create"); })}};
    binding["settingButton1Login"] = {
        {"buttonText", lobbyText("settings_menu", "connectExisting")},
        {"buttonIcon", std::string("account")},
        {"onPress", std::function<void()>([] {
             // The login overlay gets two records: "loca" gives its title as a category and key,
             // here "login" and "titleLogin", and "email" carries hasPassword true.
             open("settings.account.Login",
                  {{"loca", {{"title", {{"category", "login"}, {"key", "titleLogin"}}}}}, {"email", {{"hasPassword", true}}}});
         })}};
    // This element takes a text and has no press handler.
    binding["settingDescriptionDescription"] = {{"descriptionText", lobbyText("settings_menu", "connectDescription")}};
    layout = core::animator::Animator::create(LAYOUT, std::move(binding));
    group->insert(layout);
    return group;
}

}  // namespace game::view::overlay::settings::menu
