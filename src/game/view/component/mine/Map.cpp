/*
 * Lays out the mine as a scrollable, zoomable map in layers: ground, then border tiles and fields,
 * then the fog canvas on top. A new field list makes fill() rebuild the tiles and the fog, while a
 * single added record only goes through addField(). Anything inserted later would cover the fog,
 * so the canvas is brought to the front after each such change. The fog keeps no record of its
 * holes; they are made again from the fields of type 0.
 */
#include "game/view/component/mine/Map.h"

#include <cmath>

#include "core/AssetLoader.h"
#include "core/TaggedTimer.h"

namespace game::view::component::mine {

Map::Map(core::widget::ScrollViewOptions options) : core::widget::ScrollView(std::move(options)) {}

std::shared_ptr<Map> Map::create(const std::shared_ptr<viewController::Mine>& viewController, const std::shared_ptr<model::Mine>& model) {
    core::widget::ScrollViewOptions o;
    o.scale = 1;
    o.scaleMin = 0.6;
    o.scaleMax = 1.5;
    o.scrollDeadzone = 20;
    o.contentLimits = core::widget::ContentLimits{.right = 180, .left = 3436, .bottom = 120, .top = 2638};
    auto map = platform::makeDisplayObject<Map>(std::move(o));
    map->build();
    map->viewController = viewController;
    // Runs after construction because setup() calls shared_from_this(), which needs an owning
    // shared pointer. The controller is set before it, so fields find it from the start.
    map->setup(model);
    return map;
}

void Map::setup(const std::shared_ptr<model::Mine>& mineModel) {
    model = mineModel;
    std::weak_ptr<Map> weak = std::static_pointer_cast<Map>(shared_from_this());
    // Without a handler the two removers stay empty, which is why finalize() tests them.
    if (auto& handler = core::suspendResumeHandler()) {
        suspendRemover = handler->addSuspendListener([weak] {
            if (auto self = weak.lock()) self->removeShadow();
        });
        resumeRemover = handler->addResumeListener([weak](bool) {
            if (auto self = weak.lock()) self->rebuildShadow();
        });
    }
    // The ground: one picture repeated every 400 points (they batch as one texture).
    const auto& loader = core::AssetLoader::instance();
    for (double ty = 0; ty < CONTENT_HEIGHT; ty += BACKGROUND_TILE)
        for (double tx = 0; tx < CONTENT_WIDTH; tx += BACKGROUND_TILE) {
            auto tile = loader.newImageRect(BACKGROUND, BACKGROUND_TILE, BACKGROUND_TILE);
            tile->x = tx;
            tile->y = ty;
            insert(tile);
            background.push_back(tile);
        }
    // Created before the subscriptions, so that fields added through them have a fog to erase.
    shadow = std::make_unique<Shadow>(CONTENT_WIDTH, CONTENT_HEIGHT);
    insert(shadow->canvas);
    if (mineModel) {
        mineModel->fields.subscribe(
            [weak](const core::Slots<model::mine::FieldPtr>& list, const core::Slots<model::mine::FieldPtr>&) {
                if (auto self = weak.lock(); self && !self->isRemoved()) self->fill(list);
            },
            this);
        mineModel->fields.subscribeAdd(
            [weak](const model::mine::FieldPtr& record, int) {
                if (auto self = weak.lock(); self && !self->isRemoved()) {
                    self->addField(record);
                    // The new field was inserted above the fog and would otherwise stick out of
                    // it.
                    if (self->shadow) self->shadow->canvas->toFront();
                }
            },
            this);
    }
    if (shadow) shadow->canvas->toFront();
    center();
}

void Map::clearFields() {
    for (const auto& f : fields) f->removeSelf();
    for (const auto& b : borders) b->removeSelf();
    fields.clear();
    borders.clear();
}

void Map::addBorderRow(int row, int fromColumn, int toColumn) {
    // Both ends are included: columns 34 to 36 make three tiles.
    for (int c = fromColumn; c <= toColumn; ++c) {
        auto border = Border::create(c, row, TILE_WIDTH, TILE_HEIGHT);
        insert(border);
        borders.push_back(border);
    }
}

void Map::addField(const model::mine::FieldPtr& record) {
    if (!record) return;
    const int fx = static_cast<int>(record->x.get()), fy = static_cast<int>(record->y.get());
    // Field row 0 lies beside border row 5, below the five full rows 0 to 4. The first and last
    // fields of a row bring the three border tiles on their side, leaving columns 3 to 33 for the
    // fields.
    if (fx == 0) addBorderRow(fy + 5, 0, 2);
    auto field = Field::create(record, std::static_pointer_cast<Map>(shared_from_this()), TILE_WIDTH, TILE_HEIGHT);
    insert(field);
    fields.push_back(field);
    if (fx == model::Mine::SIZE - 1) addBorderRow(fy + 5, 34, 36);
}

void Map::fill(const core::Slots<model::mine::FieldPtr>& list) {
    // A new list replaces the old views with their subscriptions and digging effects, and the fog
    // starts anew, to be erased by the new fields.
    clearFields();
    // The pointer is null if the list arrives while the app is suspended.
    if (shadow) shadow->removeSelf();
    shadow = std::make_unique<Shadow>(CONTENT_WIDTH, CONTENT_HEIGHT);
    insert(shadow->canvas);
    for (int r = 0; r <= 4; ++r) addBorderRow(r, 0, 36);
    for (const auto& [slot, record] : list) addField(record);
    for (int r = 36; r <= 38; ++r) addBorderRow(r, 0, 36);
    // The canvas was inserted before the tiles so that fields could erase it while being added;
    // now it has to go back above them.
    shadow->canvas->toFront();
}

// Searches all the views and returns null when no field has these coordinates.
std::shared_ptr<Field> Map::getField(int x, int y) const {
    for (const auto& f : fields)
        if (f->model && f->model->x.get() == x && f->model->y.get() == y) return f;
    return nullptr;
}

void Map::removeShadow() {
    if (shadow) shadow->removeSelf();
    shadow = nullptr;
}

void Map::rebuildShadow() {
    if (isRemoved()) return;
    removeShadow();
    shadow = std::make_unique<Shadow>(CONTENT_WIDTH, CONTENT_HEIGHT);
    insert(shadow->canvas);
    shadow->canvas->toFront();
    // The fresh canvas has no holes, so each dug-out field erases its own again.
    for (const auto& f : fields)
        if (f->model && f->model->type.get() == 0) f->revealShadow();
}

void Map::sortMapLayer() {
    // Raising the fields in list order puts them above the borders, but above the fog as well,
    // hence the rebuild that follows.
    for (const auto& f : fields) f->toFront();
    rebuildShadow();
}

void Map::onZoomStart() {
    // A reset still pending from the last zoom would clear the flag in the middle of this one.
    if (zoomStateTimer) core::timer().cancel(*zoomStateTimer);
    zoomStateTimer.reset();
    zooming = true;
}

void Map::onZoomEnd() {
    if (zoomStateTimer) core::timer().cancel(*zoomStateTimer);
    std::weak_ptr<Map> weak = std::static_pointer_cast<Map>(shared_from_this());
    // The flag outlasts the gesture by ZOOM_RESET_MS, and until then Field::tap() starts no dig. A
    // further end restarts the wait.
    zoomStateTimer = core::timer().performWithDelay(ZOOM_RESET_MS, [weak](const platform::TimerEvent&) {
        if (auto self = weak.lock()) {
            self->zooming = false;
            self->zoomStateTimer.reset();
        }
    });
}

void Map::finalize() {
    if (auto m = model.lock()) m->fields.unsubscribe(this);
    fields.clear();
    borders.clear();
    if (zoomStateTimer) core::timer().cancel(*zoomStateTimer);
    zoomStateTimer.reset();
    if (suspendRemover) suspendRemover();
    if (resumeRemover) resumeRemover();
    // Cleared so that a repeated finalize() does not call the removers twice.
    suspendRemover = resumeRemover = nullptr;
    core::widget::ScrollView::finalize();
}

}  // namespace game::view::component::mine
