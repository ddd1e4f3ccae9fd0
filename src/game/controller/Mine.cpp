/*
 * Keeps the mine's action points and cooldown in step with the server and sends the player's digs.
 * New action points go through updateActionPoints, which writes the model and starts the countdown
 * while a duration is left; when it ends, the points are fetched again, and that answer may start
 * the next countdown. interact locks a field for the time of its call, and success, refusal and
 * lost connection each release it.
 */
#include "game/controller/Mine.h"

#include "game/controller/ServerCall.h"
#include "game/model/Inventory.h"
#include "game/model/Mine.h"
#include "game/model/Number.h"
#include "game/model/Reader.h"

namespace game::controller {

void Mine::init(Callback callback) {
    const double duration = getModel<model::Mine>("mine")->duration.get();
    // The duration already in the model starts the countdown without a server call.
    if (duration > 0) startTicker(static_cast<std::int64_t>(duration));
    if (callback) callback();
}

void Mine::reloadData(Callback callback) {
    // Fetches the action points alone; the fields of the mine are not touched.
    callGame<Mine>(*this, "Mine.getActionPoints", reloadRetry<Mine>(callback, {.onSuccess = [callback](Mine& self, const nlohmann::json& result) {
                       self.updateActionPoints(model::Reader(result)["actionPoints"].json());
                       if (callback) callback();
                   }}));
}

void Mine::reloadMineData(Callback callback, std::function<void(const std::string&)> onFailure) {
    ServerCall<Mine> call{.onSuccess = [callback](Mine& self, const nlohmann::json& result) {
        self.getModel<model::Mine>("mine")->init(result);
        // Applied separately after the model's init because the countdown belongs to this
        // controller.
        self.updateActionPoints(model::Reader(result)["actionPoints"].json());
        if (callback) callback();
    }};
    // Both failure handlers are set together or not at all, so a caller without onFailure leaves
    // them empty.
    if (onFailure) {
        call.onError = [onFailure](Mine&, const nlohmann::json& response) { onFailure(firstErrorCode(response)); };
        call.onConnectionError = [onFailure](Mine&) { onFailure(""); };
    }
    callGame<Mine>(*this, "Mine.get", std::move(call));
}

void Mine::updateActionPoints(const nlohmann::json& actionPoints) {
    auto mine = getModel<model::Mine>("mine");
    mine->updateActionPoints(actionPoints);
    // The duration is read back from the model after the update, not from the answer. At 0 no
    // countdown is started.
    if (mine->duration.get() > 0) startTicker(static_cast<std::int64_t>(mine->duration.get()));
}

void Mine::startTicker(std::int64_t seconds) {
    // The cooldown keeps these callbacks, and a strong pointer in them would hold the controller
    // alive for as long as it runs.
    std::weak_ptr<Mine> weak = std::static_pointer_cast<Mine>(shared_from_this());
    cooldown.start({.seconds = seconds,
                    .onTick =
                        [weak](std::int64_t left) {
                            // Writes the remaining seconds into the model, so its duration counts
                            // down between two answers.
                            if (auto self = weak.lock()) self->getModel<model::Mine>("mine")->duration.set(static_cast<double>(left));
                        },
                    .onEnd =
                        [weak] {
                            if (auto self = weak.lock()) self->reloadData(nullptr);
                        }});
}

void Mine::interact(const nlohmann::json& params, const std::shared_ptr<MineInteractionListener>& listener, int interactId) {
    // A missing coordinate or one that is not a number becomes -1. If no field is found, the
    // method ends before anything is locked or sent.
    const int x = static_cast<int>(model::numberField(params, "x").value_or(-1)), y = static_cast<int>(model::numberField(params, "y").value_or(-1));
    auto mine = getModel<model::Mine>("mine");
    auto field = mine->getField(x, y);
    if (!field) return;
    // Locked before the call goes out, so the field is already marked while the answer is awaited.
    field->isLocked = true;
    // The screen and the field may be gone when the answer comes; the call keeps neither of them
    // alive.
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
                 // Done first, since the reload case below returns early.
                 unlock();
                 auto listener = weakListener.lock();
                 const model::Reader read(answer);
                 const auto result = read["result"];
                 // When the server asks for a reload, the map changes, action points and loot of
                 // this answer are left unread.
                 if (result.flag("reload")) {
                     if (listener) listener->onMiningReload();
                     return;
                 }
                 auto mineModel = self.getModel<model::Mine>("mine");
                 // The model is updated before the listener is needed, so fields and action points
                 // are current even if the screen has closed.
                 mineModel->updateFields(read.list("mapChanges"));
                 if (read.has("actionPoints")) self.updateActionPoints(read["actionPoints"].json());
                 const nlohmann::json& loot = result.list("loot");
                 if (!listener) return;
                 listener->onMiningSuccess(loot, interactId);
                 const nlohmann::json resources = read.record("resources");
                 std::weak_ptr<Mine> weakSelf = std::static_pointer_cast<Mine>(self.shared_from_this());
                 for (std::size_t i = 0; i < loot.size(); ++i) {
                     // Each entry is a pair of kind and amount: from [["gold", 5], ["", 2]] the
                     // first is reported with 5 and the second skipped. An amount that is not a
                     // number counts as 0.
                     const auto pair = result["loot"].at(i);
                     const std::string kind = pair.at(0).text();
                     if (kind.empty()) continue;
                     const double amount = pair.at(1).number().value_or(0);
                     // The inventory is updated when the listener runs this callback, not when the
                     // answer arrives. Every entry carries the same copy of the resources record,
                     // and an empty record changes nothing.
                     listener->onResourceGain(amount, kind, interactId, [weakSelf, resources] {
                         if (auto s = weakSelf.lock(); s && !resources.empty())
                             s->getModel<model::Inventory>("inventory")->resources->updateResources(resources);
                     });
                 }
             },
         .onError =
             [unlock, weakListener, interactId](Mine&, const nlohmann::json& response) {
                 unlock();
                 if (auto l = weakListener.lock()) l->onMiningError(model::Reader(response)["result"].list("errors"), interactId);
             },
         // A lost dig reloads the mine; when that fails too, the field is released and stops digging.
         .onConnectionError =
             [unlock, weakListener, interactId](Mine& self) {
                 unlock();
                 self.reloadMineData(nullptr, [weakListener, interactId](const std::string&) {
                     // The empty list tells the listener that the dig ended without error codes
                     // from the server. After a successful reload this handler does not run.
                     if (auto l = weakListener.lock()) l->onMiningError(nlohmann::json::array(), interactId);
                 });
             }});
}

}  // namespace game::controller
