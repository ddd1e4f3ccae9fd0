/*
 * Lays out the box once from an achievement entry: background first, so that both texts, inserted
 * after it, are drawn over it.
 */
#include "game/view/component/achievements/reached/Box.h"

#include "core/AssetLoader.h"
#include "platform/display/Image.h"
#include "game/view/component/achievements/Texts.h"

namespace game::view::component::achievements::reached {

std::shared_ptr<Box> Box::create(const model::Achievements::Entry& entry) {
    auto box = std::make_shared<Box>();
    box->insert(core::AssetLoader::instance().newImageRect("game/assets/img/ui/achievements/reached/background.png", WIDTH, HEIGHT));

    core::widget::TextOptions title;
    title.fontSize = "header3";
    title.fontColor = "black";
    title.x = TEXT_X;
    title.y = TITLE_Y;
    // The wording comes from the entry through titleOf() and descriptionOf(); later changes to the
    // entry do not reach the box.
    box->title_ = core::widget::Text::create(titleOf(entry), title);
    box->insert(box->title_);

    core::widget::TextOptions description;
    description.fontSize = "text";
    description.fontColor = "black";
    description.multiline = true;
    description.width = DESCRIPTION_WIDTH;
    description.height = DESCRIPTION_HEIGHT;
    description.x = TEXT_X;
    // The description starts right under the title's line, at 30 + 36 = 66, and with its height of
    // 60 ends at 126 of the box's 174.
    description.y = TITLE_Y + TITLE_HEIGHT;
    box->description_ = core::widget::Text::create(descriptionOf(entry), description);
    box->insert(box->description_);
    return box;
}

}  // namespace game::view::component::achievements::reached
