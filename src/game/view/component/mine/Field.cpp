/*
 * Draws one mine field from its record and turns taps on it into calls of the mine's view
 * controller. Whenever the record's type changes, redraw() swaps the picture, and for type 0 it
 * also erases the fog above the field through the map's shadow. The digging effects live inside
 * the field's own group, while loot numbers and error messages are inserted into the map at the
 * field's position. The map is held weakly, and each method that needs it copes with its absence.
 */
#include "game/view/component/mine/Field.h"

#include "core/helper/stringHelper.h"
#include "core/widget/Number.h"
#include "game/model/Translate.h"
#include "game/view/component/mine/Map.h"
#include "game/view/component/mine/Tiles.h"
#include "game/view/effect/Registry.h"
#include "game/view/element/text/ErrorMessage.h"
#include "game/viewController/Mine.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::mine {

std::pair<double, double> Field::positionOf(int x, int y) {
    // Here even rows are shifted, the reverse of Border::positionOf(), because field row y lies
    // beside border row y + 5. Field (0, 0) starts at x 288 + 48 = 336, just like border tile (3,
    // 5).
    return {PADDING_LEFT + 96.0 * x + (y % 2 == 0 ? 48 : 0), PADDING_TOP + 63.0 * y};
}

std::shared_ptr<Field> Field::create(model::mine::FieldPtr model, const std::shared_ptr<Map>& map, double tileWidth, double tileHeight) {
    auto field = platform::makeDisplayObject<Field>();
    field->model = std::move(model);
    field->map = map;
    field->tileWidth = tileWidth;
    field->tileHeight = tileHeight;
    // Must come before the subscription: redraw() may call revealShadow(), which works from x and
    // y.
    field->position();
    std::weak_ptr<Field> weak = field;
    field->addEventListener("tap", [weak](const platform::DisplayEvent& e) {
        auto self = weak.lock();
        return self ? self->tap(e) : false;
    });
    if (field->model)
        field->model->type.subscribe(
            [weak](double, double) {
                if (auto self = weak.lock(); self && !self->isRemoved()) self->redraw();
            },
            field.get());
    return field;
}

void Field::position() {
    if (!model) return;
    const auto [left, top] = positionOf(static_cast<int>(model->x.get()), static_cast<int>(model->y.get()));
    x = left;
    y = top;
}

// Needs a model; it is called only from the subscription to that model's type.
void Field::redraw() {
    if (image) image->removeSelf();
    const double type = model->type.get();
    if (type == 0) {
        auto area = platform::Rect::create(tileWidth, tileHeight);
        area->alpha = 0.01;
        image = area;
        picturePath.clear();
    } else {
        picturePath = fieldPicturePath(type, model->quality.get());
        image = maskedTile(picturePath, tileWidth, tileHeight);
    }
    image->x = -10;
    insert(1, image);
    if (type == 0) revealShadow();
}

void Field::revealShadow() {
    auto m = map.lock();
    // The map has no shadow between suspend and resume. Nothing is lost by returning, since
    // Map::rebuildShadow() reveals the type 0 fields again.
    if (!m || !m->shadow) return;
    // The 10 points taken off match the picture's shift to the left. With a 120 by 120 tile the
    // centre of the hole is at x + 50, y + 45.
    m->shadow->reveal(x + tileWidth / 2 - 10, y + tileHeight * 0.375, FOG_SCALE);
}

// Returning true consumes the tap. A field being dug or not mineable consumes it without effect,
// whereas a dug-out field, or any field while the map is zooming, lets it pass.
bool Field::tap(const platform::DisplayEvent&) {
    if (!model || model->type.get() == 0) return false;
    if (interacting || !model->mineable.get()) return true;
    auto m = map.lock();
    if (!m || m->isZooming()) return false;
    auto controller = m->viewController.lock();
    if (!controller) return true;
    controller->interact(std::static_pointer_cast<Field>(shared_from_this()),
                         {{"x", static_cast<int>(model->x.get())}, {"y", static_cast<int>(model->y.get())}});
    return true;
}

void Field::startInteract() {
    // Removes an effect still running, so that a second start does not leave two in the group.
    stopInteract();
    interacting = true;
    auto group = std::static_pointer_cast<platform::Group>(shared_from_this());
    interactEffect = effect::playEffect("mine.Interact", "", group, nullptr);
    if (interactEffect) {
        // Centres the effect in the tile width less 20, then moves it 30 to the right: a 60-point
        // effect on a 120-point tile gets (100 - 60) / 2 + 30 = 50.
        interactEffect->x = (tileWidth - 20 - interactEffect->contentWidth()) / 2 + 30;
        interactEffect->y = -50;
    }
}

void Field::stopInteract() {
    interacting = false;
    if (interactEffect) interactEffect->removeSelf();
    interactEffect = nullptr;
}

void Field::animateProgress(std::function<void()> onFinish) {
    if (image) image->removeSelf();
    // The field has no picture from here until the next redraw(), so the pointer is cleared to
    // keep that call from removing the old one again.
    image = nullptr;
    auto group = std::static_pointer_cast<platform::Group>(shared_from_this());
    auto dig = effect::playEffect("mine.Dig", "", group, std::move(onFinish));
    if (dig) dig->x = -6;
}

void Field::animateLoot(const nlohmann::json& loot, std::function<void()> onFinish) {
    auto m = map.lock();
    if (!m || !loot.is_array() || loot.empty()) {
        if (onFinish) onFinish();
        return;
    }
    bool first = true;
    for (const auto& entry : loot) {
        // Only the second element of an entry is used, as the amount: one holding 5 there shows
        // "+5". Malformed entries are skipped.
        if (!entry.is_array() || entry.size() < 2 || !entry[1].is_number()) continue;
        auto number = core::widget::Number::create("+" + core::helper::stringHelper::numberToText(entry[1].get<double>()),
                                                   {.fontSize = "header1", .fontColor = "beige", .borderColor = "black"});
        number->x = x - 10 + (tileWidth - number->contentWidth()) / 2;
        number->y = y;
        m->insert(number);
        std::weak_ptr<core::widget::Number> weak = number;
        platform::TransitionParams p;
        p.properties = {{"y", number->y - LOOT_RISE}, {"alpha", LOOT_END_ALPHA}};
        p.time = LOOT_MS;
        p.transition = "inOutSine";
        // Only the first number carries onFinish, so several loot entries still report the end
        // once.
        p.onComplete = [weak, done = first ? onFinish : std::function<void()>()] {
            if (auto n = weak.lock()) n->removeSelf();
            if (done) done();
        };
        first = false;
        platform::Runtime::current().transitions().to(number, p);
    }
    // No entry was usable, so no transition will report the end and it has to be done here.
    if (first && onFinish) onFinish();
}

void Field::animateError(const nlohmann::json& errors) {
    auto m = map.lock();
    if (!m || !errors.is_array()) return;
    for (const auto& code : errors) {
        if (!code.is_string()) continue;
        const std::string c = code.get<std::string>();
        std::string key;
        // These two codes have a message; others are passed over silently.
        if (c == "warehouse_full") key = "error_warehouse_full";
        else if (c == "error_not_enough_actionpoints") key = "error_not_enough_actionpoints";
        else continue;
        const std::string text = model::translate("mine", key);
        auto message = element::text::ErrorMessage::create(text);
        message->x = x - 10 + (tileWidth - message->contentWidth()) / 2;
        message->y = y;
        m->insert(message);
        m->shownErrors.push_back(text);
    }
}

void Field::onRemove() {
    if (model) model->type.unsubscribe(this);
    // Also clears the interacting flag, so a removed field does not count as being dug.
    stopInteract();
    platform::Group::onRemove();
}

}  // namespace game::view::component::mine
