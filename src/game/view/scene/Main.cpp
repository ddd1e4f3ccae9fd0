/*
 * Draws the loading screen and keeps its progress bar and version lines up to date. Creation
 * places the splash image, the bar and the client line; the server line is added by a separate
 * call, since its values come from the configuration model. The server line is placed relative to
 * the client line, so the client line has to be made first.
 */
#include "game/view/scene/Main.h"
#include "core/AssetLoader.h"

#include "core/Application.h"
#include "game/model/Config.h"
#include "gameconfig.h"
#include "platform/display/Display.h"

namespace game::view::scene {
namespace {

std::shared_ptr<core::widget::Text> versionLine(const std::string& text) {
    return core::widget::Text::create(text, {.fontSize = "header3", .fontColor = "beige"});
}

// Reads one value as display text. Strings are returned without quotes and other values as JSON,
// so 7 gives "7"; a missing key, a null or a record that is no object gives the fallback.
std::string member(const nlohmann::json& record, const char* key, const char* missing) {
    if (!record.is_object()) return missing;
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return missing;
    return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

void Main::onCreate(const platform::SceneEvent& event) {
    AbstractWithBars::onCreate(event);
    const auto& display = platform::Display::current();
    auto splash = core::AssetLoader::instance().newImageRect("game/assets/img/ui/splash/background.jpg", BACKGROUND_WIDTH, BACKGROUND_HEIGHT);
    // An image wider or higher than the screen gets a negative offset here and is cut evenly on
    // both sides.
    splash->x = (display.contentWidth() - BACKGROUND_WIDTH) / 2;
    splash->y = (display.contentHeight() - BACKGROUND_HEIGHT) / 2;
    view()->insert(splash);
    loading = element::LoadingBar::create();
    loading->x = (display.contentWidth() - element::LoadingBar::WIDTH) / 2;
    loading->y = display.contentHeight() / 2 + 260;
    view()->insert(loading);
    showClientVersion();
}

void Main::showClientVersion() {
    const auto& config = gameconfig();
    // The old line is taken out first, so a repeated call replaces the text instead of writing
    // over it.
    if (clientVersion) clientVersion->removeSelf();
    clientVersion = versionLine("Client:  " + config.version + "-" + config.buildnumber + " (" + config.environment + ")");
    clientVersion->x = 4;
    clientVersion->y = platform::Display::current().contentHeight() - 4 - clientVersion->contentHeight();
    view()->insert(clientVersion);
}

void Main::showServerVersion() {
    if (serverVersion) serverVersion->removeSelf();
    // Starting from an empty object makes every lookup below fall back, which gives "Server:
    // unknown (xx_xx)" while no record is known.
    nlohmann::json server = nlohmann::json::object();
    if (auto application = app())
        if (auto config = application->getModel<model::Config>("config"); config && config->server) server = *config->server;
    serverVersion = versionLine("Server: " + member(server, "version", "unknown") + " (" + member(server, "lang", "xx") +
                                "_" + member(server, "round", "xx") + ")");
    serverVersion->x = 4;
    // Stacks upwards from the client line: if that starts at 734 and this text is 30 high, it goes
    // to 734 - 4 - 30 = 700. Without a client line the screen's bottom edge is the start.
    const double clientTop = clientVersion ? clientVersion->y : platform::Display::current().contentHeight();
    serverVersion->y = clientTop - 4 - serverVersion->contentHeight();
    view()->insert(serverVersion);
}

void Main::updateLoadingProgress(double currentStep, double total) {
    // Progress reported before the bar exists is dropped.
    if (loading) loading->setProgress(currentStep, total);
}

}  // namespace game::view::scene
