#pragma once
// The base of the mine steps that wait for the player to dig one of the offered fields: it
// centres the mine map on the first of them, lifts them as clickable and ends the step at the first
// change of any of their `mineable` values; then the map brings its fields to the front again and
// rebuilds the fog.
#include <memory>
#include <vector>

#include "game/view/component/tutorial/TutorialOverlay.h"

namespace game::model::mine {
class Field;
}
namespace game::view::component::mine {
class Field;
class Map;
}  // namespace game::view::component::mine

namespace game::view::component::tutorial {

class MineTutorialOverlay : public TutorialOverlay {
public:
    static constexpr double CENTER_Y_OFFSET = 100;

    using TutorialOverlay::TutorialOverlay;
    bool isReady() const { return ready; }
    const char* typeName() const override { return "game.view.component.tutorial.MineTutorialOverlay"; }

protected:
    // The mine scene's map (its tutorial object "map"), or none.
    std::shared_ptr<mine::Map> mineMap() const;
    void addMineTiles(const std::vector<std::shared_ptr<mine::Field>>& fieldList);
    void onRemove() override;

    std::vector<std::weak_ptr<model::mine::Field>> fieldModels;
    bool ready = false;

private:
    void fieldChanged();
    void unsubscribeFields();
};

}  // namespace game::view::component::tutorial
