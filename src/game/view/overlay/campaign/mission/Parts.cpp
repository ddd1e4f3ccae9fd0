/*
 * Builds the pieces of the mission overlay from models and fixed positions. The title and level
 * badge are set once, while the reward tiles keep their frames and take new amounts through
 * setRewards, which creation also uses for the first fill. Both portraits go through
 * Portrait::build, which fits the picture, adds the badge and listens for a hold. The factories
 * create the object in a shared pointer before filling it, and build relies on that to take a weak
 * pointer to itself.
 */
#include "game/view/overlay/campaign/mission/Parts.h"

#include "core/Application.h"
#include "core/AssetLoader.h"
#include "core/application/view/Manager.h"
#include "core/helper/stringHelper.h"
#include "game/model/Translate.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/character/big/ImageWithoutCard.h"
#include "platform/display/Image.h"

namespace game::view::overlay::campaign::mission {

namespace {
// Returns null when the loader gives no image, so callers test the result before inserting it.
platform::DisplayObjectPtr image(const std::string& path, double w, double h, double x, double y) {
    auto img = core::AssetLoader::instance().newImageRect(path, w, h);
    if (img) {
        img->x = x;
        img->y = y;
    }
    return img;
}
}  // namespace

std::shared_ptr<Title> Title::create(int battleSetId) {
    auto title = std::make_shared<Title>();
    std::string pre = model::translate("battlesetTitle", "PreTitle") + " ";
    // An id below 1 gets no number, leaving just the translated word and the space.
    if (battleSetId >= 1) pre += std::to_string(battleSetId);
    title->preTitle = core::widget::Text::create(pre, {.width = 100, .height = 57, .fontSize = "scaling_header1", .fontColor = "blue",
                                                       .verticalAlign = "center", .horizontalAlign = "center"});
    title->preTitle->x = 18;
    title->preTitle->y = -2;
    title->insert(title->preTitle);
    title->titleText = core::widget::Text::create(model::translate("battlesetTitle", core::helper::stringHelper::fillZero(battleSetId)),
                                                  {.width = 270, .height = 45, .fontSize = "scaling_header2", .fontColor = "black",
                                                   .verticalAlign = "center", .horizontalAlign = "center"});
    title->titleText->x = 120;
    title->titleText->y = 5;
    title->insert(title->titleText);
    return title;
}

namespace enemy {
std::shared_ptr<Level> Level::create(double level) {
    auto badge = std::make_shared<Level>();
    if (auto bg = image("game/assets/img/ui/card/compact/level.png", 86, 73, 0, 0)) {
        bg->xScale = bg->yScale = 0.77;
        badge->insert(bg);
    }
    // The cast drops the fraction instead of rounding, so level 7.9 is shown as 7.
    badge->number = core::widget::Text::create(std::to_string(static_cast<long long>(level)),
                                               {.width = 50, .height = 34, .fontSize = "text", .fontColor = "beige",
                                                .verticalAlign = "center", .horizontalAlign = "center", .borderColor = "black"});
    badge->number->x = 8;
    badge->number->y = 13;
    badge->insert(badge->number);
    return badge;
}
}  // namespace enemy

std::shared_ptr<Reward> Reward::create(const model::campaign::Difficulty::Rewards& rewards) {
    auto reward = std::make_shared<Reward>();
    // The order must match the amounts in setRewards and the gold() and xp() accessors: index 0 is
    // gold, 1 is xp.
    const char* kinds[] = {"gold", "xp"};
    for (int i = 0; i < 2; ++i) {
        auto tile = platform::Group::create();
        // A background of 148 scaled by 0.8 is 118.4 wide, so a step of 140 leaves a gap of 21.6
        // between the tiles.
        tile->x = i * 140;
        tile->y = 25;
        tile->xScale = tile->yScale = 0.8;
        if (auto bg = image("game/assets/img/ui/player/levelUp/background.png", 148, 148, 0, 0)) tile->insert(bg);
        if (auto icon = image(std::string("game/assets/img/ui/resource/") + kinds[i] + ".png", 59, 53, 35, 30)) {
            icon->xScale = icon->yScale = 1.3;
            tile->insert(icon);
        }
        auto marker = image("game/assets/img/ui/campaign/missionPopup/reward_lowered_icon.png", 35, 38, 110, 10);
        if (marker) tile->insert(marker);
        reward->insert(tile);
        // The amount starts as null and is made by the setRewards call below. The marker is null
        // too if its image did not load.
        reward->tiles[i] = {tile, marker, nullptr};
    }
    reward->setRewards(rewards);
    return reward;
}

void Reward::setRewards(const model::campaign::Difficulty::Rewards& rewards) {
    // A reward without a value is shown as 0 and its tile stays in place.
    const double amounts[] = {rewards.gold.value_or(0), rewards.xp.value_or(0)};
    for (int i = 0; i < 2; ++i) {
        auto& tile = tiles[i];
        // One flag drives both markers, so gold and xp are marked as reduced together.
        if (tile.marker) tile.marker->alpha = rewards.reduced ? 1 : 0;
        // The old text has to leave the group before its pointer is overwritten, or it would stay
        // drawn under the new one. On the first call there is none.
        if (tile.amount) tile.amount->removeSelf();
        tile.amount = core::widget::Text::create(core::helper::stringHelper::formatNumber(amounts[i]),
                                                 {.width = 130, .height = 28, .fontSize = "text", .fontColor = "beige",
                                                  .verticalAlign = "center", .horizontalAlign = "center", .borderColor = "black"});
        tile.amount->x = 10;
        tile.amount->y = 113;
        tile.group->insert(tile.amount);
    }
}

void Portrait::build(std::shared_ptr<model::Hero> model, const std::string& direction, double levelValue) {
    legendModel = std::move(model);
    platform::DisplayObjectPtr picture;
    if (legendModel) {
        auto big = element::character::big::ImageWithoutCard::create(legendModel, direction);
        const double w = big->contentWidth(), h = big->contentHeight();
        // Each axis gets its own factor, so the picture fills 162 by 270 whatever its proportions:
        // 324 by 540 gives 0.5 and 0.5, 324 by 270 gives 0.5 and 1. A size of zero keeps the
        // original scale and avoids a division by zero.
        if (w > 0 && h > 0) {
            big->xScale = WIDTH / w;
            big->yScale = HEIGHT / h;
        }
        insert(big);
        picture = big;
    }
    level = enemy::Level::create(levelValue);
    level->xScale = level->yScale = 1.1;
    level->x = 105;
    level->y = -5;
    // Inserted after the picture so that the badge lies on top of it.
    insert(level);
    // Without a hero there is nothing to hold, so the portrait is a bare badge with no touch
    // handler.
    if (!picture) return;
    touchHandler = std::make_unique<core::TouchHandler>(picture);
    // The portrait owns the handler and the handler owns this listener, so a shared pointer here
    // would keep the portrait alive for good.
    std::weak_ptr<Portrait> weak = std::static_pointer_cast<Portrait>(shared_from_this());
    touchHandler->addTouchListener("onHold", [weak](const core::TouchEvent&) {
        auto self = weak.lock();
        if (!self) return true;
        // The portrait's centre, (81, 135) in its own coordinates, is converted at the moment of
        // the hold, so it follows any move made since the portrait was built.
        const auto centre = self->localToContent(WIDTH / 2, HEIGHT / 2);
        element::card::showGameOverlay("character.Detail",
                                       {{"model", element::card::modelRef(self->legendModel)}, {"startX", centre.x}, {"startY", centre.y}},
                                       true, 0);
        return true;
    });
}

// Drops the handler, and with it the listener on the picture, before the base class does its own
// removal. The handler is null for a portrait without a hero.
void Portrait::onRemove() {
    touchHandler.reset();
    platform::Group::onRemove();
}

std::shared_ptr<Opponent> Opponent::create(std::shared_ptr<model::Hero> npcModel) {
    auto opponent = std::make_shared<Opponent>();
    // Has to be read before npcModel is moved into build. A missing hero or an unset level gives
    // 0.
    const double level = npcModel && npcModel->level.get() ? *npcModel->level.get() : 0;
    opponent->build(std::move(npcModel), "left", level);
    return opponent;
}

// The level comes from the caller and not from the hero model, so the badge can differ from the
// hero's own level.
std::shared_ptr<SelectedLegend> SelectedLegend::create(std::shared_ptr<model::Hero> heroModel, double characterLevel) {
    auto legend = std::make_shared<SelectedLegend>();
    legend->build(std::move(heroModel), "right", characterLevel);
    return legend;
}

}  // namespace game::view::overlay::campaign::mission
