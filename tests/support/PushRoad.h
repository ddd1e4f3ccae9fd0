#pragma once
// The whole client against the devserver with its push, combat and matchmaking servers on loopback
// (the computer offered after 300 ms of waiting, the level match after 100 ms).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CombatServer.h"
#include "GameWorld.h"
#include "HttpServer.h"
#include "PushServer.h"
#include "PvpServer.h"
#include "SocketServer.h"
#include "connection/Server.h"
#include "game/Application.h"
#include "game/controller/Push.h"
#include "support/ClientRoad.h"

namespace testsupport {

class PushRoad : public ClientRoad {
protected:
    explicit PushRoad(const std::string& name) : ClientRoad(name) {}
    void SetUp() override {
        ClientRoad::SetUp();
        startServer();
        writeIdentifier("device-p");
        ASSERT_TRUE(pushSocket.start());
        ASSERT_TRUE(combatSocket.start());
        push = std::make_unique<devserver::PushServer>(pushSocket);
        combat = std::make_unique<devserver::CombatServer>(combatSocket, &pushSocket);
        combat->install(*server);
        server->gameWorld().setCombatSocket("127.0.0.1", combatSocket.port());
        server->gameWorld().setPushServer(push.get());
        pvp = std::make_unique<devserver::PvpServer>(*server, server->gameWorld(), *combat, push.get(),
                                                      devserver::PvpOptions{.levelOfferAfterMs = 100, .aiOfferAfterMs = 300});
        server->lobby().addAccount("device-p", {{8, "Bea", "de", 696}});
    }
    void TearDown() override {
        stopGame();
        pvp.reset();
        if (server) server->gameWorld().setPushServer(nullptr);  // the push server goes before the world
        pushSocket.stop();
        combatSocket.stop();
        ClientRoad::TearDown();
    }
    // The push socket closes before the engine goes (its poll timer lives there).
    void stopGame() {
        if (engine) connection::push().disconnect();
        stopClient();
    }
    // Starts the client, waits for the city and for the push socket's "authenticate".
    void reachCity() {
        const int authenticated = push->authentications();
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() == "game.city"; })) << scene();
        ASSERT_TRUE(pumpUntil([&] { return push->authentications() == authenticated + 1 && pushController()->isConnected; }));
        session = connection::game().session;
        ASSERT_EQ(push->authenticatedSessions().count(session), 1u);
    }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    template <class T>
    std::shared_ptr<T> model(const std::string& name) const {
        return game()->getModel<T>(name);
    }
    std::shared_ptr<game::controller::Push> pushController() const { return game()->getController<game::controller::Push>("push"); }
    std::size_t callCount() const { return server->calls().size(); }
    // Moves the clock by `clockMs` (see settle), then on until the push and combat connections
    // have no request the server has not acknowledged: what they sent meanwhile has arrived.
    void settleSockets(double clockMs) {
        settle(clockMs);
        pumpUntil([] {
            return !connection::push().outstandingId() && !connection::push().hasWaiting() && !connection::combat().outstandingId() &&
                   !connection::combat().hasWaiting();
        });
    }


    devserver::SocketServer pushSocket, combatSocket;
    std::unique_ptr<devserver::PushServer> push;
    std::unique_ptr<devserver::CombatServer> combat;
    std::unique_ptr<devserver::PvpServer> pvp;
    std::string session;
};

}  // namespace testsupport
