/*
 * Builds a column of two filters, element switches above a mana button with a pop-up menu. Each
 * choice is written to filterOptions before refresh is called, so a refresh that reads the options
 * sees the new value. The two are independent: changing one leaves the other as it was.
 */
#include "game/view/component/pageview/card/Filter.h"

#include "core/widget/Group.h"
#include "game/model/Translate.h"

namespace game::view::component::pageview::card {

std::shared_ptr<Filter> Filter::create(std::function<void()> refresh) {
    auto f = platform::makeDisplayObject<Filter>(std::move(refresh));
    f->build();
    return f;
}

Filter::Filter(std::function<void()> r) : refresh(std::move(r)) {
    using core::helper::tutorialHelper::TutorialMember;
    extendTutorialData({{"switchGroup", [this]() -> TutorialMember { return switchGroup; }}});
}

void Filter::build() {
    // The callbacks keep a raw this, so each checks the weak pointer before it touches a member.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto column = core::widget::Group::create();
    column->y = GROUP_Y;
    insert(column);
    switchGroup = element::switches::Group::create(
        [weak, this](const std::string& element) {
            if (weak.expired()) return;
            filterOptions.element = element;
            if (refresh) refresh();
        },
        "", 0, BUTTON_BORDER);
    switchGroup->add(true, "all");
    for (const char* element : {"fire", "air", "water", "earth"}) switchGroup->add(false, element);
    column->add(switchGroup);

    auto manaGroup = platform::Group::create();
    auto toggle = [weak, this] {
        if (!weak.expired() && manaMenu) manaMenu->toggle();
    };
    manaButton = element::button::Round::create({.type = "mana", .onPress = toggle});
    manaButton->setBorder(BUTTON_BORDER);
    manaGroup->insert(manaButton);
    // This button shares its place and its toggle with manaButton; applyMana shows it, with the
    // chosen number, while a mana filter is set.
    manaOnButton = element::button::Round::create({.type = "mana_on", .onPress = toggle});
    manaOnButton->setBorder(BUTTON_BORDER);
    manaOnButton->isVisible = false;
    manaGroup->insert(manaOnButton);

    manaMenu = filter::Mana::create();
    const std::map<std::string, std::string> beige = {{"active", "beige"}, {"pressed", "beige"}};
    for (int value : {4, 3, 2, 1})
        manaMenu->addMenuItem({.text = model::translate("selection", "filterMana", {{"mana", value}}),
                               .color = beige,
                               .onPress = [weak, this, value] {
                                   if (!weak.expired()) applyMana(value);
                               },
                               .extra = value == 4 ? nlohmann::json{{"spriteSuffix", "_arrow"}} : nlohmann::json::object()});
    manaMenu->addMenuItem({.text = model::translate("selection", "filterManaAll"), .color = beige, .onPress = [weak, this] {
                               if (!weak.expired()) applyMana(0);
                           }});
    manaMenu->xScale = manaMenu->yScale = MANA_MENU_SCALE;
    // The menu becomes a child of manaButton below, so this x is measured within the button and
    // starts the menu one button width across.
    manaMenu->x = manaButton->contentWidth();
    manaMenu->y += -0.5 * (manaButton->contentHeight() - manaMenu->getHeaderHeight());
    manaMenu->alpha = 0;
    manaButton->insert(manaMenu);
    column->add(manaGroup, MANA_GAP);
}

// Value 0 lifts the mana filter: the second button is hidden and its text emptied. For 3 that
// button shows "3" and filterOptions.mana is 3. The menu is hidden last, after the refresh.
void Filter::applyMana(int value) {
    manaOnButton->isVisible = value != 0;
    manaOnButton->setText(value == 0 ? "" : std::to_string(value));
    filterOptions.mana = value;
    if (refresh) refresh();
    if (manaMenu) manaMenu->hide();
}

}  // namespace game::view::component::pageview::card
