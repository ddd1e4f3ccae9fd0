/*
 * Declares a display group that keeps its translated sentence beside the widgets, so that it can
 * be read back through getText.
 */
#pragma once
// The banner that announces a building's new level.
#include <memory>

#include "platform/display/Group.h"

namespace game::view::component::city::map::buildings {

class LevelUpPopup : public platform::Group {
public:
    static constexpr double WIDTH = 400, HEIGHT = 100;
    static std::shared_ptr<LevelUpPopup> create(int buildingId, double newLevel);
    const std::string& getText() const { return text_; }
    const char* typeName() const override { return "game.view.component.city.map.buildings.LevelUpPopup"; }

private:
    // Empty until create has translated the sentence.
    std::string text_;
};

}  // namespace game::view::component::city::map::buildings
