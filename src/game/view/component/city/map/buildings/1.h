#pragma once
// The palace (building 1): besides its level it gathers the taxes; the gold on its icon follows
// the taxes while the city is shown, and a tap on it collects them.
#include "game/controller/Taxes.h"
#include "game/view/component/city/map/buildings/Abstract.h"

namespace game::model {
class Taxes;
}

namespace game::view::component::city::map::buildings {

class Building1 : public Abstract, public controller::PalaceView {
public:
    static std::shared_ptr<Building1> create(model::city::buildings::AbstractPtr model);
    Building1(model::city::buildings::AbstractPtr model) : Abstract(1, std::move(model)) {}

    void onShow() override;
    void onHide() override;
    void animateGoldGain(double gold, std::function<void()> onComplete) override;
    const char* typeName() const override { return "game.view.component.city.map.buildings.1"; }

protected:
    double getGold() const override;
    void onTapGold(double localX, double localY);
    void onRemove() override;

private:
    std::shared_ptr<model::Taxes> taxes() const;
    std::weak_ptr<model::Taxes> subscribedTaxes;
};

}  // namespace game::view::component::city::map::buildings
