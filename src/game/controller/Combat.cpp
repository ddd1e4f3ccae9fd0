#include "game/controller/Combat.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "core/helper/errorReport.h"
#include "game/controller/ServerCall.h"
#include "game/model/Number.h"
#include "game/model/Pvp.h"

namespace game::controller {

namespace {

void resetPvp(Combat& self) {
    self.isInQueue = false;
    auto game = core::gameApplication();
    if (auto pvp = game ? game->getModel<model::Pvp>("pvp") : nullptr) {
        pvp->updateData({{"state", 1}});
        pvp->setIsLevelMatching(false);
    }
}
}  // namespace

void Combat::startTutorial(int battleId) {
    tutorialId = battleId;
    callGame<Combat>(*this, "Pve.startFightTutorial",
                     {.params = nlohmann::json{{"battleId", battleId}}, .onSuccess = [](Combat& self, const nlohmann::json& result) {
                          const auto socket = result.is_object() ? result.value("socket", nlohmann::json()) : nlohmann::json();
                          if (!socket.is_object() || !socket.contains("url") || !socket["url"].is_string()) return;
                          self.start(socket["url"].get<std::string>(),
                                     static_cast<std::int64_t>(model::numberField(socket, "port").value_or(0)));
                      }});
}

void Combat::cancelPvp() {
    callGame<Combat>(*this, "Pvp.cancelWaiting",
                     {.onSuccess =
                          [](Combat& self, const nlohmann::json&) {
                              if (auto game = core::gameApplication(); game && game->view) game->view->hideOverlay();
                              resetPvp(self);
                          },
                      .onError = [](Combat&, const nlohmann::json& response) {
                          core::helper::errorReport::logError("Pvp.cancelWaiting Error", response);
                      }});
}

void Combat::start(const std::string& url, std::int64_t port) {
    resetPvp(*this);
    joined = SocketAddress{url, port};
    if (auto game = core::gameApplication(); game && game->view) game->view->removeAllScenes();
}

}  // namespace game::controller
