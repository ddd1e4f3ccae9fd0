#pragma once
// The whole client against the devserver with its combat socket and computer opponent: a new
// player of the given device with one character, and the combat controller and scene at hand.
#include <memory>
#include <string>

#include "CombatServer.h"
#include "SocketServer.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Combat.h"
#include "game/view/scene/Combat.h"
#include "support/ClientRoad.h"

namespace testsupport {

class CombatClientRoad : public ClientRoad {
protected:
    CombatClientRoad(const std::string& name, std::string device) : ClientRoad(name), device_(std::move(device)) {}
    void SetUp() override {
        ClientRoad::SetUp();
        writeIdentifier(device_);
        startServer();
        server->lobby().addAccount(device_, {{8, "Bea", "de", 696}});
        ASSERT_TRUE(socket.start());
        combatServer.install(*server);
    }
    void TearDown() override {
        ClientRoad::TearDown();
        socket.stop();
    }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    std::shared_ptr<game::controller::Combat> combat() const { return game()->getController<game::controller::Combat>("combat"); }
    std::shared_ptr<game::view::scene::Combat> combatScene() const {
        return std::dynamic_pointer_cast<game::view::scene::Combat>(game()->view->getScene("combat"));
    }
    // Nothing queued and nothing being played.
    bool idle() const {
        auto q = combat()->queue();
        return q && q->size() == 0 && !q->processing;
    }

    devserver::SocketServer socket;
    devserver::CombatServer combatServer{socket};

private:
    std::string device_;
};

}  // namespace testsupport
