#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/Controller.h"
#include "platform/display/Group.h"
#include "platform/runtime/Events.h"

namespace lobby::view::component {
class NoConnection;
}

namespace lobby::controller {

// The lobby's application controller: the version check, the client configuration, the
// maintenance countdown's tickers and exit alert, the no-connection screen and the restart.
class Application : public core::application::Controller {
public:
    static constexpr double TICKER_SLIDE_MS = 400;
    static constexpr double TICKER_STAY_MS = 4000;
    static constexpr double TICKER_WIDTH = 300;
    static constexpr double TICKER_HEIGHT = 130;
    static constexpr const char* TICKER_NAME = "maintenanceTicker";

    explicit Application(core::application::ModelTablePtr models);
    ~Application() override;

    // The version check, then "Application.getConfig" (no params) into the configuration model;
    // calls back after both. Subscribes to the maintenance countdown right after the first
    // request. A transport failure of either, or a refused configuration, shows the no-connection
    // screen.
    void init(Callback callback) override;

    // "Account.checkClosedBetaEmail" {email}; the callback gets the result.
    void checkClosedBetaEmail(const std::string& email, std::function<void(const nlohmann::json&)> callback);

    // Puts the no-connection screen on top of the whole stage unless one is shown; its Restart
    // button restarts the client.
    static void showNoInternetConnectionScreen();
    static bool isNoConnectionScreenShown();
    // The screen shown now, or null.
    static std::shared_ptr<view::component::NoConnection> getNoConnectionScreen();
    // Removes the no-connection screen, if one is shown.
    static void removeNoConnectionScreen();

    // Whether a countdown value shows a ticker: multiples of 300 from 300 up, of 60 between 60
    // and 300, of 10 from 60 down.
    static bool isTickerSecond(std::int64_t seconds);
    // The ticker box for that many seconds left, on top of the stage below its bottom edge.
    static std::shared_ptr<platform::Group> makeTicker(std::int64_t seconds);

    // Sends "Application.validateVersion" with the build's version. A success answer calls
    // onSuccess(result), except with a `service` of 0 or less, which shows the lobby's
    // "maintenance" scene instead; an error answer shows the update alert, whose button exits the
    // application. A transport failure calls onConnectionError when given.
    void validateVersion(std::function<void(const nlohmann::json& result)> onSuccess,
                         std::function<void()> onConnectionError = {});

    // Restarts the client: clears the global event bus, hides the game's top overlay, shows the
    // lobby's "main" scene, drops the handler's listeners and disables it, cancels every timer,
    // destroys the game and then the lobby, and initialises the lobby again with the handler
    // enabled.
    void restart();
    // The same steps for when the lobby has no controllers (the start-up's restart callback).
    static void restartClient();

private:
    void onPreparationSeconds(const std::optional<std::int64_t>& seconds);
    void showTicker(std::int64_t seconds);
    void showMaintenanceAlert();
    void dropServiceSubscription();

    std::string tag_;
    std::weak_ptr<core::application::Model> service_;
    bool subscribed_ = false;
    bool exitAlertShown_ = false;
    platform::EventDispatcher::ListenerId destroyListener_ = 0;
};

}  // namespace lobby::controller
