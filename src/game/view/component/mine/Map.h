#pragma once
// The mine map: a pan-and-zoom view over 31 x 31 hexagonal fields in a ring of border tiles, on a
// tiled background, under the fog. The fields follow the mine model's field list: a new list
// replaces every field and border view (and their subscriptions) by new ones.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SuspendResumeHandler.h"
#include "core/widget/ScrollView.h"
#include "game/model/Mine.h"
#include "game/view/component/mine/Border.h"
#include "game/view/component/mine/Field.h"
#include "game/view/component/mine/Shadow.h"

namespace game::viewController {
class Mine;
}

namespace game::view::component::mine {

class Map : public core::widget::ScrollView {
public:
    static constexpr double TILE_WIDTH = 120, TILE_HEIGHT = 120;
    static constexpr double CONTENT_WIDTH = 3616, CONTENT_HEIGHT = 2638;
    static constexpr double BACKGROUND_TILE = 400;
    static constexpr double ZOOM_RESET_MS = 400;
    static constexpr const char* BACKGROUND = "game/assets/img/mine/background.jpg";

    static std::shared_ptr<Map> create(const std::shared_ptr<viewController::Mine>& viewController,
                                       const std::shared_ptr<model::Mine>& model);
    explicit Map(core::widget::ScrollViewOptions options);

    double paddingLeft = 288, paddingTop = 314;
    std::unique_ptr<Shadow> shadow;
    std::vector<std::shared_ptr<Field>> fields;
    std::weak_ptr<viewController::Mine> viewController;
    // The texts of the error messages shown so far (tests).
    std::vector<std::string> shownErrors;

    void sortMapLayer();
    // Drops the fog and makes it anew over the content, erased around every dug-out field.
    void rebuildShadow();
    void removeShadow();
    bool isZooming() const { return zooming; }
    const std::vector<std::shared_ptr<Border>>& getBorders() const { return borders; }
    std::shared_ptr<Field> getField(int x, int y) const;
    // The map's content group children (tests count what is left after a rebuild).
    int contentChildCount() const { return _content ? _content->numChildren() : 0; }
    const char* typeName() const override { return "game.view.component.mine.Map"; }

protected:
    void onZoomStart() override;
    void onZoomEnd() override;
    void finalize() override;

private:
    void setup(const std::shared_ptr<model::Mine>& model);
    void fill(const core::Slots<model::mine::FieldPtr>& list);
    void clearFields();
    void addBorderRow(int row, int fromColumn, int toColumn);
    void addField(const model::mine::FieldPtr& record);

    bool zooming = false;
    std::weak_ptr<model::Mine> model;
    std::vector<std::shared_ptr<platform::Image>> background;
    std::vector<std::shared_ptr<Border>> borders;
    std::optional<platform::TimerHandle> zoomStateTimer;
    core::SuspendResumeHandler::Remover suspendRemover, resumeRemover;
};

}  // namespace game::view::component::mine
