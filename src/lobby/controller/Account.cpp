/*
 * Carries a device from login to a running game. The login answer fills the account model and sets
 * the lobby session, then the character list decides between the "characters" scene, a login with
 * a listed character and the creation of a new one. Both character requests share one pending flag
 * and end in the hand-over, which points the game connection at the answered server before the
 * game application starts. Answers arrive in callbacks that hold this controller only weakly, so
 * one that comes after its end no longer touches it. Linking a device, a beta email or a new
 * account ends in a client restart instead of a model update.
 */
#include "lobby/controller/Account.h"

#include "connection/Connection.h"
#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "core/data/Reader.h"
#include "core/helper.h"
#include "core/helper/deviceHelper.h"
#include "gameconfig.h"
#include "lobby/Application.h"
#include "lobby/controller/Application.h"
#include "lobby/controller/Notifications.h"
#include "lobby/model/Account.h"
#include "platform/engine/Engine.h"
#include "platform/system/Files.h"

namespace lobby::controller {
namespace {
// Null while there is no lobby application, so callers test the result before they use it.
std::shared_ptr<Notifications> notifications() {
    auto lobbyApp = core::lobbyApplication();
    return lobbyApp ? lobbyApp->getController<Notifications>("notifications") : nullptr;
}

using core::data::Reader;

std::string textOf(const nlohmann::json& record, const char* key) { return Reader(record, "result").text(key); }

// An id: a number or text as sent, null otherwise.
nlohmann::json scalarOf(const nlohmann::json& record, const char* key) {
    // The JSON type is kept, so an id that came as the number 17 is stored and sent back as 17,
    // not as "17". A boolean, an array or an object counts as no id.
    const auto& v = Reader(record, "result")[key].json();
    return v.is_string() || v.is_number() ? v : nlohmann::json();
}

// Inside this namespace `Application` is the controller with the static screen functions, not
// lobby::Application, which this code spells out where it means that class.
void noConnection() { Application::showNoInternetConnectionScreen(); }
}  // namespace

// The function is handed out by reference, so the game installs its setter by assigning to the
// result. It is empty until then, and a caller has to test it before the call.
std::function<void(const std::string& name)>& Account::gameCharacterNameSetter() {
    static std::function<void(const std::string& name)> setter;
    return setter;
}

std::string Account::firstErrorCode(const nlohmann::json& response) {
    // Error handlers receive the whole answer, so the list is looked up below its "result" member.
    const auto& errors = Reader(response)["result"].list("errors");
    if (errors.empty()) return "";
    const auto& first = errors.front();
    // A code that is not a string is given as its JSON text: the number 17 becomes "17", while the
    // string "taken" comes back without quotes.
    return first.is_string() ? first.get_ref<const std::string&>() : first.dump();
}

// Without an engine there is neither a device nor a file to ask, and the identifier is empty.
// Enterprise builds return before the file is looked at, so a file left by another build has no
// effect on them.
std::string Account::getIdentifier() const {
    if (!platform::Engine::exists()) return "";
    auto& engine = platform::Engine::current();
    if (gameconfig().isEnterpriseBuild) return engine.device().deviceIdentifier();
    auto& files = engine.files();
    // An empty file must not count as kept, or the device would go on identifying itself with an
    // empty text.
    if (auto kept = files.readText(IDENTIFIER_FILE, platform::Directory::Documents); kept && !kept->empty()) return *kept;
    // Absent, empty or unreadable: a fresh identifier, kept from now on.
    const std::string fresh = engine.device().deviceIdentifier();
    files.writeText(IDENTIFIER_FILE, fresh, platform::Directory::Documents);
    return fresh;
}

nlohmann::json Account::deviceFields() const {
    namespace device = core::helper::deviceHelper;
    nlohmann::json fields = nlohmann::json::object();
    // The platform is the one field that can be missing: it is left out when the helper knows
    // none, rather than sent as null.
    if (auto platformName = device::getPlatform()) fields["platform"] = *platformName;
    fields["deviceName"] = device::getDeviceNameExtended();
    fields["deviceType"] = device::getDeviceType();
    fields["country"] = device::getCountry();
    fields["identifier"] = getIdentifier();
    return fields;
}

void Account::login() {
    // The pending call owns its callbacks. A strong pointer in them would keep this controller
    // alive until the answer, so each callback locks the weak one and gives up when the controller
    // is gone.
    std::weak_ptr<Controller> weak = weak_from_this();
    connection::CallOptions options;
    options.params = deviceFields();
    options.onSuccess = [weak](const nlohmann::json& result) {
        auto self = std::static_pointer_cast<Account>(weak.lock());
        if (!self) return;
        auto account = self->getModel<model::Account>("account");
        account->initLinking(Reader(result, "result")["accountLinks"].json());
        account->setAccountId(scalarOf(result, "accountId"));
        // The session has to be set before "Character.getList" is called below, since that request
        // belongs to the account that has just logged in.
        connection::lobby().setSession(textOf(result, "accountSessionhash"));
        if (auto n = notifications()) n->resetBadges();
        connection::CallOptions list;
        list.params = nlohmann::json::object();
        list.onSuccess = [weak](const nlohmann::json& listResult) {
            if (auto s = std::static_pointer_cast<Account>(weak.lock())) s->onCharacterList(listResult);
        };
        // An error answer to the list is handled like a lost connection, because without the list
        // there is no character to choose.
        list.onError = [](const nlohmann::json&) { noConnection(); };
        list.onConnectionError = noConnection;
        connection::lobby().call("Character.getList", std::move(list));
    };
    options.onError = [](const nlohmann::json& response) {
        // Only an explicit false leads to the new-player scene. The type and the member are
        // checked first because operator[] on a const JSON value requires the key to exist.
        if (response.is_object() && response.contains("success") && response["success"] == false)
            if (auto lobbyApp = core::lobbyApplication()) lobbyApp->view->redirect("new");
    };
    options.onConnectionError = noConnection;
    connection::lobby().call("Account.loginDevice", std::move(options));
}

// Fills the model first, as the search below and the later look-up by id in loginCharacter both
// read the characters from there. Without a configured default round the choice is left to the
// "characters" scene.
void Account::onCharacterList(const nlohmann::json& result) {
    auto account = getModel<model::Account>("account");
    account->initCharacters(Reader(result, "result").list("characters"));
    const auto& defaultWorld = gameconfig().defaultRound;
    if (!defaultWorld) {
        if (auto lobbyApp = core::lobbyApplication()) lobbyApp->view->redirect("characters");
        return;
    }
    // The first character listed on the default world; a new one there when it has none.
    const nlohmann::json world = *defaultWorld;
    for (const auto& [index, c] : account->characters.get()) {
        // Both rounds are compared in the form Character::text gives them, not as raw JSON values,
        // for which the number 3 and the string "3" would differ. Empty entries are skipped.
        if (c && model::account::Character::text(c->round) == model::account::Character::text(world)) {
            // Sends the round as the character holds it, not the configured value. The return
            // keeps a second match from being tried and a new character from being created.
            loginCharacter(c->round, c->id);
            return;
        }
    }
    createCharacter(SHARD, world);
}

void Account::createCharacter(const std::string& shard, const nlohmann::json& world, AnswerHandler errorCallback) {
    // A request made while another is waiting is dropped silently: its errorCallback does not run
    // either.
    if (characterRequestPending_) return;
    // Set before the call goes out and cleared in each of the three outcomes below. An outcome
    // that left it set would block every later create and login of this controller.
    characterRequestPending_ = true;
    std::weak_ptr<Controller> weak = weak_from_this();
    connection::CallOptions options;
    options.params = nlohmann::json{{"shard", shard}, {"world", world}};
    options.onSuccess = [weak, shard, world](const nlohmann::json& result) {
        auto self = std::static_pointer_cast<Account>(weak.lock());
        if (!self) return;
        self->characterRequestPending_ = false;
        if (auto n = notifications()) n->initRemote();
        // The new character is added to the model and made current before the hand-over, so it is
        // already in place when the game's init starts.
        auto account = self->getModel<model::Account>("account");
        account->currentCharacter =
            account->addCharacter(scalarOf(result, "characterId"), textOf(result, "characterName"), shard, world);
        self->redirectToGame(textOf(result, "gameUrl"), textOf(result, "characterSessionHash"));
    };
    options.onError = [weak, errorCallback](const nlohmann::json& response) {
        if (auto self = std::static_pointer_cast<Account>(weak.lock())) self->characterRequestPending_ = false;
        // A caller that passed a handler takes over the error completely, and no scene is changed
        // here. The pending flag is already cleared, so the handler may try again at once.
        if (errorCallback) {
            errorCallback(response);
            return;
        }
        // No caller to tell: the lobby's error screen names the build to report.
        auto lobbyApp = std::dynamic_pointer_cast<lobby::Application>(core::lobbyApplication());
        // The cast is needed because `loca` belongs to the lobby's own class, not to the core type
        // the accessor returns. It yields null for any other application, and then no scene is
        // shown.
        if (!lobbyApp) return;
        const auto& config = gameconfig();
        const nlohmann::json placeholders{{"version", config.version}, {"environment", config.environment}};
        core::application::view::RedirectOptions redirect;
        // With translations the version and environment replace #version and #environment, in the
        // fallback text too. Without `loca` nothing could fill them, so that text carries no
        // placeholders.
        redirect.params = {{"source", "lobby"},
                           {"message", lobbyApp->loca ? lobbyApp->loca->get("splashNew", "errorMessage", placeholders,
                                                                            "Lobby error (#version #environment). Please contact support.")
                                                      : std::string("Lobby error. Please contact support.")}};
        lobbyApp->view->redirect("error", std::move(redirect));
    };
    options.onConnectionError = [weak] {
        if (auto self = std::static_pointer_cast<Account>(weak.lock())) self->characterRequestPending_ = false;
        noConnection();
    };
    connection::lobby().call("Character.create", std::move(options));
}

// Shares the pending flag with createCharacter, so a login and a creation cannot overlap. The
// shard is always the SHARD constant; only the world and the id come from the caller.
void Account::loginCharacter(const nlohmann::json& world, const nlohmann::json& characterId) {
    if (characterRequestPending_) return;
    characterRequestPending_ = true;
    std::weak_ptr<Controller> weak = weak_from_this();
    connection::CallOptions options;
    options.params = nlohmann::json{{"characterId", characterId}, {"shard", SHARD}, {"world", world}};
    options.onSuccess = [weak, characterId](const nlohmann::json& result) {
        auto self = std::static_pointer_cast<Account>(weak.lock());
        if (!self) return;
        self->characterRequestPending_ = false;
        if (auto n = notifications()) n->initRemote();
        auto account = self->getModel<model::Account>("account");
        // Looks the character up by the id that was asked for, not by one from the answer, so the
        // model must already hold the list.
        account->currentCharacter = account->getCharacter(characterId);
        self->redirectToGame(textOf(result, "gameUrl"), textOf(result, "characterSessionHash"));
    };
    // One handler serves both kinds of failure: a refused login shows the same screen as a broken
    // connection, and the flag is cleared first so that a new attempt is possible.
    auto failed = [weak] {
        if (auto self = std::static_pointer_cast<Account>(weak.lock())) self->characterRequestPending_ = false;
        noConnection();
    };
    options.onError = [failed](const nlohmann::json&) { failed(); };
    options.onConnectionError = failed;
    connection::lobby().call("Character.login", std::move(options));
}

// The address and the session are set before init, because the game's start relies on a connection
// that already points at the chosen server. Without a game application only the connection is
// prepared.
void Account::redirectToGame(const std::string& url, const std::string& session) {
    connection::game().setUrl(url);
    connection::game().setSession(session);
    if (auto gameApp = core::gameApplication()) gameApp->init();
}

void Account::changeNameTutorial(const std::string& newName, std::function<void()> successCallback,
                                 ErrorCodeHandler errorCallback) {
    auto account = getModel<model::Account>("account");
    auto current = account->currentCharacter;
    // Without a current character no request is sent and neither callback runs.
    if (!current) return;
    connection::CallOptions options;
    options.params = nlohmann::json{
        {"characterId", current->id}, {"shard", current->shard}, {"world", current->round}, {"newCharacterName", newName}};
    // Holds the character, not the controller: if the model has dropped it by the time of the
    // answer, its name is skipped, while the game's setter and successCallback still run.
    std::weak_ptr<model::account::Character> weakCharacter = current;
    options.onSuccess = [weakCharacter, newName, successCallback](const nlohmann::json&) {
        if (auto c = weakCharacter.lock()) c->name = newName;
        if (const auto& setGameName = gameCharacterNameSetter()) setGameName(newName);
        if (successCallback) successCallback();
    };
    options.onError = [errorCallback](const nlohmann::json& response) {
        // Reports only an answer that really carries "errors" inside a result object; other error
        // answers are not passed on. An empty list still reaches the callback, as "".
        if (errorCallback && response.is_object() && response.contains("result") && response["result"].is_object() &&
            response["result"].contains("errors"))
            errorCallback(firstErrorCode(response));
    };
    connection::lobby().call("Character.changeNameTutorial", std::move(options));
}

void Account::linkEmail(const std::string& email, const std::string& password, std::function<void()> successCallback,
                        ErrorCodeHandler errorCallback) {
    std::weak_ptr<Controller> weak = weak_from_this();
    connection::CallOptions options;
    options.params = nlohmann::json{{"email", email}, {"password", password}};
    options.onSuccess = [weak, email, successCallback](const nlohmann::json&) {
        // The address is entered as linked but not yet valid, so the model shows the pending state
        // without a new login.
        if (auto self = std::static_pointer_cast<Account>(weak.lock()))
            self->getModel<model::Account>("account")->linking = {{"email", {{"email", email}, {"valid", false}}}};
        constexpr const char* CONFIRMATION = "settings.account.signup.Confirmation";
        auto gameApp = core::gameApplication();
        // The overlay is part of the game's modules, which need not be present beside the lobby,
        // so both the application and the module are checked. successCallback runs either way.
        if (gameApp && core::helper::isModuleAvailable(std::string("game.view.overlay.") + CONFIRMATION))
            gameApp->view->showOverlay(CONFIRMATION);
        if (successCallback) successCallback();
    };
    options.onError = [errorCallback](const nlohmann::json& response) {
        if (errorCallback) errorCallback(firstErrorCode(response));
    };
    options.onConnectionError = noConnection;
    connection::lobby().call("Account.linkEmail", std::move(options));
}

// Closes the overlay the request came from, then restarts through the registered controller.
// Without one the static function does the same work.
void Account::hideGameOverlayAndRestart() {
    if (auto gameApp = core::gameApplication()) gameApp->view->hideOverlay();
    auto lobbyApp = core::lobbyApplication();
    if (auto controller = lobbyApp ? lobbyApp->getController<Application>("application") : nullptr) controller->restart();
    else Application::restartClient();
}

void Account::linkDevice(const std::string& email, const std::string& password, std::function<void()> successCallback,
                         ErrorCodeHandler errorCallback) {
    std::weak_ptr<Controller> weak = weak_from_this();
    connection::CallOptions options;
    nlohmann::json params = deviceFields();
    params["email"] = email;
    params["password"] = password;
    options.params = std::move(params);
    options.onSuccess = [weak, successCallback](const nlohmann::json&) {
        // The restart is started before successCallback runs, so the callback finds the overlay
        // hidden and the timers cancelled, and should not count on state from before.
        if (auto self = std::static_pointer_cast<Account>(weak.lock())) self->hideGameOverlayAndRestart();
        if (successCallback) successCallback();
    };
    options.onError = [errorCallback](const nlohmann::json& response) {
        if (errorCallback) errorCallback(firstErrorCode(response));
    };
    options.onConnectionError = noConnection;
    connection::lobby().call("Account.linkDevice", std::move(options));
}

void Account::linkBetaEmail(const std::string& email, std::function<void()> successCallback, ErrorCodeHandler errorCallback) {
    std::weak_ptr<Controller> weak = weak_from_this();
    connection::CallOptions options;
    // Sends the device fields with the email but, unlike linkDevice, no password.
    nlohmann::json params = deviceFields();
    params["email"] = email;
    options.params = std::move(params);
    options.onSuccess = [weak, successCallback](const nlohmann::json&) {
        if (auto self = std::static_pointer_cast<Account>(weak.lock())) self->hideGameOverlayAndRestart();
        if (successCallback) successCallback();
    };
    options.onError = [errorCallback](const nlohmann::json& response) {
        if (errorCallback) errorCallback(firstErrorCode(response));
    };
    options.onConnectionError = noConnection;
    connection::lobby().call("Account.createAccountWithEmail", std::move(options));
}

void Account::createAccount(AnswerHandler errorCallback) {
    std::weak_ptr<Controller> weak = weak_from_this();
    connection::CallOptions options;
    options.params = deviceFields();
    options.onSuccess = [weak](const nlohmann::json&) {
        if (auto self = std::static_pointer_cast<Account>(weak.lock())) self->hideGameOverlayAndRestart();
    };
    options.onError = [errorCallback](const nlohmann::json& response) {
        // Hands over the whole answer, not just the first error code as the linking calls do.
        if (errorCallback) errorCallback(response);
    };
    options.onConnectionError = noConnection;
    connection::lobby().call("Account.createAccount", std::move(options));
}

void Account::recoverPassword(const std::string& email) {
    connection::CallOptions options;
    options.params = nlohmann::json{{"email", email}};
    // Both answers are dropped on purpose: the caller gets no word of the outcome.
    options.onSuccess = [](const nlohmann::json&) {};
    options.onError = [](const nlohmann::json&) {};
    connection::lobby().call("Account.recoverPasswordEmail", std::move(options));
}

}  // namespace lobby::controller
