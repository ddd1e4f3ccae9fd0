/*
 * Builds the picture of a booster pack from stacked card backs and a cover chosen by id, and plays
 * its animations. create() makes the display object and build() fills it once; cards and cover
 * then stay as handles that the animations work on. deactivate() draws the locked look on top of
 * the finished pack, so it belongs after creation. Opening shakes the whole pack, while
 * positioning takes one card out of it and into another group.
 */
#include "game/view/component/shop/booster/Pack.h"

#include <cmath>

#include "core/AssetLoader.h"
#include "platform/display/Image.h"
#include "core/helper.h"
#include "core/widget/Text.h"
#include "game/model/Translate.h"
#include "game/view/effect/Features.h"
#include "game/view/element/card/big/Back.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::shop::booster {

namespace {
constexpr const char* FOLDER = "game/assets/img/shop/booster/";
}

// The finiteness and range checks come before the cast, so the integer conversion cannot overflow
// and the number prints as plain digits. Id 12 gives "game/assets/img/shop/booster/12.jpg"; 12.5,
// -1, NaN and anything above 1e9 give none.
std::optional<std::string> Pack::coverPath(std::optional<double> id, const std::string& suffix) {
    if (!id || !std::isfinite(*id) || *id < 0 || *id > 1e9 || std::floor(*id) != *id) return std::nullopt;
    return std::string(FOLDER) + std::to_string(static_cast<std::int64_t>(*id)) + suffix;
}

std::shared_ptr<Pack> Pack::create(std::optional<double> id) {
    auto p = platform::makeDisplayObject<Pack>();
    p->build(id);
    return p;
}

void Pack::build(std::optional<double> id) {
    // The cards are inserted in this order, so the third, unrotated one lies on top of the two
    // tilted ones, and the cover inserted later lies over all three.
    const struct {
        double rotation, x, y;
    } places[3] = {{-3, 15, 0}, {-2, 15, 40}, {0, 20, 20}};
    for (int i = 0; i < 3; ++i) {
        auto back = element::card::big::Back::create();
        back->xScale = back->yScale = 0.5;
        back->rotation = places[i].rotation;
        back->x = places[i].x;
        back->y = places[i].y;
        insert(back);
        cards[i] = back;
    }
    auto& loader = core::AssetLoader::instance();
    if (auto path = coverPath(id)) {
        auto image = loader.newImageRect(*path, COVER_WIDTH, COVER_HEIGHT);
        if (auto mask = coverPath(id, "_mask.jpg")) {
            image->setMask(loader.newMask(*mask).string());
            image->maskScaleX = image->maskScaleY = 0.96;
        }
        cover = image;
    } else {
        // An empty group stands in when there is no cover path, so the lines below and
        // animateOpening() can use cover without a null check.
        cover = platform::makeDisplayObject<platform::Group>();
    }
    cover->y = COVER_Y;
    insert(cover);
}

void Pack::deactivate(double levelNeeded) {
    locked = true;
    auto& loader = core::AssetLoader::instance();
    const double packWidth = COVER_WIDTH;
    auto chain = loader.newImageRect(std::string(FOLDER) + "locked/chain.png", 299 * 0.96, 217 * 0.96);
    // Centres the chain on the cover and shifts it 6 to the left. At the requested sizes that is
    // (276.48 - 287.04) / 2 - 6 = -11.28, so the chain sticks out past the cover's left edge.
    chain->x = (packWidth - chain->width()) / 2 - 6;
    chain->y = 160;
    insert(chain);
    auto group = platform::makeDisplayObject<platform::Group>();
    group->x = 20;
    group->y = 70;
    auto overlay = loader.newImageRect(std::string(FOLDER) + "locked/overlay.png", 227 * 0.96, 96 * 0.96);
    group->insert(overlay);
    auto needed = core::widget::Text::create(model::translate("booster", "needed"),
                                             {.width = overlay->width(), .y = 12, .fontSize = "text", .fontColor = "beige",
                                              .horizontalAlign = "center"});
    group->insert(needed);
    // The second label starts 5 below the measured height of the first, so a taller translation
    // pushes it down. Its width is 20 less than the overlay's and its x is 10, which leaves the
    // same margin on both sides.
    auto training = core::widget::Text::create(
        model::translate("booster", "neededTraining", {{"level", core::widget::Text::numberText(levelNeeded)}}),
        {.width = overlay->width() - 20,
         .height = 30,
         .x = 10,
         .y = needed->y + needed->contentHeight() + 5,
         .multiline = true,
         .fontSize = "info",
         .fontColor = "red",
         .verticalAlign = "top",
         .horizontalAlign = "center"});
    group->insert(training);
    insert(group);
}

void Pack::animateOpening(std::function<void()> callback) {
    // The effect is optional: without it the pack still shakes. The callback hangs on the shake
    // alone, so it does not wait for the effect's own end.
    if (auto effect = effect::featureSprite("booster.Opening")) {
        effect->x = cover->x + (COVER_WIDTH - effect->contentWidth()) / 2;
        effect->y = cover->y + (COVER_HEIGHT - effect->contentHeight()) / 2;
        insert(effect);
        // The effect's end callback holds the effect weakly, so the callback does not keep its own
        // owner alive. At the end the effect is made transparent but stays in the pack.
        std::weak_ptr<platform::DisplayObject> weak = effect;
        effect->run([weak] {
            if (auto e = weak.lock()) e->alpha = 0;
        });
    }
    core::helper::animator().shake(shared_from_this(), {.duration = 600, .speed = 60, .onComplete = std::move(callback)});
}

void Pack::animatePositioningCard(int index, double x, double y, const std::shared_ptr<platform::Group>& into,
                                  std::function<void()> callback) {
    // The index counts from 1, so card 1 is cards[0]. When there is nothing to fly the callback
    // still runs, at once, so a caller that chains its steps on it goes on.
    if (index < 1 || index > 3 || !cards[index - 1] || !into) {
        if (callback) callback();
        return;
    }
    auto card = cards[index - 1];
    // The card's place is converted through content coordinates before it changes parent. Once
    // inserted, x and y count in the new group, and without the conversion the card would jump at
    // the start of the flight.
    const auto at = card->localToContent(0, 0);
    const auto local = into->contentToLocal(at.x, at.y);
    into->insert(card);
    card->x = local.x;
    card->y = local.y;
    platform::TransitionParams p;
    p.properties = {{"x", x}, {"y", y}, {"rotation", 0}};
    p.time = 200;
    p.transition = "inOutBack";
    std::weak_ptr<platform::DisplayObject> weak = card;
    // The flying card is removed on arrival, before the callback runs, so the callback can show
    // something else in that place.
    p.onComplete = [weak, callback] {
        if (auto c = weak.lock()) c->removeSelf();
        if (callback) callback();
    };
    platform::runtime().transitions().to(card, std::move(p));
}

}  // namespace game::view::component::shop::booster
