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

    Abstract(std::string sceneName, nlohmann::json options, double width, double height);

    std::shared_ptr<core::widget::ScrollListVertical> scrollListVertical;
    // The params the scene was created with.
    nlohmann::json params = nlohmann::json::object();

    // Sets the list's mask image, centred on the list, at that scale.
    void setListMask(const std::string& path, double scaleX, double scaleY);
    // The hero grids' list: items per row and padding, centred across the screen at `y`, under
    // the mask scaled 1.3 across and `maskScaleY` down.
    void placeHeroGrid(int itemsPerRow, core::widget::ScrollListPadding padding, double y, const std::string& mask,
                       double maskScaleY = 0.85);

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;
};

}  // namespace game::view::scene::scrollListVertical
