#pragma once
// The mine ("mine"): the map of fields under the fog, a frame along the screen's edges and the
// action-point counter, with the navigation bar, the resource bar, the help button and the main
// navigation. Created once and kept loaded while the player is elsewhere.
#include <memory>

#include "game/controller/Tutorial.h"
#include "game/view/component/mine/ActionPoints.h"
#include "game/view/component/mine/Map.h"
#include "game/view/element/ResourceBar.h"
#include "game/view/element/screenInfo/InfoButton.h"
#include "game/view/scene/AbstractWithBars.h"

namespace game::view::scene {

class Mine : public AbstractWithBars, public controller::MineFieldQuery {
public:
    static constexpr const char* RESOURCE_BAR = "game.view.element.ResourceBar";
    static constexpr const char* INFO_BUTTON = "game.view.element.screenInfo.InfoButton";
    static constexpr const char* MAIN_NAVI = "game.view.component.city.MainNavi";

    Mine();

    // True when some field's record has a quality of at least qualityId.
    bool hasFieldWithQuality(int qualityId) const override;
    std::shared_ptr<element::screenInfo::InfoButton> getInfoButton() const;
    std::shared_ptr<element::ResourceBar> getResourceBar() const;

    std::shared_ptr<component::mine::Map> map;
    std::shared_ptr<component::mine::ActionPoints> actionPoints;

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void beforeHide(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<platform::Group> frame;
};

}  // namespace game::view::scene
