#pragma once
// The mine: the action-point countdown, the reloads and the interactions with fields.
#include <cstdint>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/helper/Cooldown.h"
#include "game/controller/Reloadable.h"

namespace game::controller {

// What the mine's screen hears of one interaction.
class MineInteractionListener {
public:
    virtual ~MineInteractionListener() = default;
    virtual void onMiningReload() = 0;
    virtual void onMiningSuccess(const nlohmann::json& loot, int interactId) = 0;
    // Once per loot pair; onComplete must run when the animation is done (or at once).
    virtual void onResourceGain(double amount, const std::string& type, int interactId, std::function<void()> onComplete) = 0;
    virtual void onMiningError(const nlohmann::json& errors, int interactId) = 0;
};

class Mine : public Reloadable {
public:
    using Reloadable::Reloadable;
    // Starts the countdown when the mine model has a duration above 0, then calls back.
    void init(Callback callback) override;
    // "Mine.getActionPoints", then the action points.
    void reloadData(Callback callback) override;
    // "Mine.get": the whole mine rebuilt (which clears every lock), then the action points. A
    // refusal or no answer calls onFailure (when given) with the first error code ("" for none).
    void reloadMineData(Callback callback, std::function<void(const std::string& errorCode)> onFailure = nullptr);
    // actionPoints {current, next}: into the model, and the countdown when next is above 0.
    void updateActionPoints(const nlohmann::json& actionPoints);
    void startTicker(std::int64_t seconds);
    bool isTickerRunning() const { return cooldown.isRunning(); }
    // "Mine.interact" {x, y}; the listener is held weakly.
    void interact(const nlohmann::json& params, const std::shared_ptr<MineInteractionListener>& listener, int interactId);

private:
    core::helper::Cooldown cooldown;
};

}  // namespace game::controller
