#include "game/Application.h"

#include "connection/Connection.h"
#include "core/ClassRegistry.h"
#include "game/view/scene/Empty.h"
#include "game/view/scene/Main.h"
#include "gameconfig.h"
#include "platform/engine/Engine.h"

namespace game {
namespace {
template <class T>
void registerScene(const std::string& path) {
    core::registerClass<core::application::view::Scene>(path, [] { return std::make_shared<T>(); });
}
}  // namespace

void Application::registerClasses() {
    registerScene<view::scene::Main>("game.view.scene.Main");
    registerScene<view::scene::Empty>("game.view.scene.Empty");
}

Application::Application()
    : core::Application(core::ApplicationOptions{.name = NAME, .controller = {}, .model = {}, .preloadView = {}}) {
    if (const auto& url = gameconfig().lobbyUrl) connection::game().setUrl(*url);
    if (platform::Engine::exists()) {
        auto& engine = platform::Engine::current();
        loca = std::make_shared<loca::Loca>(
            NAME, connection::game(),
            loca::LocaOptions{engine.files().cachesDirectory(), engine.device().locale(), engine.device().isSimulator()});
    }
}

void Application::initLocalisation(Callback callback) {
    if (loca) loca->init(std::move(callback));
    else callback();
}

std::shared_ptr<Application> Application::create() {
    registerClasses();
    std::shared_ptr<Application> app(new Application());
    app->build();
    return app;
}

}  // namespace game
