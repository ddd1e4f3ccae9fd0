/*
 * Sets up the lobby application: it registers its classes, supplies texts with built-in fallbacks
 * and finds the lobby server before the base initialisation runs. init either takes a configured
 * address or asks the look-up server, and both ways meet in runInitChain. afterInit then waits for
 * the download model to report that it is done before the intro starts. Look-up answers arrive
 * later, so lookUpRun_ and lookUpPending_ decide together whether an answer still counts and
 * whether a new look-up may start.
 */
#include "lobby/Application.h"

#include <map>
#include <utility>

#include "connection/Connection.h"
#include "connection/LookUpServer.h"
#include "core/ClassRegistry.h"
#include "core/animator/components/assets/AssetText.h"
#include "core/SuspendResumeHandler.h"
#include "core/helper/debugHelper.h"
#include "core/application/view/Manager.h"
#include "gameconfig.h"
#include "platform/engine/Engine.h"
#include "lobby/controller/Account.h"
#include "lobby/controller/Application.h"
#include "lobby/controller/Download.h"
#include "lobby/controller/Intro.h"
#include "lobby/controller/Notifications.h"
#include "lobby/model/Account.h"
#include "lobby/model/Config.h"
#include "lobby/model/Download.h"
#include "lobby/model/Service.h"
#include "lobby/model/Worlds.h"
#include "lobby/view/scene/Empty.h"
#include "lobby/view/scene/Error.h"
#include "lobby/view/scene/Lookupservererror.h"
#include "lobby/view/scene/Main.h"
#include "lobby/view/scene/Maintenance.h"
#include "lobby/view/scene/Characters.h"
#include "lobby/view/scene/Dev.h"
#include "lobby/view/scene/Download.h"
#include "lobby/view/scene/New.h"

namespace lobby {
namespace {
// The names listed here are the ones getController and getModel are called with, and the same
// parts appear in the class paths of registerClasses; a new part needs an entry in both places.
core::ApplicationOptions lobbyOptions() {
    return core::ApplicationOptions{
        .name = Application::NAME,
        .controller = {"intro", "application", "account", "notifications", "download"},
        .model = {"account", "worlds", "service", "download", "config"},
        .preloadView = {},
    };
}

template <class T>
void registerModel(const std::string& path) {
    core::registerClass<core::application::Model>(path, [] { return std::make_shared<T>(); });
}
// Unlike models and scenes, which are made without arguments, a controller receives the table of
// models.
template <class T>
void registerController(const std::string& path) {
    core::registerClass<core::application::Controller>(
        path, [](core::application::ModelTablePtr models) { return std::make_shared<T>(std::move(models)); });
}
template <class T>
void registerScene(const std::string& path) {
    core::registerClass<core::application::view::Scene>(path, [] { return std::make_shared<T>(); });
}
}  // namespace

void Application::registerClasses() {
    // Animator texts are translated by the lobby's localisation, whichever application shows them.
    core::animator::AssetText::setTranslator(
        [](const std::string& category, const std::string& key, const nlohmann::json& replacer) {
            // The lobby is looked up at each call, not captured, so the translator can be
            // installed before an instance exists. Until there is one, a key such as "retry" shows
            // as "*retry*".
            auto lobby = std::dynamic_pointer_cast<Application>(core::lobbyApplication());
            if (lobby && lobby->loca) return lobby->loca->get(category, key, replacer);
            return "*" + key + "*";
        });
    registerModel<model::Account>("lobby.model.Account");
    registerModel<model::Worlds>("lobby.model.Worlds");
    registerModel<model::Service>("lobby.model.Service");
    registerModel<model::Download>("lobby.model.Download");
    registerModel<model::Config>("lobby.model.Config");
    registerController<controller::Intro>("lobby.controller.Intro");
    registerController<controller::Application>("lobby.controller.Application");
    registerController<controller::Account>("lobby.controller.Account");
    registerController<controller::Notifications>("lobby.controller.Notifications");
    registerController<controller::Download>("lobby.controller.Download");
    registerScene<view::scene::Main>("lobby.view.scene.Main");
    registerScene<view::scene::Empty>("lobby.view.scene.Empty");
    registerScene<view::scene::Error>("lobby.view.scene.Error");
    registerScene<view::scene::Lookupservererror>("lobby.view.scene.Lookupservererror");
    registerScene<view::scene::Maintenance>("lobby.view.scene.Maintenance");
    registerScene<view::scene::Download>("lobby.view.scene.Download");
    registerScene<view::scene::New>("lobby.view.scene.New");
    registerScene<view::scene::Characters>("lobby.view.scene.Characters");
    registerScene<view::scene::Dev>("lobby.view.scene.Dev");
}

Application::Application() : core::Application(lobbyOptions()) {
    loca = loca::Loca::forCurrentEngine(NAME, connection::lobby());
}

void Application::initLocalisation(Callback callback) { loca::Loca::initOrSkip(loca, std::move(callback)); }

// Classes are registered first so that their paths are known when the application is put together.
// build() runs only after a shared_ptr owns the object, because weak_from_this() would still be
// empty in the constructor.
std::shared_ptr<Application> Application::create() {
    registerClasses();
    std::shared_ptr<Application> app(new Application());
    app->build();
    return app;
}

// Texts that must be readable before a localisation is loaded or when the server cannot be
// reached. The table is built once, on the first call, and an unknown pair gives no value, which
// lets the caller choose its own fallback.
std::optional<std::string> Application::builtInText(const std::string& category, const std::string& key) {
    static const std::map<std::pair<std::string, std::string>, std::string> texts = {
        {{"general", "retry"}, "Retry"},
        {{"global", "noConnection"}, "No connection to the server."},
        {{"global", "reloading"}, "Reloading..."},
        {{"global", "connecting"}, "Connecting"},
        {{"lookup", "noConnection"}, NO_CONNECTION_FALLBACK},
        {{"update", "title"}, "Update"},
        {{"update", "message"}, "A new version is available."},
        {{"maintenance", "title"}, "Maintenance"},
        {{"maintenance", "message"}, "The servers are being maintained. Please come back later."},
        {{"maintenance", "exit"}, "Exit"},
        {{"maintenance", "tickerTitle"}, "Maintenance ahead"},
        {{"maintenance", "tickerMessageMinutes"}, "The servers go down for maintenance in #minutes minutes."},
        {{"maintenance", "tickerMessageSeconds"}, "The servers go down for maintenance in #seconds seconds."},
        {{"download", "mandatory"}, "Downloading game data"},
        {{"download", "failed"}, "The game data could not be downloaded."},
        {{"splashNew", "start"}, "Start"},
        {{"splashNew", "createFailed"}, "The account could not be created (#code)."},
        {{"login", "submitButton"}, "Log in"},
    };
    const auto it = texts.find({category, key});
    if (it == texts.end()) return std::nullopt;
    return it->second;
}

// Works without a lobby instance too. With a localisation, the built-in text goes along as its
// fallback; without one, the built-in text is used directly, and a key that has none appears
// between asterisks.
std::string Application::translate(const std::string& category, const std::string& key, const nlohmann::json& params) {
    auto lobby = std::dynamic_pointer_cast<Application>(core::lobbyApplication());
    const auto builtIn = builtInText(category, key);
    if (lobby && lobby->loca) return lobby->loca->get(category, key, params, builtIn);
    return loca::Loca::fillPlaceholders(builtIn.value_or("*" + key + "*"), params);
}

// Read from the configuration at each call, so the values follow a configuration installed later.
nlohmann::json Application::versionPlaceholders() {
    const auto& config = gameconfig();
    return {{"version", config.version}, {"environment", config.environment}};
}

// For texts whose fallback the caller supplies: the built-in table is not consulted, and without a
// localisation the fallback itself gets the placeholders filled in.
std::string Application::translate(const std::string& category, const std::string& key, const nlohmann::json& params,
                                   const std::string& fallbackText) const {
    if (loca) return loca->get(category, key, params, fallbackText);
    return loca::Loca::fillPlaceholders(fallbackText, params);
}

void Application::showError(const std::string& source, const std::string& message, bool retry) {
    core::application::view::RedirectOptions options;
    options.params = {{"source", source}, {"message", message}};
    // The key is left out entirely when no retry is offered, so it is never present as false.
    if (retry) options.params["retry"] = true;
    view->redirect("error", std::move(options));
}

// Can be called again for a retry: a finished look-up has cleared the pending flag, while one
// still on its way makes the call return without a second request.
void Application::init() {
    auto& config = gameconfig();
    if (config.lobbyUrl && !config.lobbyUrl->empty()) {
        // The address must be set before the chain starts, since the chain's requests go through
        // this connection.
        connection::lobby().setUrl(*config.lobbyUrl);
        runInitChain();
        return;
    }
    if (lookUpPending_) {
        core::helper::debugHelper::print("A look-up is on its way; no second one");
        return;
    }
    // The number marks this look-up. If it is run 1 and destroy() raises the counter to 2, the
    // late answer finds 1 against 2 and is dropped.
    const std::uint64_t run = ++lookUpRun_;
    lookUpPending_ = true;
    // The start screen with its connecting sign from the first frame; a retry from the failure
    // panel keeps the panel.
    if (view->getCurrentSceneName() != std::optional<std::string>("lobby.lookupservererror")) {
        core::application::view::RedirectOptions immediately;
        immediately.time = 0;
        view->redirect("main", std::move(immediately));
    }
    // The callbacks hold the application weakly, so a pending request does not keep it alive.
    std::weak_ptr<core::Application> weak = weak_from_this();
    // The lobby, when this look-up is still the current one; the look-up is then no longer on its way.
    auto current = [weak, run]() -> std::shared_ptr<Application> {
        auto self = std::static_pointer_cast<Application>(weak.lock());
        if (!self) return nullptr;
        // Checked before the pending flag is touched, because an outdated answer must not clear
        // the flag of a newer look-up.
        if (self->lookUpRun_ != run) {
            core::helper::debugHelper::print("Answer of a superseded look-up ignored");
            return nullptr;
        }
        self->lookUpPending_ = false;
        if (auto main = std::dynamic_pointer_cast<lobby::view::scene::Main>(self->view->getScene("main"))) main->showConnecting();
        return self;
    };
    // One of three callbacks continues: the first has an address and goes on with the chain, the
    // second has an error answer and shows the error scene without a retry, and the third, for a
    // server that was not reached, opens the separate failure panel.
    connection::lookUpServer().requestServerUrl(
        [current](const std::string& url) {
            auto self = current();
            if (!self) return;
            connection::lobby().setUrl(url);
            self->runInitChain();
        },
        [current](const nlohmann::json&) {
            auto self = current();
            if (!self) return;
            self->showError("lookupServer",
                            self->translate("lookupServer", "errorMessage", versionPlaceholders(), LOOKUP_ERROR_FALLBACK),
                            false);
        },
        [current] {
            auto self = current();
            if (!self) return;
            core::application::view::RedirectOptions options;
            options.params = {{"source", "lookupServer"}, {"message", "Not reachable"}};
            self->view->redirect("lookupservererror", std::move(options));
        });
}

// Raising the run number before the base tears down makes a look-up still on its way count as
// superseded. Clearing the flag lets a later init() start a new one.
void Application::destroy(Callback onComplete) {
    ++lookUpRun_;
    lookUpPending_ = false;
    core::Application::destroy(std::move(onComplete));
}

void Application::showFailure(const std::string& source) {
    showError(source, translate("splashNew", "errorMessage", versionPlaceholders(), LOBBY_ERROR_FALLBACK), true);
}

// The step is not passed on: a failure anywhere in the chain shows the same general message with a
// retry.
void Application::initFailed(const std::string& /*step*/) { showFailure(NAME); }

// The version check stands between the resume and its completion: onComplete runs only when the
// check succeeds. The reload flag has no influence here.
void Application::resumeApplication(bool /*reloadData*/, Callback onComplete) {
    auto application = getController<controller::Application>("application");
    if (!application) return;
    std::weak_ptr<core::Application> weak = weak_from_this();
    application->validateVersion(
        [onComplete = std::move(onComplete)](const nlohmann::json&) {
            if (onComplete) onComplete();
        },
        // Without the server the resume cannot go on: the reload screen goes, and the
        // no-connection screen offers a restart.
        [] {
            // The reload screen goes first so that it does not cover the no-connection screen.
            if (auto handler = core::suspendResumeHandler()) handler->removeReloadScreen();
            controller::Application::showNoInternetConnectionScreen();
        });
}

// The qualified call goes to the base class on purpose; a plain init() would enter the override
// above and come back here without end.
void Application::runInitChain() {
    core::Application::init();
}

// Without a download model nothing is subscribed, and the intro is not started from here.
void Application::afterInit() {
    auto download = getModel<model::Download>("download");
    if (!download) return;
    std::weak_ptr<core::Application> weak = weak_from_this();
    // The subscription looks at the current status at once; it ends once the status is done.
    const void* key = this;
    // The model stores this callback, so the callback holds the model only weakly; a shared
    // pointer would make the model keep itself alive.
    download->downloadStatus.subscribe(
        [weak, key, download = std::weak_ptr<model::Download>(download)](const int& status, const int&) {
            if (status != model::Download::DONE) return;
            auto self = weak.lock();
            if (!self) return;
            // Unsubscribing comes before the redirect, so a later change of the status cannot
            // start the intro a second time.
            if (auto d = download.lock()) d->downloadStatus.unsubscribe(key);
            // The main scene is requested before the intro starts, so the intro's steps follow the
            // switch to it.
            self->view->redirect("main");
            if (auto intro = self->getController<controller::Intro>("intro")) intro->start();
        },
        key);
}

}  // namespace lobby
