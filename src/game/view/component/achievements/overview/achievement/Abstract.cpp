/*
 * Lays out the parts that all overview entries share, each placed relative to the one before. The
 * constructor only stores the type and the entry; the create methods of the derived classes then
 * call build with their footer and add their own content on top. They place it with footerY and
 * titleX, so a change to the header or icon sizes moves that content too.
 */
#include "game/view/component/achievements/overview/achievement/Abstract.h"

#include "core/AssetLoader.h"
#include "game/model/Number.h"
#include "game/model/Translate.h"
#include "game/view/component/achievements/Texts.h"
#include "game/view/component/achievements/overview/achievement/reward/Resource.h"

namespace game::view::component::achievements::overview::achievement {

namespace {
// A reward amount of the step; a missing or unreadable one counts as 0.
double rewardAmount(const model::Achievements::Entry& entry, const char* kind) {
    // Field access needs a JSON object, so a missing step or any other kind of value ends here
    // with 0.
    if (!entry.step || !entry.step->reward.is_object()) return 0;
    return model::numberField(entry.step->reward, kind).value_or(0);
}
}  // namespace

Abstract::Abstract(std::string type, model::Achievements::Entry entry) : type_(std::move(type)), entry_(std::move(entry)) {}

// The text column starts right of the scaled icon: 10 + 212 * 0.7 + 10 = 168.4. The derived views
// align their footer content to it as well.
double Abstract::titleX() const { return ICON_INSET + Icon::WIDTH * ICON_SCALE + TEXT_GAP; }

// Call once per view, before the derived class inserts its footer content, since later children
// are drawn in front. The image name is appended to DIRECTORY as it stands, and the footer's top
// is 4 + 107 = 111.
void Abstract::build(const std::string& footerImage, double footerHeight) {
    const auto& loader = core::AssetLoader::instance();
    footer_ = loader.newImageRect(std::string(DIRECTORY) + footerImage, WIDTH, footerHeight);
    footer_->y = footerY();
    insert(footer_);
    auto header = loader.newImageRect(std::string(DIRECTORY) + "headerBox.png", WIDTH, HEADER_HEIGHT);
    header->y = HEADER_Y;
    insert(header);

    icon_ = Icon::create(1);
    // Scaling changes the drawn size only, so code that places things beside the icon must
    // multiply its WIDTH by ICON_SCALE.
    icon_->xScale = icon_->yScale = ICON_SCALE;
    icon_->x = ICON_INSET;
    icon_->y = HEADER_Y + ICON_INSET;
    insert(icon_);

    title_ = core::widget::Text::create(titleOf(entry_), {.height = TITLE_HEIGHT,
                                                          .fontSize = "header3",
                                                          .fontColor = "black",
                                                          .verticalAlign = "center"});
    title_->x = titleX();
    title_->y = icon_->y;
    insert(title_);
    description_ = core::widget::Text::create(descriptionOf(entry_), {.width = DESCRIPTION_WIDTH,
                                                                      .height = DESCRIPTION_HEIGHT,
                                                                      .multiline = true,
                                                                      .fontSize = "text",
                                                                      .fontColor = "black"});
    description_->x = title_->x;
    description_->y = title_->y + TITLE_HEIGHT;
    insert(description_);

    // The type doubles as the image's file name, so each type string a derived class passes needs
    // a matching picture in the reward directory.
    auto corner = loader.newImageRect(std::string(DIRECTORY) + "reward/" + type_ + ".png", CORNER_WIDTH, CORNER_HEIGHT);
    // The corner is placed from the right edge: 664 - 6 - 158 = 500. The label is then centred in
    // it, at 500 + (158 - 130) / 2 = 514.
    corner->x = WIDTH - CORNER_INSET - CORNER_WIDTH;
    corner->y = HEADER_Y;
    insert(corner);
    auto label = core::widget::Text::create(model::translate("achievements", "reward"), {.width = CORNER_LABEL_WIDTH,
                                                                                         .height = CORNER_LABEL_HEIGHT,
                                                                                         .fontSize = "text",
                                                                                         .fontColor = "black",
                                                                                         .verticalAlign = "center",
                                                                                         .horizontalAlign = "center"});
    label->x = corner->x + (CORNER_WIDTH - CORNER_LABEL_WIDTH) / 2;
    label->y = corner->y + CORNER_LABEL_Y;
    insert(label);
    const double gold = rewardAmount(entry_, "gold"), premium = rewardAmount(entry_, "premium");
    // The corner has room for one reward and gold goes first: a step with 100 gold and 5 premium
    // shows the 100 gold. With neither above 0, reward_ stays null and only the label is drawn.
    if (gold > 0) reward_ = reward::Resource::create("gold", gold);
    else if (premium > 0) reward_ = reward::Resource::create("premium", premium);
    if (reward_) {
        reward_->x = corner->x + (CORNER_WIDTH - reward::Resource::WIDTH) / 2;
        reward_->y = label->y + CORNER_LABEL_HEIGHT + CORNER_GAP;
        insert(reward_);
    }
}

}  // namespace game::view::component::achievements::overview::achievement
