#pragma once
// The client's start-up: the build configuration, the global services in their fixed order, the
// lobby and game applications, the suspend/resume handler, the push-notification forwarding, the
// developer performance meter, and the lobby's init. It runs once per process; a restart
// re-initialises the applications and never runs it again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/Connection.h"
#include "connection/ErrorLog.h"
#include "core/AssetLoader.h"
#include "core/Display.h"
#include "core/ErrorHandler.h"
#include "core/Application.h"
#include "core/GlobalEvent.h"
#include "core/Observable.h"
#include "core/ObservableArray.h"
#include "core/SuspendResumeHandler.h"
#include "core/TaggedTimer.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "game/Application.h"
#include "game/model/Character.h"
#include "gameconfig.h"
#include "lobby/Application.h"
#include "lobby/controller/Application.h"
#include "lobby/controller/Notifications.h"
#include "lobby/model/Account.h"
#include "lobby/view/component/Reloading.h"
#include "platform/engine/Engine.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"
#include "tools/PerformanceMeter.h"

class Startup {
public:
    static constexpr double NOTIFICATION_RETRY_MS = 200;

    // Runs the start-up on the current runtime, display and scene manager.
    static std::shared_ptr<Startup> run(const GameConfig& config) {
        std::shared_ptr<Startup> startup(new Startup());
        startup->start(config);
        return startup;
    }

    // Drops the globals of the run; end the start-up before the engine.
    ~Startup() {
        if (notificationListener_ != 0 && platform::Runtime::exists())
            platform::Runtime::current().events().removeEventListener(notificationListener_);
        core::suspendResumeHandler().reset();
        core::gameApplication().reset();
        core::lobbyApplication().reset();
    }
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // The global `errorHandler`.
    core::ErrorHandler& errorHandler() const { return *errorHandler_; }
    // The performance meter, in "dev" and "external" only.
    const std::shared_ptr<tools::PerformanceMeter>& performanceMeter() const { return performanceMeter_; }

    // Hands a push-notification event to the lobby's notifications controller once the lobby
    // holds it and the lobby connection has a session; until then tries again every 200 ms.
    static void deliverNotification(const nlohmann::json& event) {
        auto lobbyApp = core::lobbyApplication();
        auto notifications =
            lobbyApp ? lobbyApp->getController<lobby::controller::Notifications>("notifications") : nullptr;
        if (notifications && !connection::lobby().session.empty()) {
            notifications->hanldeNotification(event);
            return;
        }
        core::timer().performWithDelay(NOTIFICATION_RETRY_MS,
                                       [event](const platform::TimerEvent&) { deliverNotification(event); });
    }

    // The handler's restart callback: the lobby's application controller restarts the client when
    // it exists; otherwise the same steps run here.
    static void restart() {
        auto lobbyApp = core::lobbyApplication();
        if (auto controller = lobbyApp ? lobbyApp->getController<lobby::controller::Application>("application") : nullptr) {
            controller->restart();
            return;
        }
        lobby::controller::Application::restartClient();
    }

private:
    Startup() = default;

    void start(const GameConfig& config) {
        // The build configuration, before anything reads it.
        installGameconfig(config);

        // The status bar is the platform's (none on the desktop); every display object is placed by
        // its top-left corner by default. The random generator is seeded from the clock in whole
        // seconds.
        auto& runtime = platform::Runtime::current();
        core::helper::seedRandom(static_cast<std::uint32_t>(runtime.epochSeconds()));

        // Push notifications go to the lobby once the device has logged in.
        notificationListener_ = runtime.events().addEventListener(platform::event::NOTIFICATION, [](const platform::Event& e) {
            deliverNotification(e.data);
            return false;
        });

        // The error reporter: from now on unhandled errors and memory warnings are reported.
        errorHandler_ = std::make_unique<core::ErrorHandler>(errorHandlerOptions());

        // The global services. The helper's debug output follows the environment from here on; the
        // event bus and the tagged timer start empty for this run. The display factory
        // (core::Display) and the observable templates are compiled in: nothing to make.
        core::helper::debug::setEnvironment(config.environment);
        core::globalEvent().clear();
        core::timer().cancelAll();
        // Every image, mask, sheet, emitter, sound and stream loads through it, so the downloaded
        // bundles' mapping takes effect.
        core::AssetLoader::installForCurrentEngine();

        // The applications; each makes its view manager and localisation, nothing is loaded yet.
        core::lobbyApplication() = lobby::Application::create();
        core::gameApplication() = game::Application::create();

        // The handler over (lobby, game).
        core::suspendResumeHandler() = core::SuspendResumeHandler::create(
            {core::lobbyApplication(), core::gameApplication()}, [] { restart(); },
            [] { return lobby::view::component::Reloading::create(); });

        // The developer performance meter.
        if (config.showsPerformanceMeter()) performanceMeter_ = tools::PerformanceMeter::create();

        core::lobbyApplication()->init();
    }

    static core::ErrorHandlerOptions errorHandlerOptions() {
        core::ErrorHandlerOptions options;
        options.send = connection::sendErrorLog;
        options.isCharacterLoggedIn = [] {
            auto lobbyApp = core::lobbyApplication();
            auto account = lobbyApp ? lobbyApp->getModel<lobby::model::Account>("account") : nullptr;
            return account && account->isCharacterLoggedIn();
        };
        // The game's character; 0 until the game's models exist.
        options.characterId = [] {
            auto gameApp = core::gameApplication();
            auto character = gameApp ? gameApp->getModel<game::model::Character>("character") : nullptr;
            return character ? character->id : std::int64_t{0};
        };
        options.programMemoryKb = [] { return core::ErrorHandler::residentMemoryKb(); };
        options.textureMemoryBytes = [] {
            if (!platform::Display::exists() || !platform::Display::current().renderer()) return 0.0;
            return static_cast<double>(platform::Display::current().renderer()->textureMemory());
        };
        options.showInfoBox = [](const nlohmann::json& params) {
            auto gameApp = core::gameApplication();
            if (!gameApp || !core::helper::isModuleAvailable("game.view.overlay.infoBox.InfoBox")) return;
            core::application::layer::OverlayOptions overlay;
            overlay.params = params;
            gameApp->view->showOverlay("infoBox.InfoBox", std::move(overlay));
        };
        return options;
    }

    std::unique_ptr<core::ErrorHandler> errorHandler_;
    std::uint64_t notificationListener_ = 0;
    std::shared_ptr<tools::PerformanceMeter> performanceMeter_;
};

// Runs the start-up on the engine; the caller then runs the engine's loop. The object lives for the
// whole run.
inline std::shared_ptr<Startup> startClient(platform::Engine& engine, const GameConfig& config) {
    (void)engine;  // the engine made its runtime, display and scene manager current
    return Startup::run(config);
}
