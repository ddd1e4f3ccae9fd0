#include "game/Application.h"

#include "lobby/Application.h"

#include "connection/Connection.h"
#include "core/ClassRegistry.h"
#include "core/animator/AudioController.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "game/controller/Download.h"
#include "game/controller/audio/AnimatorSounds.h"
#include "game/model/Character.h"
#include "game/model/Download.h"
#include "game/model/Config.h"
#include "game/model/Inventory.h"
#include "game/view/scene/Empty.h"
#include "game/view/scene/Intro.h"
#include "game/view/scene/Main.h"
#include "gameconfig.h"
#include "lobby/controller/Account.h"
#include "platform/engine/Engine.h"

namespace game {
namespace {
template <class T>
void registerScene(const std::string& path) {
    core::registerClass<core::application::view::Scene>(path, [] { return std::make_shared<T>(); });
}
template <class T>
void registerModel(const std::string& path) {
    core::registerClass<core::application::Model>(path, [] { return std::make_shared<T>(); });
}
}  // namespace

void Application::registerClasses() {
    // Animator sound effects play through the running game's audio controller, while it has one.
    core::animator::AudioController::setProvider([]() -> std::shared_ptr<core::animator::AudioController> {
        const auto& game = core::gameApplication();
        auto audio = game ? game->getController<controller::Audio>("audio") : nullptr;
        return audio ? std::make_shared<controller::audio::AnimatorSounds>(audio) : nullptr;
    });
    registerScene<view::scene::Main>("game.view.scene.Main");
    registerScene<view::scene::Empty>("game.view.scene.Empty");
    registerScene<view::scene::Intro>("game.view.scene.Intro");
    registerModel<model::Config>("game.model.Config");
    registerModel<model::Inventory>("game.model.Inventory");
    registerModel<model::Character>("game.model.Character");
    registerModel<model::Download>("game.model.Download");
    lobby::controller::Account::gameCharacterNameSetter() = [](const std::string& name) {
        auto gameApp = core::gameApplication();
        if (auto character = gameApp ? gameApp->getModel<model::Character>("character") : nullptr) character->name.set(name);
    };
    core::registerClass<core::application::Controller>("game.controller.Download", [](core::application::ModelTablePtr models) {
        return std::make_shared<controller::Download>(std::move(models));
    });
}

// The models and controllers that exist so far, in the game's list order.
Application::Application()
    : core::Application(core::ApplicationOptions{
          .name = NAME,
          .controller = {"audio", "input", "shop", "download"},
          .model = {"config", "city", "taxes", "achievements", "inventory", "mine", "shop", "character", "campaign", "highscore",
                    "events", "audio", "pvp", "download"},
          .preloadView = {}}) {
    totalLoadingSteps = TOTAL_LOADING_STEPS;
    if (const auto& url = gameconfig().lobbyUrl) connection::game().setUrl(*url);
    loca = loca::Loca::forCurrentEngine(NAME, connection::game());
}

void Application::initLocalisation(Callback callback) { loca::Loca::initOrSkip(loca, std::move(callback)); }

std::shared_ptr<Application> Application::create() {
    registerClasses();
    std::shared_ptr<Application> app(new Application());
    app->build();
    return app;
}

void Application::init() {
    loadingStepCount = 0;
    core::Application::init();
}

void Application::afterInit() {
    startKeepAlive();
}

void Application::loadingStep() {
    if (stopLoading) return;
    ++loadingStepCount;
    auto main = view ? std::dynamic_pointer_cast<view::scene::Main>(view->getScene("main")) : nullptr;
    if (main) {
        main->updateLoadingProgress(loadingStepCount, totalLoadingSteps);
        return;
    }
    core::helper::debug::print("loading step " + std::to_string(loadingStepCount) + " of " +
                               std::to_string(totalLoadingSteps) + " without the main scene");
}

void Application::resumeApplication(bool reloadData, Callback onComplete) {
    std::weak_ptr<core::Application> weak = weak_from_this();
    auto finish = [weak, onComplete = std::move(onComplete)] {
        auto self = std::static_pointer_cast<Application>(weak.lock());
        if (!self) return;
        self->startKeepAlive();
        if (onComplete) onComplete();
    };
    if (reloadData) reloadControllerAfterSuspend(1, std::move(finish));
    else finish();
}

void Application::suspendApplication(Callback onComplete) {
    stopKeepAlive();
    core::Application::suspendApplication(std::move(onComplete));
}

void Application::startKeepAlive() {
    stopKeepAlive();
    keepAliveTimer = core::timer().performWithDelay(KEEP_ALIVE_MS, [](const platform::TimerEvent&) {}, 0, timerTag());
}

void Application::stopKeepAlive() {
    if (keepAliveTimer) core::timer().cancel(*keepAliveTimer);
    keepAliveTimer.reset();
}

void Application::initFailed(const std::string& /*step*/) {
    if (auto lobby = std::dynamic_pointer_cast<lobby::Application>(core::lobbyApplication())) lobby->showFailure(NAME);
}

}  // namespace game
