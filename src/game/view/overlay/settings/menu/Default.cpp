/*
 * Builds the settings menu by binding a translated text, an icon name and a press handler to each
 * named button of an animator layout. The handlers look up the game, the lobby or the engine when
 * pressed and do nothing if what they need is missing. Most lead to another overlay or a web page.
 * The friendly match is a longer chain: it leaves the menu for the deck choice, returns to the
 * city and opens the match overlay there.
 */
#include "game/view/overlay/settings/menu/Default.h"

#include "game/view/scene/selection/Deck.h"

#include <algorithm>
#include <cctype>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/controller/Support.h"
#include "game/model/Translate.h"
#include "game/view/overlay/general/Callback.h"
#include "gameconfig.h"
#include "lobby/model/Account.h"
#include "platform/engine/Engine.h"

namespace game::view::overlay::settings::menu {

ORV_REGISTER_CLASS("game.view.overlay.settings.menu.Default", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Default>(); });

namespace {
std::shared_ptr<core::application::view::Manager> gameView() {
    auto game = core::gameApplication();
    return game ? game->view : nullptr;
}

void open(const std::string& overlay) {
    if (auto view = gameView()) view->showOverlay(overlay);
}

void openUrl(const std::string& url) {
    if (platform::Engine::exists()) platform::Engine::current().device().openUrl(url);
}

// A missing lobby or account model counts as not saved, which leads the account button to the
// account choice.
bool accountSaved() {
    auto lobby = core::lobbyApplication();
    auto account = lobby ? lobby->getModel<lobby::model::Account>("account") : nullptr;
    return account && account->isSaved();
}

std::function<void()> action(std::function<void()> f) { return f; }
}  // namespace

Default::Default() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = true;
    options.closeOnTapEmpty = false;
}

std::optional<std::string> Default::getTitle(const nlohmann::json&) { return model::translate("settings_menu", "title"); }

std::string Default::privacyPolicyUrl(const std::string& country, bool isSimulator) {
    std::string lower = country;
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The condition covers both tests: "DE" gives "de_DE", "FR" gives "en_US", and "FR" on the
    // simulator gives "de_DE".
    const std::string language = isSimulator || lower == "de" ? "de_DE" : "en_US";
    std::string base = gameconfig().legalPagesBaseUrl;
    // One trailing slash is dropped so that the join below doesn't double it. An empty base is
    // left alone, since back() needs a non-empty string.
    if (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + language + "/privacy/main";
}

// Runs in stages that outlive this call, so each later stage fetches the view again instead of
// keeping the pointer from here.
void Default::startFriendlyMatch() {
    auto view = gameView();
    if (!view) return;
    view->hideOverlay();
    // The deck choice hands over the tapped tile's deck.
    scene::selection::Deck::OnCardTap onDeck = [](std::shared_ptr<model::Deck> deck) {
        auto v = gameView();
        if (!v || !deck) return;
        // The id is copied out as JSON, so the completion callback holds just this value and not
        // the deck.
        const nlohmann::json deckId = deck->id;
        // The match overlay is requested from onComplete, so it opens once the change to the city
        // has finished and not over the deck choice.
        v->redirect("city", {.onComplete = [deckId] {
                                if (auto again = gameView()) again->showOverlay("settings.PvpMatch", {.params = {{"deckId", deckId}}});
                            }});
    };
    // The callback travels inside the JSON parameters, which can't hold a function directly, hence
    // the wrapping. "close" names the scene to return to without choosing a deck.
    view->redirect("selection.deck",
                   {.params = {{"close", "city"}, {"onCardTap", general::typedCallbackParam(onDeck)}}, .time = 0});
}

std::shared_ptr<platform::Group> Default::createContent() {
    auto group = PapyrusPopup::createContent();
    // Makes the values of one button; `text` is a key in "settings_menu", not the shown text. The
    // icon is turned into a std::string so that the binding gets a string value and not a char
    // pointer.
    auto entry = [](const char* text, const char* icon, std::function<void()> onPress) {
        return core::animator::BindingValues{{"buttonText", model::translate("settings_menu", text)},
                                             {"buttonIcon", std::string(icon)},
                                             {"onPress", std::move(onPress)}};
    };
    core::animator::DataBinding binding;
    binding["settingButton1left"] = entry("sound", "sound", action([] { open("settings.Sound"); }));
    binding["settingButton2left"] = entry("account", "account", action([] {
                                              // Tested at the press, not when the menu is built,
                                              // so an account saved while the menu exists leads to
                                              // the right overlay.
                                              open(accountSaved() ? "settings.account.Saved" : "settings.menu.PlayerAccount");
                                          }));
    binding["settingButton3left"] = entry("notifications", "notifications", action([] { open("settings.Notifications"); }));
    binding["settingButton4left"] = entry("friendly_pvp", "friendly_matches", action([] { startFriendlyMatch(); }));
    binding["settingButton1right"] = entry("help", "help", action([] {
                                               auto game = core::gameApplication();
                                               if (auto support = game ? game->getController<controller::Support>("support") : nullptr)
                                                   support->showFaq();
                                           }));
    binding["settingButton2right"] = entry("privacy_policy", "privacy_policy", action([] {
                                               // Checked here as well as in openUrl(), because the
                                               // device is read before that call.
                                               if (!platform::Engine::exists()) return;
                                               const auto& device = platform::Engine::current().device();
                                               openUrl(privacyPolicyUrl(device.country(), device.isSimulator()));
                                           }));
    binding["settingButton3right"] = entry("legal", "legal", action([] { openUrl(gameconfig().contactPageUrl); }));
    layout = core::animator::Animator::create(LAYOUT, std::move(binding));
    group->insert(layout);
    return group;
}

}  // namespace game::view::overlay::settings::menu
