#include "game/view/overlay/account/AccountInfo.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/widget/Text.h"
#include "game/model/Character.h"
#include "game/view/element/Rating.h"
#include "game/view/element/account/WithXp.h"

namespace game::view::overlay::account {

ORV_REGISTER_CLASS("game.view.overlay.account.AccountInfo", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<AccountInfo>(); });

AccountInfo::AccountInfo() {
    options.width = 700;
    options.height = 400;
    options.closeOnTapEmpty = true;
}

std::shared_ptr<platform::Group> AccountInfo::createContent() {
    auto group = PapyrusPopup::createContent();
    std::shared_ptr<model::Character> character;
    if (auto app = core::gameApplication()) character = app->getModel<model::Character>("character");
    if (!character) return group;
    auto name = core::widget::Text::create(character->getName(), {.width = options.contentWidth,
                                                                  .height = 50,
                                                                  .fontSize = "header2",
                                                                  .fontColor = "black",
                                                                  .horizontalAlign = "center"});
    group->insert(name);
    auto level = element::account::WithXp::create({.showXp = false});
    level->setLevelXp(character->level.get(), 0, 1);
    level->x = 40;
    level->y = 80;
    group->insert(level);
    auto rating = element::Rating::create(&character->rating);
    rating->x = options.contentWidth - 140;
    rating->y = 60;
    group->insert(rating);
    auto xp = element::account::WithXp::create({.showLevel = false});
    xp->setLevelXp(0, character->xp.get(), character->xpMax.get());
    xp->x = (options.contentWidth - element::account::WithXp::BAR_WIDTH) / 2;
    xp->y = options.contentHeight - 60;
    group->insert(xp);
    return group;
}

}  // namespace game::view::overlay::account
