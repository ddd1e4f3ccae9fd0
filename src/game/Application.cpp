/*
 * Sets up and runs the game application, and carries out the combat controller's requests to the
 * views, audio, tutorial and models. create() registers the classes by path, then constructs and
 * builds the application. Once initialised, afterInit() starts a timer-driven chain of effect
 * preloads that ends in openFirstScreen(). The combat host methods look up the view, model or
 * controller at call time and handle its absence themselves. Callbacks that may run later hold
 * weak pointers, so a pending timer or event does not keep an old game alive.
 */
#include "game/Application.h"

#include "lobby/Application.h"

#include "connection/Connection.h"
#include "core/ClassRegistry.h"
#include "core/animator/AudioController.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "core/helper/errorReport.h"
#include "game/view/overlay/general/Callback.h"
#include "game/controller/Achievements.h"
#include "game/controller/Application.h"
#include "game/controller/Audio.h"
#include "game/controller/Buildings.h"
#include "game/controller/Campaign.h"
#include "game/controller/Cards.h"
#include "game/controller/Character.h"
#include "game/controller/Checkpoints.h"
#include "game/controller/Combat.h"
#include "game/controller/Config.h"
#include "game/controller/Decks.h"
#include "game/controller/Download.h"
#include "game/controller/Events.h"
#include "game/controller/Heroes.h"
#include "game/controller/Highscore.h"
#include "game/controller/Mine.h"
#include "game/controller/Network.h"
#include "game/controller/Resources.h"
#include "game/controller/Taxes.h"
#include "game/controller/Tracking.h"
#include "game/controller/Tutorial.h"
#include "game/model/Achievements.h"
#include "game/model/Audio.h"
#include "game/model/Campaign.h"
#include "game/model/Checkpoints.h"
#include "game/model/Combat.h"
#include "game/model/City.h"
#include "game/model/Events.h"
#include "game/model/Highscore.h"
#include "game/model/Mine.h"
#include "game/model/Pvp.h"
#include "game/model/Shop.h"
#include "game/model/Taxes.h"
#include "game/view/component/achievements/Overlay.h"
#include "game/model/Tutorial.h"
#include "game/view/effect/Registry.h"
#include "game/view/overlay/campaign/Mission.h"
#include "game/view/overlay/ScreenCapture.h"
#include "game/view/overlay/general/Callback.h"
#include "game/view/scene/Placeholder.h"
#include "game/view/scene/Sandbox.h"
#include "lobby/controller/Application.h"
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
#include "platform/runtime/Runtime.h"
#include "game/model/Number.h"

namespace game {
namespace {
// Registers a factory, not an object: each call of it makes a new scene, so registering builds
// nothing yet.
template <class T>
void registerScene(const std::string& path) {
    core::registerClass<core::application::view::Scene>(path, [] { return std::make_shared<T>(); });
}
template <class T>
void registerModel(const std::string& path) {
    core::registerClass<core::application::Model>(path, [] { return std::make_shared<T>(); });
}
// Unlike scenes and models, a controller is constructed with the table of models it works on.
template <class T>
void registerController(const std::string& path) {
    core::registerClass<core::application::Controller>(path, [](core::application::ModelTablePtr models) {
        return std::make_shared<T>(std::move(models));
    });
}
// Areas whose classes come with later work: the base model or controller stands in under their
// paths until a class of their own is registered there.
void registerBaseWhereMissing() {
    auto& registry = core::ClassRegistry::instance();
    for (const char* path : {"game.controller.Push", "game.controller.Support",
                             "game.controller.Network", "game.controller.Pvp"})
        if (!registry.isAvailable(path)) registerController<core::application::Controller>(path);
}
}  // namespace

void Application::registerClasses() {
    // Animator sound effects play through the running game's audio controller, while it has one.
    core::animator::AudioController::setProvider([]() -> std::shared_ptr<core::animator::AudioController> {
        // The game is looked up whenever the provider runs, so this can be registered before a
        // game exists; until one has an audio controller the result is null.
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
    registerModel<model::City>("game.model.City");
    registerModel<model::Taxes>("game.model.Taxes");
    registerModel<model::Achievements>("game.model.Achievements");
    registerModel<model::Mine>("game.model.Mine");
    registerModel<model::Shop>("game.model.Shop");
    registerModel<model::Campaign>("game.model.Campaign");
    registerModel<model::Highscore>("game.model.Highscore");
    registerModel<model::Events>("game.model.Events");
    registerModel<model::Audio>("game.model.Audio");
    registerModel<model::Pvp>("game.model.Pvp");
    registerModel<model::Checkpoints>("game.model.Checkpoints");
    // The one combat model, shared with the combat engine.
    core::registerClass<core::application::Model>("game.model.Combat", [] { return model::Combat::shared(); });
    registerModel<model::Tutorial>("game.model.Tutorial");
    registerController<controller::Application>("game.controller.Application");
    registerController<controller::Config>("game.controller.Config");
    registerController<controller::Checkpoints>("game.controller.Checkpoints");
    registerController<controller::Character>("game.controller.Character");
    registerController<controller::Resources>("game.controller.Resources");
    registerController<controller::Buildings>("game.controller.Buildings");
    registerController<controller::Campaign>("game.controller.Campaign");
    registerController<controller::Heroes>("game.controller.Heroes");
    registerController<controller::Cards>("game.controller.Cards");
    registerController<controller::Decks>("game.controller.Decks");
    registerController<controller::Mine>("game.controller.Mine");
    registerController<controller::Taxes>("game.controller.Taxes");
    registerController<controller::Achievements>("game.controller.Achievements");
    registerController<controller::Combat>("game.controller.Combat");
    registerController<controller::Highscore>("game.controller.Highscore");
    registerController<controller::Events>("game.controller.Events");
    // A tutorial controller registered earlier under this path is kept.
    if (!core::ClassRegistry::instance().isAvailable("game.controller.Tutorial")) registerController<controller::Tutorial>("game.controller.Tutorial");
    registerController<controller::Tracking>("game.controller.Tracking");
    // Has to follow the registrations above, because it fills just those paths that are still
    // free.
    registerBaseWhereMissing();
    view::scene::Placeholder::registerWhereMissing();
    view::scene::Sandbox::registerScenes(!gameconfig().isLive());
    // Lets the lobby's account controller pass a name to the running game's character model. With
    // no game or no such model the name is dropped.
    lobby::controller::Account::gameCharacterNameSetter() = [](const std::string& name) {
        auto gameApp = core::gameApplication();
        if (auto character = gameApp ? gameApp->getModel<model::Character>("character") : nullptr) character->name.set(name);
    };
    core::registerClass<core::application::Controller>("game.controller.Download", [](core::application::ModelTablePtr models) {
        return std::make_shared<controller::Download>(std::move(models));
    });
}

Application::Application()
    : core::Application(core::ApplicationOptions{
          .name = NAME,
          .controller = {"application", "audio", "input", "config", "checkpoints", "character", "resources", "buildings", "campaign",
                         "heroes", "cards", "decks", "shop", "mine", "taxes", "achievements", "combat", "highscore", "events",
                         "tutorial", "push", "tracking", "download", "support", "network", "pvp"},
          .model = {"config", "checkpoints", "city", "taxes", "achievements", "inventory", "mine", "shop", "combat", "character",
                    "campaign", "highscore", "events", "tutorial", "download", "audio", "pvp"},
          .preloadView = {}}) {
    totalLoadingSteps = TOTAL_LOADING_STEPS;
    // A configured lobby address is set before the localisation is made on the same connection.
    if (const auto& url = gameconfig().lobbyUrl) connection::game().setUrl(*url);
    loca = loca::Loca::forCurrentEngine(NAME, connection::game());
}

void Application::initLocalisation(Callback callback) { loca::Loca::initOrSkip(loca, std::move(callback)); }

std::shared_ptr<Application> Application::create() {
    // Comes first so that the paths are registered before the application, which lists its
    // controllers and models by name, is built.
    registerClasses();
    std::shared_ptr<Application> app(new Application());
    // Runs once the shared pointer owns the application, since weak_from_this() gives an empty
    // pointer before that.
    app->build();
    return app;
}

void Application::init() {
    // Reset before the base initialisation, so that steps counted during it start from zero on a
    // repeated init too.
    loadingStepCount = 0;
    core::Application::init();
}

void Application::afterInit() {
    startKeepAlive();
    std::weak_ptr<core::Application> weak = weak_from_this();
    auto& events = platform::Runtime::current().events();
    // If an earlier run left its listener registered, it is replaced; otherwise one event would be
    // handled twice.
    if (destroyListener) events.removeEventListener(destroyListener);
    destroyListener = events.addEventListener(DESTROY_EVENT, [weak](const platform::Event& event) {
        auto self = std::static_pointer_cast<Application>(weak.lock());
        // The event's data names the application concerned; one for another application, or
        // without an object as data, is ignored.
        if (!self || !event.data.is_object() || event.data.value("application", "") != NAME) return false;
        self->loadingStepCount = 0;
        platform::Runtime::current().events().removeEventListener(self->destroyListener);
        // Clearing the id keeps the next afterInit() from removing a listener that is already
        // gone.
        self->destroyListener = 0;
        return false;
    });
    // A deck chosen on a screen reaches the server through the character controller.
    if (auto inventory = getModel<model::Inventory>("inventory"))
        inventory->decks->sendSelectedDeck = [weak](const std::string& mode, std::int64_t deckId) {
            if (auto self = weak.lock())
                if (auto character = self->getController<controller::Character>("character")) character->setSelectedDeck(mode, deckId);
        };
    preloadEffects(0);
}

// Builds one effect per call and schedules the next index, so the main loop can run between
// builds. With three effects, indexes 0 to 2 build one each, and the call with 3 goes on to the
// campaign check and the first screen.
void Application::preloadEffects(std::size_t index) {
    constexpr std::size_t count = std::size(PRELOADED_EFFECTS);
    if (index < count) {
        preloadEffect(PRELOADED_EFFECTS[index]);
        // Counted for a failed effect too, because preloadEffect() catches the exception; the
        // progress doesn't depend on which effects could be built.
        loadingStep();
        std::weak_ptr<core::Application> weak = weak_from_this();
        core::timer().performWithDelay(
            PRELOAD_DELAY_MS,
            [weak, index](const platform::TimerEvent&) {
                if (auto self = std::static_pointer_cast<Application>(weak.lock())) self->preloadEffects(index + 1);
            },
            timerTag());
        return;
    }
    // The first screen is chosen from campaign progress, so without that model loading can't
    // finish and the client restarts: through the lobby's controller if there is one, else through
    // the static restart.
    if (!getModel<model::Campaign>("campaign")) {
        auto lobby = core::lobbyApplication();
        auto controller = lobby ? lobby->getController<lobby::controller::Application>("application") : nullptr;
        if (controller) controller->restart();
        else lobby::controller::Application::restartClient();
        return;
    }
    // The overlay exists before the first screen opens, so prompts that were queued during loading
    // have a place to appear.
    placeAchievementOverlay();
    openFirstScreen();
}

void Application::placeAchievementOverlay() {
    // Loading can run again in the same application; the earlier overlay goes first so that two
    // don't lie on top of each other.
    if (achievementOverlay && !achievementOverlay->isRemoved()) achievementOverlay->removeSelf();
    achievementOverlay = view::component::achievements::Overlay::create();
    if (auto achievements = getController<controller::Achievements>("achievements")) achievements->showQueuedPrompts();
}

// The effects live in the effect registry's one preloader, which the combat scene shares.
// An effect that cannot be built (no effect class, or its sheet missing) is written to the debug
// output and the loading goes on without it.
void Application::preloadEffect(const std::string& className, const std::string& param) {
    try {
        // A false result means an unknown class, while a failed build arrives as an exception;
        // both end as debug output.
        if (!view::effect::Preloader::instance().preloadEffect(className, param))
            core::helper::debug::print("preloadEffect: no effect class game.view.effect." + className);
    } catch (const std::exception& e) {
        core::helper::debug::print("preloadEffect: game.view.effect." + className + " not built: " + e.what());
    }
}

void Application::unloadEffect(const std::string& className, const std::string& param) {
    view::effect::Preloader::instance().unloadEffect(className, param);
}

platform::DisplayObjectPtr Application::getPreloadedEffect(const std::string& className, const std::string& param) const {
    return view::effect::Preloader::instance().instanceOf(className, param);
}

// The cases are tested in order and the first match wins: a configured start scene, the first
// tutorial combat, the battle tutorial, a character without its own name, a combat under way, and
// finally the city. An unfinished tutorial therefore comes before a running combat. If the view or
// one of the needed models or controllers is missing, no screen opens.
void Application::openFirstScreen() {
    auto campaign = getModel<model::Campaign>("campaign");
    auto combat = getController<controller::Combat>("combat");
    auto characterController = getController<controller::Character>("character");
    auto character = getModel<model::Character>("character");
    if (!campaign || !combat || !characterController || !character || !view) return;
    core::application::view::RedirectOptions change;
    change.time = FIRST_SCREEN_CHANGE_MS;
    // Overrides the player's progress: not even the tutorial checks are made.
    if (gameconfig().startScene) {
        view->redirect(*gameconfig().startScene, std::move(change));
        return;
    }
    if (!campaign->isFirstTutorialCombatCompleted()) {
        combat->startTutorial(1);
        return;
    }
    if (!campaign->isBattleTutorialCompleted()) {
        // The callback is handed to the view manager itself, so it holds the manager weakly.
        std::weak_ptr<core::application::view::Manager> weakView = view;
        // The mission overlay waits for the redirect to complete, so it opens over the campaign
        // world and not over the scene being left.
        change.onComplete = [weakView] {
            core::application::layer::OverlayOptions mission;
            mission.params = {{"battleSetId", 0}};
            if (auto v = weakView.lock()) v->showOverlay("campaign.Mission", mission);
        };
        view->redirect("campaign.world", std::move(change));
        return;
    }
    // Both tutorials are done but the character has no name of its own yet: the campaign world
    // opens, this time without the mission overlay.
    if (!characterController->getHasOwnName()) {
        view->redirect("campaign.world", std::move(change));
        return;
    }
    const auto& state = character->state;
    // A state that isn't an object gives no type, and the choice then falls through to the city.
    const auto type = state.is_object() ? model::numberField(state, "type") : std::nullopt;
    // Types 2 and 3 stand for a combat under way, which is rejoined through the socket address in
    // the state.
    if (type && (*type == 2 || *type == 3)) {
        // Each level is checked for being an object before it is read, because value() on another
        // JSON type throws. A missing "data" or "socket" thus leads to the debug line and the
        // city.
        const auto data = state.value("data", nlohmann::json::object());
        const auto socket = data.is_object() ? data.value("socket", nlohmann::json()) : nlohmann::json();
        if (socket.is_object() && socket.contains("url") && socket["url"].is_string()) {
            combat->start(socket["url"].get<std::string>(), model::toIndex(socket["port"]).value_or(0));
            return;
        }
        core::helper::debug::print("character in a combat without its socket address; opening the city");
    }
    // Type 1 is the PvP queue: it is left first, and the city opens as for an idle character.
    if (type && *type == 1) combat->cancelPvp();
    // The idle state, the PvP queue (cancelled above), and any state this client does not know.
    change.params = {{"showLabels", true}};
    view->redirect("city", std::move(change));
}

void Application::loadingStep() {
    // Once loading is stopped, late steps neither count nor move the progress display.
    if (stopLoading) return;
    ++loadingStepCount;
    // Looked up at each step, since steps may come when the main scene isn't there. Such a step
    // still counts and goes to the debug output, so the display is right when the scene returns.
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
    // Shared by both ways below: the keep-alive timer starts again first, then the caller is told.
    // If the application is gone by then, onComplete isn't called.
    auto finish = [weak, onComplete = std::move(onComplete)] {
        auto self = std::static_pointer_cast<Application>(weak.lock());
        if (!self) return;
        self->startKeepAlive();
        if (onComplete) onComplete();
    };
    // With a reload, `finish` is handed on as the completion callback, starting from step 1;
    // without one it runs at once, before this method returns.
    if (reloadData) reloadControllerAfterSuspend(1, std::move(finish));
    else finish();
}

void Application::suspendApplication(Callback onComplete) {
    // Stopped before the base suspends; resumeApplication() starts it again.
    stopKeepAlive();
    core::Application::suspendApplication(std::move(onComplete));
}

void Application::startKeepAlive() {
    // Stops a timer already running, so repeated starts, as from afterInit() and a later resume,
    // leave a single one.
    stopKeepAlive();
    // The callback does nothing: the timer is there just to keep running, until stopKeepAlive()
    // cancels it.
    keepAliveTimer = core::timer().performWithDelay(KEEP_ALIVE_MS, [](const platform::TimerEvent&) {}, 0, timerTag());
}

void Application::stopKeepAlive() {
    if (keepAliveTimer) core::timer().cancel(*keepAliveTimer);
    // Clearing the handle makes a second stop do nothing.
    keepAliveTimer.reset();
}

void Application::initFailed(const std::string& /*step*/) {
    // The failing step is not passed on; the lobby learns just which application failed. The cast
    // is needed because showFailure() belongs to the lobby's own class, and without a lobby
    // nothing is shown.
    if (auto lobby = std::dynamic_pointer_cast<lobby::Application>(core::lobbyApplication())) lobby->showFailure(NAME);
}

// ---- The combat controller's host ----

void Application::removeAllScenes() {
    if (view) view->removeAllScenes();
}

nlohmann::json Application::captureScreen() {
    // A display object can't travel in JSON, so it is registered and its handle returned instead.
    // The explicit conversion fixes the type stored in std::any: reading it back works for
    // DisplayObjectPtr, not for the type captureScreen() returns.
    return view::overlay::general::detail::registerHandle(
        std::any(platform::DisplayObjectPtr(view::overlay::ScreenCapture::captureScreen())));
}

void Application::redirect(const std::string& scene, const nlohmann::json& params, double time) {
    if (!view) return;
    core::application::view::RedirectOptions options;
    options.params = params;
    options.time = time;
    view->redirect(scene, std::move(options));
}

void Application::showOverlay(const std::string& name, controller::combat::screen::Done onShown) {
    // Without a view the request is dropped, and onShown isn't called either.
    if (!view) return;
    // Shown already: the overlay manager opens nothing, so nothing would call back.
    if (view->getOverlayManager() && view->getOverlayManager()->getCurrentOverlayName() == name) {
        // Called directly, so a combat step waiting for this overlay goes on; it may run before
        // showOverlay() returns.
        if (onShown) onShown();
        return;
    }
    core::application::layer::OverlayOptions options;
    options.onComplete = std::move(onShown);
    view->showOverlay(name, std::move(options));
}

void Application::hideOverlay(controller::combat::screen::Done onHidden) {
    if (!view) return;
    core::application::layer::OverlayOptions options;
    options.onComplete = std::move(onHidden);
    view->hideOverlay(std::move(options));
}

void Application::queueOverlay(const std::string& name) {
    if (!view) return;
    core::application::layer::OverlayOptions options;
    options.keepOverlays = true;
    view->queueOverlay(name, std::move(options));
}

controller::combat::screen::ScenePtr Application::loadCombatScene() {
    // The class is checked before the scene is requested, so a build without a combat scene gets
    // null and a debug line.
    if (!view || !core::ClassRegistry::instance().isAvailable("game.view.scene.Combat")) {
        core::helper::debug::print("loadCombatScene: no combat scene class");
        return nullptr;
    }
    // Preloading comes first so that getScene() finds the scene without a redirect to it. The
    // result is null if the scene doesn't implement the combat controller's interface.
    view->preloadScene("combat");
    return std::dynamic_pointer_cast<controller::combat::screen::Scene>(view->getScene("combat"));
}

void Application::removeCombatScene() {
    if (view) view->removeScene("combat");
}

void Application::showError(const std::string& title, const std::string& text, std::function<void()> retry) {
    if (!view) return;
    core::application::layer::OverlayOptions options;
    options.params = {{"title", title}, {"text", text}};
    // A function can't be stored in JSON, so callbackParam() turns it into a parameter value.
    // Without a retry function the key is left out.
    if (retry) options.params["onRetry"] = view::overlay::general::callbackParam(std::move(retry));
    view->showOverlay("general.Error", std::move(options));
}

// The no-connection screen restarts the client; it offers no retry of its own.
void Application::showNoConnection(std::function<void()>) { lobby::controller::Application::showNoInternetConnectionScreen(); }

void Application::reportError(const std::string& title, const nlohmann::json& content) {
    core::helper::errorReport::logError(title, content);
}

void Application::restartLobby() {
    auto lobby = core::lobbyApplication();
    auto controller = lobby ? lobby->getController<lobby::controller::Application>("application") : nullptr;
    // The running lobby's controller is preferred; the static restart covers the case where there
    // is no lobby or it has no such controller.
    if (controller) controller->restart();
    else lobby::controller::Application::restartClient();
}

void Application::startTutorial(const std::string& name) {
    if (auto tutorial = getController<controller::Tutorial>("tutorial")) tutorial->startTutorial(name);
}

void Application::tutorialTrigger(const std::string& name, const nlohmann::json& value) {
    if (auto tutorial = getController<controller::Tutorial>("tutorial")) tutorial->customTrigger(name, value);
}

void Application::setTutorialExpectedAction(const nlohmann::json& expectation) {
    if (auto tutorial = getModel<model::Tutorial>("tutorial")) tutorial->setExpectedAction(expectation);
}

bool Application::isFieldAllowedTarget(int field, std::optional<int> characterNr, int handSlot) {
    auto tutorial = getModel<model::Tutorial>("tutorial");
    // Without a tutorial model no field is barred. Hand slots count from 1: 3 is passed on as 3,
    // while 0 or less becomes "no slot".
    return !tutorial || tutorial->isFieldAllowedTarget(field, characterNr, handSlot > 0 ? std::optional<int>(handSlot) : std::nullopt);
}

std::string Application::translate(const std::string& category, const std::string& key,
                                   const std::optional<std::string>& fallbackText) {
    if (loca) return loca->get(category, key, nullptr, fallbackText);
    // Without a localisation the fallback text is used, or else the key between asterisks: "start"
    // gives "*start*".
    return fallbackText ? *fallbackText : "*" + key + "*";
}

void Application::playMusic(const std::string& name) {
    if (auto audio = getController<controller::Audio>("audio")) audio->playMusic(name);
}

void Application::playRandomMusic(const std::vector<std::string>& types) {
    if (auto audio = getController<controller::Audio>("audio")) audio->playRandomMusic(types);
}

void Application::setLastPlayedBattle(std::optional<int> battleSet, std::optional<int> battle, std::optional<int> difficulty) {
    if (auto campaign = getModel<model::Campaign>("campaign")) {
        // The three values are stored as given, so an empty one clears what an earlier battle
        // left.
        campaign->lastPlayedBattleSetId = battleSet;
        campaign->lastPlayedBattleId = battle;
        campaign->lastPlayedDifficultyId = difficulty;
    }
}

void Application::setLastPvECombatWon(bool won) {
    if (auto campaign = getModel<model::Campaign>("campaign")) campaign->lastPvECombatWon = won;
}

void Application::setCombatServer(connection::Server& server) {
    if (auto network = getController<controller::Network>("network")) network->setCombatServer(server);
}

void Application::setPvpIdle() {
    if (auto pvp = getModel<model::Pvp>("pvp")) {
        // Idle is state 1 in the PvP model; don't confuse it with type 1 of the character's state,
        // which openFirstScreen() treats as the queue. The level-matching flag is separate and is
        // cleared along with it.
        pvp->updateData({{"state", 1}});
        pvp->setIsLevelMatching(false);
    }
}

}  // namespace game
