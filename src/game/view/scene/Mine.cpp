/*
 * Assembles the mine screen and ties the map's activity to the scene being visible. The
 * constructor declares the bars and buttons, creation makes the map, frame and action points from
 * the mine model, and showing activates the map before the controller and tutorial run. Hiding
 * deactivates the map, and destruction releases the map and the counter.
 */
#include "game/view/scene/Mine.h"

#include "core/ClassRegistry.h"
#include "game/controller/Tutorial.h"
#include "game/model/Mine.h"
#include "game/viewController/Mine.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"

namespace game::view::scene {

ORV_REGISTER_CLASS("game.view.scene.Mine", core::application::view::Scene, [] { return std::make_shared<Mine>(); });

Mine::Mine() : AbstractWithBars("mine", {{"removeOnClose", false}, {"showNavigation", true}}) {
    hasController = true;
    // The scene can be constructed before a display exists; 1024 then stands in for the width, and
    // onShow places the info button again from the real one.
    const double width = platform::Display::exists() ? platform::Display::current().contentWidth() : 1024;
    foregroundLayer.addViewElementFactoryData(
        {RESOURCE_BAR, {{"alignment", "center"}, {"fire", true}, {"water", true}, {"air", true}, {"earth", true}, {"premium", true}}});
    foregroundLayer.addViewElementFactoryData(
        {INFO_BUTTON, {{"overlayClass", "game.view.component.screenInfo.MineInfo"}, {"x", width - 70}}});
    foregroundLayer.addViewElementFactoryData({MAIN_NAVI, {{"left", {"home", "pvp"}}, {"right", {"shop"}}}});
    // The lambdas read the members when asked, so they give null before creation and after
    // destruction, and the current objects in between.
    extendTutorialData({{"map", [this] { return core::helper::tutorialHelper::TutorialMember(map); }},
                        {"actionPoints", [this] { return core::helper::tutorialHelper::TutorialMember(actionPoints); }}});
}

// The layer's lookup can't be called on a const object, hence the cast. The result is null when
// the element is not there or has another type.
std::shared_ptr<element::screenInfo::InfoButton> Mine::getInfoButton() const {
    return std::dynamic_pointer_cast<element::screenInfo::InfoButton>(const_cast<Mine*>(this)->foregroundLayer.getViewElement(INFO_BUTTON));
}

std::shared_ptr<element::ResourceBar> Mine::getResourceBar() const {
    return std::dynamic_pointer_cast<element::ResourceBar>(const_cast<Mine*>(this)->foregroundLayer.getViewElement(RESOURCE_BAR));
}

// With fields of quality 1 and 3, asking for 2 gives true and asking for 4 gives false. Fields
// without a model are skipped, and without a map the answer is false.
bool Mine::hasFieldWithQuality(int qualityId) const {
    if (!map) return false;
    for (const auto& f : map->fields)
        if (f->model && f->model->quality.get() >= qualityId) return true;
    return false;
}

void Mine::onCreate(const platform::SceneEvent& event) {
    AbstractWithBars::onCreate(event);
    auto mineModel = getModel<model::Mine>("mine");
    map = component::mine::Map::create(std::dynamic_pointer_cast<viewController::Mine>(controller()), mineModel);
    // The map is put at position 1 of the view, ahead of the frame and the counter inserted below.
    view()->insert(1, map);
    const auto& display = platform::Display::current();
    const double w = display.contentWidth(), h = display.contentHeight();
    frame = platform::Group::create();
    // The half-pixel inset keeps the one pixel stroke on the screen: centred on 0.5 it covers 0 to
    // 1. The last point repeats the first to close the rectangle.
    auto line = platform::Line::create(0.5, 0.5, w - 0.5, 0.5);
    line->append(w - 0.5, h - 0.5);
    line->append(0.5, h - 0.5);
    line->append(0.5, 0.5);
    line->setFillColor(0, 0, 0);
    line->strokeWidth = 1;
    frame->insert(line);
    view()->insert(frame);
    actionPoints = component::mine::ActionPoints::create(mineModel);
    actionPoints->x = w / 2 - 520;
    actionPoints->y = 10;
    view()->insert(actionPoints);
}

void Mine::onShow(const platform::SceneEvent& event) {
    // The map is active before the controller's onShow and the tutorial check run, so both meet a
    // map that is ready for use.
    AbstractWithBars::onShow(event);
    if (map) map->activate();
    if (auto vc = std::dynamic_pointer_cast<viewController::Mine>(controller())) vc->onShow();
    if (auto info = getInfoButton()) info->setInfoButtonPosition(platform::Display::current().contentWidth() - 70, std::nullopt);
    if (auto checks = controller::Tutorial::ofGame()) checks->checkMineTutorialState();
}

void Mine::beforeHide(const platform::SceneEvent& event) {
    // Deactivated while the scene is still whole, before the base class starts its own hiding.
    if (map) map->deactivate();
    AbstractWithBars::beforeHide(event);
}

// Setting the pointers to null makes the field query answer false and the tutorial lookups return
// null after the view is gone. The base class cleans up last.
void Mine::onDestroy(const platform::SceneEvent& event) {
    if (map) map->removeSelf();
    if (actionPoints) actionPoints->removeSelf();
    map = nullptr;
    actionPoints = nullptr;
    AbstractWithBars::onDestroy(event);
}

}  // namespace game::view::scene
