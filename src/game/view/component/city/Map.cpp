/*
 * Creates the map's animator with the building models of the city bound to it, then adds tap
 * handlers to the decorative places. Buildings are found again by their binding name,
 * "logicBuilding" plus id, and onShow() and onHide() are passed on to them. Without a city model
 * the layout is still created, but with no building bindings.
 */
#include "game/view/component/city/Map.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "game/model/City.h"

namespace game::view::component::city {

const std::vector<std::pair<std::string, std::string>>& Map::decoTargets() {
    static const std::vector<std::pair<std::string, std::string>> targets = {
        {"mine", "mine"},
        {"deck", "selection.deckedit"},
        {"card_upgrade", "scrollListVertical.card.upgrade"},
        {"library", "library"},
    };
    return targets;
}

std::shared_ptr<Map> Map::create() {
    auto map = platform::makeDisplayObject<Map>();
    core::animator::DataBinding binding;
    auto game = core::gameApplication();
    auto city = game ? game->getModel<model::City>("city") : nullptr;
    if (city)
        for (const auto& [id, building] : city->buildings) {
            // These two values are what the building classes read when the layout creates them, so
            // the binding has to be complete before Animator::create() runs.
            binding["logicBuilding" + std::to_string(id)] = {{"buildingKey", static_cast<double>(id)}, {"buildingModel", building}};
            ++map->buildingCount;
        }
    map->animator = core::animator::Animator::create(LAYOUT, binding);
    map->insert(map->animator);
    for (const auto& [asset, scene] : decoTargets()) {
        auto object = map->animator->getDisplayObject(asset);
        // A place that the layout lacks gets no handler, and the others still work.
        if (!object) continue;
        auto handler = std::make_unique<core::TouchHandler>(object);
        const std::string target = scene;
        // The handler holds just a copy of the scene name and looks up the game on each tap, so it
        // keeps neither the map nor the game alive.
        handler->addTouchListener("onTap", [target](const core::TouchEvent&) {
            auto g = core::gameApplication();
            if (g && g->view) g->view->redirect(target);
            return true;
        });
        map->decoHandlers.push_back(std::move(handler));
    }
    return map;
}

// Gives null for an unknown id and also for an object of that name that isn't a building.
std::shared_ptr<map::buildings::Abstract> Map::getLogicBuilding(int buildingId) const {
    return animator ? std::dynamic_pointer_cast<map::buildings::Abstract>(animator->getDisplayObject("logicBuilding" + std::to_string(buildingId)))
                    : nullptr;
}

// Ids are expected to run from 1 without gaps: with a count of 5, logicBuilding1 to logicBuilding5
// are looked up. Names that yield no building are left out, so a list index isn't a building id.
std::vector<std::shared_ptr<map::buildings::Abstract>> Map::getLogicBuildings() const {
    std::vector<std::shared_ptr<map::buildings::Abstract>> list;
    for (int id = 1; id <= buildingCount; ++id)
        if (auto b = getLogicBuilding(id)) list.push_back(b);
    return list;
}

platform::DisplayObjectPtr Map::getDecoBuilding(const std::string& buildingName) const {
    return animator ? animator->getDisplayObject(buildingName) : nullptr;
}

void Map::onShow() {
    for (const auto& b : getLogicBuildings()) b->onShow();
}

void Map::onHide() {
    for (const auto& b : getLogicBuildings()) b->onHide();
}

// The tap handlers are released before the base class does its own removal.
void Map::onRemove() {
    decoHandlers.clear();
    platform::Group::onRemove();
}

}  // namespace game::view::component::city
