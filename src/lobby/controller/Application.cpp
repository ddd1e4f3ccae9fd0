/*
 * Guards the lobby's start, its maintenance countdown and its restart. Init has the client version
 * accepted before it loads the configuration, and a positive service time in that answer starts
 * the countdown in the service model. The subscription to that model turns the remaining seconds
 * into sliding tickers and finally into an alert that ends the client. One no-connection screen is
 * shared by all callers through static functions. A restart destroys the game, then the lobby, and
 * only then runs the lobby's init again.
 */
#include "lobby/controller/Application.h"

#include "connection/Connection.h"
#include "core/Application.h"
#include "core/GlobalEvent.h"
#include "core/SuspendResumeHandler.h"
#include "core/TaggedTimer.h"
#include "core/application/view/Manager.h"
#include "core/data/Reader.h"
#include "gameconfig.h"
#include "lobby/Application.h"
#include "core/helper.h"
#include "lobby/model/Config.h"
#include "lobby/model/Service.h"
#include "lobby/view/component/Elements.h"
#include "lobby/view/component/NoConnection.h"
#include "platform/display/Display.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Runtime.h"

namespace lobby::controller {
namespace {
// Kept weakly, so this reference does not prolong the screen's life. Being static, it is the same
// for each controller, including one created after a restart.
std::weak_ptr<view::component::NoConnection>& noConnectionScreen() {
    static std::weak_ptr<view::component::NoConnection> screen;
    return screen;
}

void exitApplication() {
    if (platform::Engine::exists()) platform::Engine::current().device().requestExit();
}
}  // namespace

Application::Application(core::application::ModelTablePtr models)
    : Controller(std::move(models)), tag_("lobby.application." + core::helper::generateId()) {
    if (!platform::Runtime::exists()) return;
    // The listener captures a bare `this`, so the destructor has to remove it. Destroy events of
    // other applications are ignored.
    destroyListener_ = platform::runtime().events().addEventListener(
        core::Application::DESTROY_EVENT, [this](const platform::Event& e) {
            if (e.data.is_object() && e.data.value("application", "") == "lobby") dropServiceSubscription();
            return false;
        });
}

Application::~Application() {
    // The subscription and the listener live on the runtime; without one nothing is left to drop.
    if (!platform::Runtime::exists()) return;
    if (destroyListener_) platform::runtime().events().removeEventListener(destroyListener_);
    // The tag holds a generated id, so this cancels the timers of this instance and leaves those
    // of another one alone.
    core::timer().cancel(tag_);
    dropServiceSubscription();
}

void Application::dropServiceSubscription() {
    // Both the destroy event and the destructor come here; the flag makes the second call harmless
    // and lets a later init subscribe again. The service is held weakly because the model may be
    // gone first.
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto service = std::dynamic_pointer_cast<model::Service>(service_.lock())) service->preparationSeconds.unsubscribe(this);
}

void Application::init(Callback callback) {
    // Without an engine (logic runs: no device, no files) the lobby makes no calls of its own.
    if (!platform::Engine::exists()) {
        if (callback) callback();
        return;
    }
    std::weak_ptr<Controller> weak = weak_from_this();
    // The configuration is requested only from the success path of the version check. With a
    // refused version, a due maintenance or a failed call the chain stops there and `callback`
    // does not run.
    validateVersion([weak, callback](const nlohmann::json&) {
        if (weak.expired()) return;
        connection::CallOptions options;  // no params member
        options.onSuccess = [weak, callback](const nlohmann::json& result) {
            auto self = std::static_pointer_cast<Application>(weak.lock());
            if (!self) return;
            self->getModel<model::Config>("config")->init(result);
            if (callback) callback();
        };
        options.onError = [](const nlohmann::json&) { showNoInternetConnectionScreen(); };
        options.onConnectionError = [] { showNoInternetConnectionScreen(); };
        connection::lobby().call("Application.getConfig", std::move(options));
    });
    // A repeated init must not subscribe twice, or each second would be handled twice.
    if (!subscribed_) {
        subscribed_ = true;
        auto service = getModel<model::Service>("service");
        service_ = service;
        // `this` at the end is only the key under which dropServiceSubscription unsubscribes; the
        // handler itself works through the weak pointer.
        service->preparationSeconds.subscribe(
            [weak](const std::optional<std::int64_t>& seconds, const std::optional<std::int64_t>&) {
                if (auto self = std::static_pointer_cast<Application>(weak.lock())) self->onPreparationSeconds(seconds);
            },
            this);
    }
}

void Application::checkClosedBetaEmail(const std::string& email, std::function<void(const nlohmann::json&)> callback) {
    connection::CallOptions options;
    options.params = nlohmann::json{{"email", email}};
    options.onSuccess = [callback = std::move(callback)](const nlohmann::json& result) {
        if (callback) callback(result);
    };
    // An error answer is swallowed, so `callback` hears only of a success.
    options.onError = [](const nlohmann::json&) {};
    connection::lobby().call("Account.checkClosedBetaEmail", std::move(options));
}

// Thins out the countdown: every 300 seconds from 300 up, every 60 between 60 and 300, every 10
// from 60 down. So 600, 300, 240, 120, 60, 50 and 10 match, while 450, 90, 5 and 0 do not.
bool Application::isTickerSecond(std::int64_t s) {
    if (s >= 300) return s % 300 == 0;
    if (s > 60) return s % 60 == 0;
    return s > 0 && s % 10 == 0;
}

void Application::onPreparationSeconds(const std::optional<std::int64_t>& seconds) {
    if (!seconds) return;
    // A clock that passed the end while suspended reports below 0: the maintenance has begun.
    if (*seconds <= 0) {
        showMaintenanceAlert();
        return;
    }
    // A positive count re-arms the alert, so a newly announced maintenance can show it again after
    // an earlier one.
    exitAlertShown_ = false;
    if (isTickerSecond(*seconds)) showTicker(*seconds);
}

void Application::showMaintenanceAlert() {
    // The countdown may report several values at or below 0; the flag is set before the alert is
    // shown, so 0 and then -1 give one alert. Whatever event the alert reports, the client exits.
    if (exitAlertShown_ || !platform::Engine::exists()) return;
    exitAlertShown_ = true;
    platform::Engine::current().alerts().show(lobby::Application::translate("maintenance", "title"),
                                              lobby::Application::translate("maintenance", "message"),
                                              {lobby::Application::translate("maintenance", "exit")},
                                              [](const platform::AlertEvent&) { exitApplication(); });
}

std::shared_ptr<platform::Group> Application::makeTicker(std::int64_t seconds) {
    auto ticker = platform::Group::create();
    ticker->name = TICKER_NAME;
    ticker->insert(view::component::box("game.view.element.box.OrangeBright", TICKER_WIDTH, TICKER_HEIGHT));
    auto title = view::component::text(lobby::Application::translate("maintenance", "tickerTitle"), "header2", "darkGrey",
                                       TICKER_WIDTH);
    title->y = 14;
    ticker->insert(title);
    // Exactly 60 is still told in seconds. Above that, isTickerSecond lets only multiples of 60
    // through, so the division leaves no rest: 240 gives 4 minutes.
    const bool minutes = seconds > 60;
    const nlohmann::json params = minutes ? nlohmann::json{{"minutes", seconds / 60}} : nlohmann::json{{"seconds", seconds}};
    const char* key = minutes ? "tickerMessageMinutes" : "tickerMessageSeconds";
    const std::string message = lobby::Application::translate("maintenance", key, params);
    auto body = view::component::text(message, "text", "darkGrey", 260);
    body->x = (TICKER_WIDTH - 260) / 2;
    body->y = 56;
    ticker->insert(body);
    const auto& display = platform::Display::current();
    ticker->x = 0;
    // Starts with its top edge at the lower end of the content area, out of sight, from where
    // showTicker slides it up by its own height.
    ticker->y = display.contentHeight();
    ticker->toFront();
    return ticker;
}

void Application::showTicker(std::int64_t seconds) {
    if (!platform::Runtime::exists() || !platform::Display::exists()) return;
    auto ticker = makeTicker(seconds);
    const double bottom = platform::Display::current().contentHeight();
    // The transitions outlive this call, so their callbacks hold the ticker weakly and do not keep
    // a removed one alive.
    std::weak_ptr<platform::Group> weak = ticker;
    platform::TransitionParams up;
    up.properties = {{"y", bottom - TICKER_HEIGHT}};
    up.time = TICKER_SLIDE_MS;
    up.onComplete = [weak, bottom] {
        auto t = weak.lock();
        // The ticker may have been taken off the display during the slide; then no second
        // transition is started for it.
        if (!t || t->isRemoved()) return;
        platform::TransitionParams down;
        down.properties = {{"y", bottom}};
        down.time = TICKER_SLIDE_MS;
        // The delay is the time the ticker stays readable before it slides back. It is removed
        // only when that slide has ended.
        down.delay = TICKER_STAY_MS;
        down.onComplete = [weak] {
            if (auto t = weak.lock()) t->removeSelf();
        };
        platform::runtime().transitions().to(t, std::move(down));
    };
    platform::runtime().transitions().to(ticker, std::move(up));
}

void Application::showNoInternetConnectionScreen() {
    // Several calls can fail at the same time, and each asks for this screen; only the first gets
    // one.
    if (isNoConnectionScreenShown() || !platform::Display::exists()) return;
    noConnectionScreen() = view::component::NoConnection::create([] { removeNoConnectionScreen(); });
}

bool Application::isNoConnectionScreenShown() {
    auto screen = noConnectionScreen().lock();
    // The pointer alone is not enough: a screen already removed from the display can still be held
    // somewhere, and it must count as not shown.
    return screen && !screen->isRemoved();
}

std::shared_ptr<view::component::NoConnection> Application::getNoConnectionScreen() {
    return isNoConnectionScreenShown() ? noConnectionScreen().lock() : nullptr;
}

void Application::removeNoConnectionScreen() {
    if (auto screen = noConnectionScreen().lock()) screen->removeSelf();
    noConnectionScreen().reset();
}

void Application::validateVersion(std::function<void(const nlohmann::json& result)> onSuccess,
                                  std::function<void()> onConnectionError) {
    connection::CallOptions options;
    options.params = nlohmann::json{{"version", gameconfig().version}};
    options.onSuccess = [onSuccess = std::move(onSuccess)](const nlohmann::json& result) {
        const auto service = core::data::Reader(result, "result").number("service");
        // Zero or less means the maintenance is under way: the scene changes and onSuccess is
        // withheld. An answer without a number is accepted and starts no countdown.
        if (service && *service <= 0) {
            if (auto lobby = core::lobbyApplication()) lobby->view->redirect("maintenance");
            return;
        }
        if (service) {
            // Copied out here because the `service` declared below hides the number of the same
            // name.
            const double seconds = *service;
            if (auto lobby = core::lobbyApplication())
                if (auto service = lobby->getModel<model::Service>("service"))
                    service->startPreparation(seconds > 1e9 ? std::int64_t{1000000000} : static_cast<std::int64_t>(seconds));
        }
        if (onSuccess) onSuccess(result);
    };
    // An error answer means the version was refused. Exit is the only choice offered, and
    // onSuccess does not run.
    options.onError = [](const nlohmann::json&) {
        if (!platform::Engine::exists()) return;
        auto& engine = platform::Engine::current();
        engine.alerts().show(lobby::Application::translate("update", "title"),
                             lobby::Application::translate("update", "message"),
                             {lobby::Application::translate("maintenance", "exit")},
                             [](const platform::AlertEvent&) {
                                 // The alert is answered later, when the engine may be gone, so it
                                 // is checked again.
                                 if (platform::Engine::exists()) platform::Engine::current().device().requestExit();
                             });
    };
    options.onConnectionError = [onConnectionError = std::move(onConnectionError)] {
        // A caller's own handler replaces the no-connection screen; it is not called in addition
        // to it.
        if (onConnectionError) onConnectionError();
        else showNoInternetConnectionScreen();
    };
    connection::lobby().call("Application.validateVersion", std::move(options));
}

void Application::restart() {
    restartClient();
}

void Application::restartClient() {
    // These pointers are copied into the callbacks below, so the applications and the handler stay
    // alive until the last step, however long the destroying takes.
    auto lobby = core::lobbyApplication();
    auto game = core::gameApplication();
    auto handler = core::suspendResumeHandler();

    removeNoConnectionScreen();
    core::globalEvent().clear();
    if (game && game->view) game->view->hideOverlay();
    if (lobby && lobby->view) lobby->view->redirect("main");
    if (handler) {
        // Suspend and resume handling is switched off before anything is destroyed, so neither can
        // reach a half-destroyed application. It comes back only once the lobby's init has been
        // called.
        handler->removeListeners();
        handler->disable();
    }
    // Unlike the destructor this cancels every timer, whatever its tag, so none fires into the
    // applications being destroyed.
    core::timer().cancelAll();

    auto reinitLobby = [lobby, handler] {
        if (lobby) lobby->init();
        if (handler) handler->enable();
    };
    // Each stage starts the next from its completion callback, since destroy may finish later than
    // it returns. A missing application is passed over and the chain goes on.
    auto destroyLobby = [lobby, reinitLobby] {
        if (lobby) lobby->destroy(reinitLobby);
        else reinitLobby();
    };
    if (game) game->destroy(destroyLobby);
    else destroyLobby();
}

}  // namespace lobby::controller
