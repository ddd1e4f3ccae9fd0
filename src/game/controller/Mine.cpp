#include "game/controller/Mine.h"

#include "game/controller/ServerCall.h"
#include "game/model/Inventory.h"
#include "game/model/Mine.h"
#include "game/model/Number.h"

namespace game::controller {

void Mine::init(Callback callback) {
    const double duration = getModel<model::Mine>("mine")->duration.get();
    if (duration > 0) startTicker(static_cast<std::int64_t>(duration));
    if (callback) callback();
}

void Mine::reloadData(Callback callback) {
    callGame<Mine>(*this, "Mine.getActionPoints", reloadRetry<Mine>(callback, {.onSuccess = [callback](Mine& self, const nlohmann::json& result) {
                       self.updateActionPoints(result.is_object() ? result.value("actionPoints", nlohmann::json()) : nlohmann::json());
                       if (callback) callback();
                   }}));
}

void Mine::reloadMineData(Callback callback, std::function<void(const std::string&)> onFailure) {
    ServerCall<Mine> call{.onSuccess = [callback](Mine& self, const nlohmann::json& result) {
        self.getModel<model::Mine>("mine")->init(result);
        self.updateActionPoints(result.is_object() ? result.value("actionPoints", nlohmann::json()) : nlohmann::json());
        if (callback) callback();
    }};
    if (onFailure) {
        call.onError = [onFailure](Mine&, const nlohmann::json& response) { onFailure(firstErrorCode(response)); };
        call.onConnectionError = [onFailure](Mine&) { onFailure(""); };
    }
    callGame<Mine>(*this, "Mine.get", std::move(call));
}

void Mine::updateActionPoints(const nlohmann::json& actionPoints) {
    auto mine = getModel<model::Mine>("mine");
    mine->updateActionPoints(actionPoints);
    if (mine->duration.get() > 0) startTicker(static_cast<std::int64_t>(mine->duration.get()));
}

void Mine::startTicker(std::int64_t seconds) {
    std::weak_ptr<Mine> weak = std::static_pointer_cast<Mine>(shared_from_this());
    cooldown.start({.seconds = seconds,
                    .onTick =
                        [weak](std::int64_t left) {
                            if (auto self = weak.lock()) self->getModel<model::Mine>("mine")->duration.set(static_cast<double>(left));
                        },
                    .onEnd =
                        [weak] {
                            if (auto self = weak.lock()) self->reloadData(nullptr);
                        }});
}

void Mine::interact(const nlohmann::json& params, const std::shared_ptr<MineInteractionListener>& listener, int interactId) {
    const int x = static_cast<int>(model::numberField(params, "x").value_or(-1)), y = static_cast<int>(model::numberField(params, "y").value_or(-1));
    auto mine = getModel<model::Mine>("mine");
    auto field = mine->getField(x, y);
    if (!field) return;
    field->isLocked = true;
    std::weak_ptr<MineInteractionListener> weakListener = listener;
    std::weak_ptr<model::mine::Field> weakField = field;
    // The requested field is unlocked whatever field the answer names.
    auto unlock = [weakField] {
        if (auto f = weakField.lock()) f->isLocked = false;
    };
    callGame<Mine>(
        *this, "Mine.interact",
        {.params = nlohmann::json{{"x", x}, {"y", y}},
         .onSuccess =
             [unlock, weakListener, interactId](Mine& self, const nlohmann::json& answer) {
                 unlock();
                 auto listener = weakListener.lock();
                 if (!answer.is_object()) return;
                 const nlohmann::json result = answer.value("result", nlohmann::json::object());
                 if (result.is_object() && result.value("reload", false)) {
                     if (listener) listener->onMiningReload();
                     return;
                 }
                 auto mineModel = self.getModel<model::Mine>("mine");
                 mineModel->updateFields(answer.value("mapChanges", nlohmann::json::array()));
                 if (answer.contains("actionPoints")) self.updateActionPoints(answer["actionPoints"]);
                 const nlohmann::json loot = result.is_object() ? result.value("loot", nlohmann::json()) : nlohmann::json();
                 if (!listener) return;
                 listener->onMiningSuccess(loot, interactId);
                 if (!loot.is_array()) return;
                 const nlohmann::json resources = answer.value("resources", nlohmann::json());
                 std::weak_ptr<Mine> weakSelf = std::static_pointer_cast<Mine>(self.shared_from_this());
                 for (const auto& pair : loot) {
                     if (!pair.is_array() || pair.size() < 2 || !pair[0].is_string()) continue;
                     const double amount = model::toNumber(pair[1]).value_or(0);
                     listener->onResourceGain(amount, pair[0].get<std::string>(), interactId, [weakSelf, resources] {
                         if (auto s = weakSelf.lock(); s && resources.is_object())
                             s->getModel<model::Inventory>("inventory")->resources->updateResources(resources);
                     });
                 }
             },
         .onError =
             [unlock, weakListener, interactId](Mine&, const nlohmann::json& response) {
                 unlock();
                 const nlohmann::json result = response.is_object() ? response.value("result", nlohmann::json()) : nlohmann::json();
                 if (auto l = weakListener.lock())
                     l->onMiningError(result.is_object() ? result.value("errors", nlohmann::json::array()) : nlohmann::json::array(), interactId);
             },
         .onConnectionError = [](Mine& self) { self.reloadMineData(nullptr); }});
}

}  // namespace game::controller
