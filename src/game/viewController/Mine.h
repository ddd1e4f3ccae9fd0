#pragma once
// The mine's view controller: it starts digs of the fields the player taps and hears their
// answers from the mine controller, and rebuilds the whole mine when the server orders it.
#include <map>
#include <memory>

#include "game/controller/Mine.h"
#include "game/viewController/Abstract.h"

namespace game::view::component::mine {
class Field;
}

namespace game::viewController {

class Mine : public Abstract, public controller::MineInteractionListener, public std::enable_shared_from_this<Mine> {
public:
    static constexpr double INTERACT_DELAY_MS = 400;

    // Asks the mine controller for the action points.
    Mine(std::shared_ptr<core::Application> app, std::shared_ptr<core::application::view::Scene> view);

    int interactId = 0;
    std::map<int, std::weak_ptr<view::component::mine::Field>> fieldViews;

    void interact(const std::shared_ptr<view::component::mine::Field>& fieldView, const nlohmann::json& params);
    void onMiningSuccess(const nlohmann::json& loot, int interactId) override;
    void onResourceGain(double amount, const std::string& type, int interactId, std::function<void()> onComplete) override;
    void onMiningError(const nlohmann::json& errors, int interactId) override;
    void onMiningReload() override;
    void onShow() {}

    // The rebuild of the mine behind the loading popup: the city, "mine.Loading", the scene "mine"
    // removed, "Mine.get", the scene made and shown again. A refused or failed "Mine.get" takes the
    // popup down and shows the error with a retry that runs the rebuild again.
    static void rebuildMine();

private:
    std::shared_ptr<view::component::mine::Field> fieldOf(int id) const;
};

}  // namespace game::viewController
