#include "game/view/component/tutorial/MineTutorialOverlay.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "game/model/mine/Field.h"
#include "game/view/component/mine/Field.h"
#include "game/view/component/mine/Map.h"
#include "game/view/scene/Mine.h"

namespace game::view::component::tutorial {

std::shared_ptr<mine::Map> MineTutorialOverlay::mineMap() const {
    auto game = core::gameApplication();
    auto scene = game && game->view ? std::dynamic_pointer_cast<scene::Mine>(game->view->getScene("mine")) : nullptr;
    return scene ? std::dynamic_pointer_cast<mine::Map>(scene->getTutorialObject("map").object) : nullptr;
}

void MineTutorialOverlay::addMineTiles(const std::vector<std::shared_ptr<mine::Field>>& fieldList) {
    // The camera goes to the first field that can be dug now (else the first): the lifted fields
    // keep their places on screen, so one within reach must be shown.
    auto map = mineMap();
    std::shared_ptr<mine::Field> shown;
    for (const auto& field : fieldList)
        if (field && (!shown || (field->model && field->model->mineable.get() && !(shown->model && shown->model->mineable.get())))) shown = field;
    if (map && shown) map->centerToCoords(shown->x, shown->y + CENTER_Y_OFFSET);
    std::weak_ptr<MineTutorialOverlay> weak = std::static_pointer_cast<MineTutorialOverlay>(shared_from_this());
    for (const auto& field : fieldList) {
        if (!field || !field->model) continue;
        addClickable(field);
        fieldModels.push_back(field->model);
        // The notice made at subscription comes before the step is ready and is ignored.
        field->model->mineable.subscribe(
            [weak](bool, bool) {
                if (auto self = weak.lock(); self && !self->isRemoved() && self->ready) self->fieldChanged();
            },
            this);
    }
    ready = true;
}

void MineTutorialOverlay::unsubscribeFields() {
    for (const auto& weakModel : fieldModels)
        if (auto m = weakModel.lock()) m->mineable.unsubscribe(this);
    fieldModels.clear();
}

void MineTutorialOverlay::fieldChanged() {
    ready = false;
    auto keepAlive = shared_from_this();
    unsubscribeFields();
    auto map = mineMap();
    nextStep();
    if (map && !map->isRemoved()) map->sortMapLayer();
}

void MineTutorialOverlay::onRemove() {
    unsubscribeFields();
    // Ended from outside (the sequence finished, the mine left): the offered fields, which can be
    // most of the map, go back onto it rather than each being reported as left behind.
    restoreAll();
    TutorialOverlay::onRemove();
}

}  // namespace game::view::component::tutorial
