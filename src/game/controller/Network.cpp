/*
 * Turns the status events of two borrowed sockets into what the player sees. Both sockets get one
 * shared observer table, whose entries lock a weak pointer and forward to the handlers below. The
 * handlers share the reconnecting_ flag: it is set when the box is requested and cleared by the
 * next reconnected event, and while it is set, further reconnecting and timeout events are
 * ignored. The warning dot is independent of that flag once started and runs as two chained fades
 * under one tag.
 */
#include "game/controller/Network.h"

#include "connection/Server.h"
#include "connection/SocketObserver.h"
#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "platform/display/Display.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "gameconfig.h"
#include "lobby/controller/Application.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace game::controller {

ORV_REGISTER_CLASS("game.controller.Network", core::application::Controller,
                   [](core::application::ModelTablePtr models) { return std::make_shared<Network>(std::move(models)); });

Network::Network(core::application::ModelTablePtr models) : Controller(std::move(models)), dotTag_(core::helper::generateId()) {}

Network::~Network() {
    // The servers are raw pointers, so one that was set must still be alive here. observer_ is
    // null until the first attach, when there is nothing to remove.
    for (connection::Server* server : {push_, combat_})
        if (server && observer_)
            for (const char* event : STATUS_EVENTS) server->remove(event, observer_);
    if (platform::Runtime::exists()) platform::Runtime::current().transitions().cancelTag(dotTag_);
    if (dot_) dot_->removeSelf();
}

void Network::attach(connection::Server*& held, connection::Server& server) {
    // Built on the first attach and not in the constructor, because weak_from_this gives an empty
    // pointer until a shared_ptr owns the object.
    if (!observer_) {
        observer_ = std::make_shared<connection::SocketObserverTable>();
        std::weak_ptr<Controller> weak = weak_from_this();
        auto self = [weak] { return std::static_pointer_cast<Network>(weak.lock()); };
        observer_->operations["onDisconnect"] = [self](const nlohmann::json&) {
            if (auto s = self()) s->onDisconnect();
        };
        observer_->operations["onReconnected"] = [self](const nlohmann::json& p) {
            if (auto s = self()) s->onReconnected(p);
        };
        observer_->operations["onReconnecting"] = [self](const nlohmann::json& p) {
            if (auto s = self()) s->onReconnecting(p);
        };
        observer_->operations["onTimeout"] = [self](const nlohmann::json& p) {
            if (auto s = self()) s->onTimeout(p);
        };
    }
    // held refers to push_ or combat_. Removing first means that setting the same server again
    // does not register the observer twice.
    if (held)
        for (const char* event : STATUS_EVENTS) held->remove(event, observer_);
    held = &server;
    for (const char* event : STATUS_EVENTS) server.on(event, observer_);
}

void Network::setPushServer(connection::Server& server) { attach(push_, server); }

void Network::setCombatServer(connection::Server& server) { attach(combat_, server); }

bool Network::isPush(const nlohmann::json& payload) const {
    const auto id = payload.is_object() ? payload.value("server", std::string()) : std::string();
    return push_ && id == push_->getServerId();
}

void Network::onReconnecting(const nlohmann::json& payload) {
    if (reconnecting_) return;
    if (isPush(payload)) {
        setMessageTimeout();
        return;
    }
    reconnecting_ = true;
    auto app = core::gameApplication();
    if (app && app->view) app->view->showOverlay(RECONNECTING_OVERLAY);
}

void Network::onReconnected(const nlohmann::json&) {
    // A push reconnect shows no box and leaves the flag unset, so its reconnected event stops here
    // and cannot hide an unrelated overlay.
    if (!reconnecting_) return;
    reconnecting_ = false;
    auto app = core::gameApplication();
    if (app && app->view) app->view->hideOverlay();
}

void Network::onTimeout(const nlohmann::json&) {
    if (reconnecting_) return;
    setMessageTimeout();
}

void Network::onDisconnect() { lobby::controller::Application::showNoInternetConnectionScreen(); }

void Network::setMessageTimeout() {
    if (!gameconfig().isDev() || !platform::Display::exists()) return;
    auto& transitions = platform::Runtime::current().transitions();
    // Cancelling must come before the new fade starts, since old and new fades carry the same tag.
    // A second warning therefore replaces the first dot and restarts the timing.
    transitions.cancelTag(dotTag_);
    if (dot_) dot_->removeSelf();
    auto dot = platform::Rect::create(DOT_SIZE, DOT_SIZE, DOT_SIZE / 2);
    dot->setFillColor(1.0f, 0.55f, 0.0f);
    dot->x = dot->y = 0;
    dot->alpha = 0;
    platform::Display::current().stage()->insert(dot);
    dot_ = dot;
    std::weak_ptr<platform::DisplayObject> weakDot = dot;
    std::weak_ptr<Controller> weak = weak_from_this();
    platform::TransitionParams fadeIn;
    fadeIn.properties = {{"alpha", 1}};
    fadeIn.time = DOT_FADE_IN_MS;
    fadeIn.tag = dotTag_;
    fadeIn.onComplete = [weakDot, weak, tag = dotTag_] {
        auto d = weakDot.lock();
        if (!d) return;
        // Started only when the fade-in ends: 250 ms in, 1000 ms of delay, 1000 ms out, so the dot
        // goes after about 2250 ms.
        platform::TransitionParams fadeOut;
        fadeOut.properties = {{"alpha", 0}};
        fadeOut.time = DOT_FADE_OUT_MS;
        fadeOut.delay = DOT_FADE_OUT_DELAY_MS;
        fadeOut.tag = tag;
        fadeOut.onComplete = [weakDot, weak] {
            if (auto d = weakDot.lock()) d->removeSelf();
            // Clears dot_ only if it is still this dot; a newer one set in the meantime stays
            // referenced.
            if (auto s = std::static_pointer_cast<Network>(weak.lock()); s && s->dot_ == weakDot.lock()) s->dot_ = nullptr;
        };
        platform::Runtime::current().transitions().to(d, fadeOut);
    };
    transitions.to(dot, fadeIn);
}

}  // namespace game::controller
