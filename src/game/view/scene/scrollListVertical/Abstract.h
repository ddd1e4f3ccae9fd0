#pragma once
// Base of the collection list scenes: a scene with bars holding one vertical grid list, removed
// when hidden.
#include <memory>

#include "core/widget/ScrollListVertical.h"
#include "game/view/scene/AbstractWithBars.h"

namespace game::view::scene::scrollListVertical {

class Abstract : public AbstractWithBars {
public:
    static constexpr double LIST_HEIGHT_MARGIN = 110;
    static constexpr double HERO_MASK_SCALE_X = 1.3, HERO_MASK_SCALE_Y = 0.85;

    Abstract(std::string sceneName, nlohmann::json options, double width, double height);

    std::shared_ptr<core::widget::ScrollListVertical> scrollListVertical;
    // The params the scene was created with.
    nlohmann::json params = nlohmann::json::object();

    // Sets the list's mask image, centred on the list, at that scale.
    void setListMask(const std::string& path, double scaleX, double scaleY);
    // The hero grids' list: items per row and padding, centred across the screen at `y`, under
    // the mask scaled HERO_MASK_SCALE_X by `maskScaleY`.
    void placeHeroGrid(int itemsPerRow, core::widget::ScrollListPadding padding, double y, const std::string& mask,
                       double maskScaleY = HERO_MASK_SCALE_Y);

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;
};

}  // namespace game::view::scene::scrollListVertical
