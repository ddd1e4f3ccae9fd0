#pragma once
// The city map: the town of the layout "city/Map" with its five buildings (bound to the city's
// building models) and the four decorative places that lead to the collection screens.
#include <memory>
#include <string>
#include <vector>

#include "core/TouchHandler.h"
#include "core/animator/Animator.h"
#include "game/view/component/city/map/buildings/Abstract.h"
#include "platform/display/Group.h"

namespace game::view::component::city {

class Map : public platform::Group {
public:
    static constexpr const char* LAYOUT = "game/config/animator/city/Map.json";
    // The decorative place and the scene it leads to.
    static const std::vector<std::pair<std::string, std::string>>& decoTargets();

    static std::shared_ptr<Map> create();

    std::vector<std::shared_ptr<map::buildings::Abstract>> getLogicBuildings() const;
    std::shared_ptr<map::buildings::Abstract> getLogicBuilding(int buildingId) const;
    platform::DisplayObjectPtr getDecoBuilding(const std::string& buildingName) const;
    void onShow();
    void onHide();

    const std::shared_ptr<core::animator::Animator>& getAnimator() const { return animator; }
    const char* typeName() const override { return "game.view.component.city.Map"; }

protected:
    void onRemove() override;

private:
    std::shared_ptr<core::animator::Animator> animator;
    std::vector<std::unique_ptr<core::TouchHandler>> decoHandlers;
    int buildingCount = 0;
};

}  // namespace game::view::component::city
