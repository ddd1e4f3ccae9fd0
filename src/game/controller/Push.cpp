/*
 * Connects the push socket and translates what arrives on it into model changes, overlays and
 * calls to other controllers. init registers the handlers, connects, hands the socket to the
 * network controller and then listens for suspend, resume and the end of the game. Each event runs
 * through a weak pointer to one handler, which reads its payload defensively and leaves out what
 * is missing. isConnected ties the connection to the app's life: suspend disconnects only while it
 * is set, and a successful connect or reconnect sets it again.
 */
#include "game/controller/Push.h"

#include <cmath>

#include "connection/Connection.h"
#include "connection/Server.h"
#include "connection/SocketObserver.h"
#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "game/controller/Achievements.h"
#include "game/controller/Combat.h"
#include "game/controller/Network.h"
#include "game/controller/Pvp.h"
#include "game/model/Achievements.h"
#include "game/model/Campaign.h"
#include "game/model/Character.h"
#include "game/model/City.h"
#include "game/model/Combat.h"
#include "game/model/Config.h"
#include "game/model/Events.h"
#include "game/model/Inventory.h"
#include "game/model/Number.h"
#include "game/model/Reader.h"
#include "game/model/Taxes.h"
#include "gameconfig.h"
#include "lobby/model/Service.h"
#include "platform/runtime/Runtime.h"

namespace game::controller {

ORV_REGISTER_CLASS("game.controller.Push", core::application::Controller,
                   [](core::application::ModelTablePtr models) { return std::make_shared<Push>(std::move(models)); });

namespace {
using nlohmann::json;

std::shared_ptr<core::Application> game() { return core::gameApplication(); }

// The reward of that name in a result's reward list; null when absent.
const json* reward(const json& rewards, const std::string& name) {
    // The returned pointer refers into the caller's list, so it is valid only as long as that json
    // is. If a name occurs twice, the first entry wins.
    if (!rewards.is_array()) return nullptr;
    for (const auto& r : rewards)
        if (r.is_object() && model::Reader(r).text("name") == name) return &r;
    return nullptr;
}

// A socket's port: a whole number from 1 to 65535; none otherwise (reported).
std::optional<int> portOf(const model::Reader& address) {
    const auto port = address.integer("port");
    // The range is tested on the wide integer before the cast, so narrowing to int cannot change
    // the value. A port of 443 is returned as it is; 70000 is reported and gives none.
    if (port && *port >= 1 && *port <= 65535) return static_cast<int>(*port);
    if (port) address.reportWrong("port");
    return std::nullopt;
}

// Looked up at each use and null when there is no game application, so callers must test the
// result.
std::shared_ptr<Combat> combatController() {
    auto app = game();
    return app ? app->getController<Combat>("combat") : nullptr;
}

}  // namespace

Push::Push(core::application::ModelTablePtr models) : Controller(std::move(models)) {}

Push::~Push() { dropListeners(); }

void Push::dropListeners() {
    // Each remover is cleared after its call and the listener id goes back to 0, which makes a
    // second call harmless. Both init and the destructor rely on that. The runtime may already be
    // gone at destruction, hence the exists check.
    if (removeSuspend_) removeSuspend_();
    if (removeResume_) removeResume_();
    removeSuspend_ = removeResume_ = nullptr;
    if (destroyListener_ && platform::Runtime::exists()) platform::Runtime::current().events().removeEventListener(destroyListener_);
    destroyListener_ = 0;
}

void Push::registerEvents() {
    std::weak_ptr<Controller> weak = weak_from_this();
    observer_ = std::make_shared<connection::SocketObserverTable>();
    using Handler = void (Push::*)(const json&);
    // Each key is "on" plus the event name with a capital first letter, as in "startCombat" and
    // "onStartCombat". A new event needs an entry both here and in EVENTS.
    const std::pair<const char*, Handler> handlers[] = {
        {"onStartCombat", &Push::onStartCombat},         {"onCombatResult", &Push::onCombatResult},
        {"onTaxesUpdate", &Push::onTaxesUpdate},         {"onBuildingsUpgrade", &Push::onBuildingsUpgrade},
        {"onLevelUp", &Push::onLevelUp},                 {"onAchievementUpdate", &Push::onAchievementUpdate},
        {"onServerEvent", &Push::onServerEvent},         {"onService", &Push::onService},
        {"onLevelMatching", &Push::onLevelMatching},     {"onAiMatching", &Push::onAiMatching}};
    for (const auto& [operation, handler] : handlers)
        observer_->operations[operation] = [weak, handler = handler](const json& payload) {
            // The lock keeps the controller alive for the length of the handler; after its
            // destruction the event is dropped.
            if (auto self = std::static_pointer_cast<Push>(weak.lock())) ((*self).*handler)(payload);
        };
    observer_->operations["onDisconnect"] = [weak](const json&) {
        if (auto self = std::static_pointer_cast<Push>(weak.lock())) self->onDisconnect();
    };
    auto& push = connection::push();
    for (const char* event : EVENTS) push.on(event, observer_);
    // Subscribed separately because EVENTS lists only the game's own events, not the status of the
    // socket.
    push.on("disconnect", observer_);
}

void Push::init(Callback callback) {
    dropListeners();
    // The handlers are in place before connect is called, so an event that follows the connection
    // at once still finds them.
    registerEvents();
    auto& push = connection::push();
    push.setAuthenticatesOnReconnect(true);
    const auto config = getModel<model::Config>("config");
    // Without a push entry this is a null json, which has no url or port: the game then starts
    // without a push connection, and init still completes.
    const json address = config->push.value_or(json());
    std::weak_ptr<Controller> weak = weak_from_this();
    const model::Reader pushAddress(address, "push");
    const std::string pushUrl = pushAddress.text("url");
    const auto port = portOf(pushAddress);
    if (!pushUrl.empty() && port) {
        push.connect(connection::game().session, pushUrl, *port, [weak] {
            auto self = std::static_pointer_cast<Push>(weak.lock());
            if (!self) return;
            core::helper::debug::print("Connected to PushServer!");
            // Authentication goes out before isConnected is set, in the same order as in
            // reconnect. The flag says that the socket is connected, not that the server has
            // accepted the authentication.
            connection::push().authenticate();
            self->isConnected = true;
        }, [weak] {
            if (auto self = std::static_pointer_cast<Push>(weak.lock())) self->onDisconnect();
        });
    } else {
        core::helper::debug::print("no push server (address and port) in the configuration");
    }
    // Done even when no address was configured. The network controller adds its own observer to
    // the same server, so a disconnect reaches both controllers: this one updates its flag, the
    // other informs the player.
    if (auto app = game())
        if (auto network = app->getController<Network>("network")) network->setPushServer(push);
    if (auto& handler = core::suspendResumeHandler()) {
        removeSuspend_ = handler->addSuspendListener([weak] {
            auto self = std::static_pointer_cast<Push>(weak.lock());
            // A suspend while the socket is down does nothing, and clearing the flag below makes a
            // second suspend in a row do nothing either.
            if (!self || !self->isConnected) return;
            connection::push().disconnect();
            self->isConnected = false;
        });
        removeResume_ = handler->addResumeListener([weak](bool) {
            // Runs whatever isConnected says, so a connection that was lost before the suspend is
            // also tried again. No callbacks are given; the outcome shows only in isConnected.
            if (auto self = std::static_pointer_cast<Push>(weak.lock())) self->reconnect();
        });
    }
    destroyListener_ = platform::Runtime::current().events().addEventListener(
        core::Application::DESTROY_EVENT, [weak](const platform::Event& e) {
            auto self = std::static_pointer_cast<Push>(weak.lock());
            // The event names the application that ends, and only "game" counts here. Setting the
            // id to 0 keeps dropListeners from removing the same listener again later.
            if (self && e.data.is_object() && e.data.value("application", "") == "game" && self->destroyListener_) {
                platform::Runtime::current().events().removeEventListener(self->destroyListener_);
                self->destroyListener_ = 0;
            }
            return false;
        });
    if (callback) callback();
}

void Push::reconnect(Callback onSuccess, Callback onFail) {
    auto& push = connection::push();
    if (push.url().empty()) {
        // Never connected: nothing to reconnect until the next game initialisation.
        if (onFail) onFail();
        return;
    }
    std::weak_ptr<Controller> weak = weak_from_this();
    push.reconnect([weak, onSuccess] {
        auto self = std::static_pointer_cast<Push>(weak.lock());
        // If the controller has been destroyed meanwhile, onSuccess is not called, whereas the
        // failure branch calls onFail in any case.
        if (!self) return;
        connection::push().authenticate();
        self->isConnected = true;
        if (onSuccess) onSuccess();
    }, [weak, onFail] {
        if (auto self = std::static_pointer_cast<Push>(weak.lock())) self->onDisconnect();
        if (onFail) onFail();
    });
}

// Also the path for a failed connect and a failed reconnect, so it may run when the flag is
// already false.
void Push::onDisconnect() { isConnected = false; }

void Push::onStartCombat(const json& payload) {
    const model::Reader socket = model::Reader(payload, "startCombat")["socket"];
    const std::string url = socket.text("url");
    const auto port = portOf(socket);
    if (url.empty() || !port) {
        core::helper::debug::print("startCombat without a socket address");
        return;
    }
    auto app = game();
    if (!app || !app->view) return;
    core::application::layer::OverlayOptions options;
    // Combat starts only once the overlay has been hidden. The address is captured by value
    // because the payload belongs to the event and may be gone by then; the combat controller is
    // looked up at that moment for the same reason.
    options.onComplete = [url, port = *port] {
        if (auto combat = combatController()) combat->start(url, port);
    };
    app->view->hideOverlay(std::move(options));
}

void Push::onCombatResult(const json& payload) {
    if (!payload.is_object()) return;
    // A repeated result changes nothing: one result, one finish.
    if (model::Combat::instance().getCombatResult().hasResultData()) return;
    const model::Reader read(payload, "combatResult");
    const json& rewards = read.list("rewards");
    auto character = getModel<model::Character>("character");
    if (const json* rating = reward(rewards, "rating"))
        if (auto v = model::numberField(*rating, "result")) character->rating.set(*v);
    if (const json* xp = reward(rewards, "xp"))
        character->updateLevelXp(model::numberField(*xp, "newLevel").value_or(character->level.get()),
                                 model::numberField(*xp, "result").value_or(character->xp.get()),
                                 model::numberField(*xp, "xpNext").value_or(character->xpMax.get()));
    if (const json* gold = reward(rewards, "gold"))
        if (auto v = model::numberField(*gold, "result"))
            getModel<model::Inventory>("inventory")->resources->updateResources(json{{"gold", *v}});
    const json& campaign = read.record("campaign");
    // Progress is applied only when the key is present, so a result without it leaves the campaign
    // model untouched.
    if (campaign.contains("newProgress"))
        getModel<model::Campaign>("campaign")->init(campaign["newProgress"]);
    // The combat controller joins the result with the combat's "EndCombat": whichever comes second
    // queues the result overlay and finishes the combat.
    if (auto combat = combatController()) combat->onCombatResult(payload);
    else model::Combat::instance().getCombatResult().initWithRawData(payload);
}

void Push::onTaxesUpdate(const json& payload) { getModel<model::Taxes>("taxes")->init(payload); }

void Push::onBuildingsUpgrade(const json& payload) {
    // A payload without "info" is ignored, so the city model is not asked to finish anything.
    if (payload.is_object() && payload.contains("info")) getModel<model::City>("city")->finishUpgrading(payload["info"]);
}

void Push::onLevelUp(const json& payload) {
    if (!payload.is_object()) return;
    const model::Reader read(payload, "levelUp");
    const json& rewards = read.record("rewards");
    json list = json::array();
    // Here the rewards are an object keyed by name, unlike the list in a combat result. They
    // become a list for the overlay, without zero and non-numeric amounts: {"gold": 50, "xp": 0}
    // gives one entry, gold with 50.
    if (rewards.is_object())
        for (const auto& [name, amount] : rewards.items()) {
            const auto value = model::numberField(rewards, name.c_str());
            if (value && *value != 0) list.push_back({{"name", name}, {"amount", *value}});
        }
    if (auto app = game(); app && app->view) {
        core::application::layer::OverlayOptions options;
        options.params = {{"playerLevel", read["newLevel"].json()}, {"rewards", list}};
        options.keepOverlays = true;
        app->view->queueOverlay("player.PlayerLevelUpOverlay", std::move(options));
    }
    // maxCardLevel is passed as an increase, not as a total, and counts as 0 when absent. If it is
    // not zero it also appears in the overlay's list above.
    getModel<model::Character>("character")->increaseMaxCardLevelBy(
        rewards.is_object() ? model::numberField(rewards, "maxCardLevel").value_or(0) : 0);
    // The event does not carry all the values that a new level changes, so these controllers load
    // theirs again. They are reached through the base class, and one that is not there is skipped.
    if (auto app = game())
        for (const char* name : {"heroes", "character", "resources"})
            if (auto controller = app->getController<core::application::Controller>(name)) controller->reloadData(nullptr);
}

void Push::onAchievementUpdate(const json& payload) {
    if (!gameconfig().achievements || !payload.is_object()) return;
    const auto id = model::numberField(payload, "achievementId");
    if (!id) return;
    auto achievements = getModel<model::Achievements>("achievements");
    const auto achievementId = static_cast<std::int64_t>(*id);
    if (model::Reader(payload, "achievementUpdate").boolean("completed")) {
        auto entry = achievements->getOngoingById(achievementId);
        // An id without an ongoing achievement or step marks nothing and queues no prompt, but its
        // counter below is still passed on.
        if (entry.achievement && entry.step) {
            entry.step->completed.set(true);
            if (auto app = game())
                if (auto controller = app->getController<Achievements>("achievements"))
                    controller->addPromptToQueue(entry);
        }
    }
    // Applied with or without completion, and after it, so the entry is looked up before the
    // counter changes.
    if (auto counter = model::numberField(payload, "objectiveCounter")) achievements->updateObjectiveCounter(achievementId, *counter);
}

void Push::onServerEvent(const json& payload) {
    const model::Reader read(payload, "serverEvent");
    const auto type = read.optionalText("type");
    // Without a type there is no event to activate. Missing times, by contrast, count as 0.
    if (!type) return;
    getModel<model::Events>("events")->activateEvent(*type, read.number("prependTimeLeft", 0), read.number("timeLeft", 0),
                                                     read.number("appendTimeLeft", 0));
}

void Push::onService(const json& payload) {
    // 0 or less: the maintenance is now. A time out of range is no value.
    const model::Reader read(payload, "service");
    std::optional<std::int64_t> preparation;
    if (const auto seconds = read.number("preparationTime")) {
        // Checked before the cast, because converting a double that does not fit into an integer
        // is undefined. The absolute value lets negative times through: -5 is kept as -5. NaN
        // fails the comparison and is reported.
        if (std::fabs(*seconds) <= model::MAX_COUNTDOWN_SECONDS) preparation = static_cast<std::int64_t>(*seconds);
        else read.reportWrong("preparationTime");
    }
    // The service model belongs to the lobby application, not the game, and either may be absent;
    // the announcement is then dropped.
    auto lobby = core::lobbyApplication();
    auto service = lobby ? lobby->getModel<lobby::model::Service>("service") : nullptr;
    if (preparation && service) service->startPreparation(*preparation);
}

// The event itself is the whole message, so the payload is not read. The pvp controller only
// changes its state; accepting is a separate request.
void Push::onLevelMatching(const json&) {
    if (auto app = game())
        if (auto pvp = app->getController<Pvp>("pvp")) pvp->askForLevelMatching();
}

void Push::onAiMatching(const json&) {
    if (auto app = game())
        if (auto pvp = app->getController<Pvp>("pvp")) pvp->askForAIMatching();
}

}  // namespace game::controller
