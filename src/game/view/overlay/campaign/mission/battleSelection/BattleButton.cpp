/*
 * Draws a battle as layered images, in a small pressable form and a large form for display. The
 * small one takes its icon and stars from the battle's completed difficulties through starCount,
 * the large one from the selected difficulty in its options. Both turn a star number into a
 * fraction with starMask and cut the strip with starStrip. The battle state goes straight into the
 * background's file name, so a new state needs an image of that name.
 */
#include "game/view/overlay/campaign/mission/battleSelection/BattleButton.h"

#include "core/AssetLoader.h"
#include "core/widget/Text.h"

namespace game::view::overlay::campaign::mission::battleSelection {

namespace {
platform::DisplayObjectPtr image(const std::string& name, double w, double h, double x, double y) {
    auto img = core::AssetLoader::instance().newImageRect(std::string(IMAGE_DIR) + name, w, h);
    if (img) {
        img->x = x;
        img->y = y;
    }
    return img;
}

// Skips images that did not load, so a missing picture leaves a gap and the rest is still built.
void add(platform::Group& group, const platform::DisplayObjectPtr& object) {
    if (object) group.insert(object);
}

// The star strip clipped from the left to the fill.
platform::DisplayObjectPtr starStrip(double w, double h, double x, double y, double fill) {
    // The clip is only as wide as the filled part: 79 wide at 0.32 gives 25.28.
    auto clip = platform::Container::create(w * fill, h);
    // A container's children count from its centre.
    clip->x = x + w * fill / 2;
    clip->y = y + h / 2;
    // Half the clip's size to the left and up puts the strip's corner on the clip's corner. With x
    // = 14 and a clip of 25.28, the centre is at 26.64 and the strip starts 12.64 before it, back
    // at 14.
    if (auto strip = image("stars.png", w, h, -w * fill / 2, -h / 2)) clip->insert(strip);
    return clip;
}

platform::DisplayObjectPtr numberText(int battleId, const char* size, double w, double h, double x, double y) {
    auto text = core::widget::Text::create(std::to_string(battleId), {.width = w, .height = h, .fontSize = size, .fontColor = "beige",
                                                                      .verticalAlign = "center", .horizontalAlign = "center",
                                                                      .borderColor = "black"});
    text->x = x;
    text->y = y;
    return text;
}
}  // namespace

int starCount(const model::campaign::Battle& battle) {
    const int count = battle.difficultyList.getCount();
    for (int i = 1; i <= count; ++i) {
        auto d = battle.difficultyList.getByIndex(i);
        // The first gap ends the count: with 1 and 3 completed but not 2, the result is 1. A
        // missing entry counts as a gap.
        if (!d || !*d || !(*d)->completed) return i - 1;
    }
    return count;
}

double starMask(int stars) {
    static const double fills[] = {0, 0.32, 0.68, 1};
    // The clamp keeps the index inside the table, so -1 gives 0 and 5 gives 1.
    return fills[std::clamp(stars, 0, 3)];
}

std::shared_ptr<BattleButton> BattleButton::create(BattleButtonOptions options) {
    auto button = std::make_shared<BattleButton>();
    button->options = std::move(options);
    button->build();
    return button;
}

std::string BattleButton::getIconName() const {
    if (!options.battleModel) return "locked";
    const int stars = starCount(*options.battleModel);
    if (stars == 0) return "locked";
    if (options.battleModel->isTutorial()) return "hard";
    return model::campaign::Battle::getDifficultyName(stars).value_or("hard");
}

// Needs the options already set and the button owned by a shared pointer, as create arranges.
// Without a battle the button stays empty.
void BattleButton::build() {
    if (!options.battleModel) return;
    // Only the exact state "locked" brings the lock picture, hides the number and deactivates the
    // press; other states are treated as open.
    const bool locked = options.battleState == "locked";
    parts = platform::Group::create();
    insert(parts);
    background = image("battle_" + options.battleState + ".png", 104, 111, 0, 0);
    add(*parts, background);
    auto icon = platform::Group::create();
    icon->x = 28.5;
    icon->y = 37;
    add(*icon, image("battle_difficulty_" + getIconName() + ".png", 49, 49, 0, 0));
    if (locked) add(*icon, image("locked.png", 36, 36, 6.5, 6));
    parts->insert(icon);
    if (!locked) {
        number = numberText(options.battleId, "header1", 40, 40, 34, 42);
        parts->insert(number);
    }
    std::weak_ptr<BattleButton> weak = std::static_pointer_cast<BattleButton>(shared_from_this());
    press = element::button::Invisible::create({.width = 104, .height = 111, .onPress = [weak] {
        auto self = weak.lock();
        if (self && self->options.selectedCallback) self->options.selectedCallback(self->options.battleId);
    }});
    // Added to the button itself and not to parts, so replacing the background there does not
    // touch it.
    insert(press);
    if (locked) press->deactivate();
    const int stars = starCount(*options.battleModel);
    if (options.battleModel->isTutorial()) {
        // One star is enough for the gold hat. starFill stays 0 for a tutorial battle, because no
        // strip is drawn.
        add(*this, image(stars > 0 ? "battle_hat_gold.png" : "battle_hat.png", 90, 42, 8, 2));
    } else {
        add(*this, image("battle_stars.png", 90, 42, 8, 2));
        starFill = starMask(stars);
        insert(starStrip(79, 33, 14, 8, starFill));
    }
}

void BattleButton::setState(const std::string& state) {
    options.battleState = state;
    // parts is null when there was no battle to build from; the new state is then only stored.
    if (!parts) return;
    auto next = image("battle_" + state + ".png", 104, 111, 0, 0);
    if (background) background->removeSelf();
    background = next;
    // Position 1 is the bottom of the group. Appending instead would draw the background over the
    // icon and the number.
    if (next) parts->insert(1, next);
}

// Built once from the options; it has no press area and does not use selectedCallback.
std::shared_ptr<SelectedBattleButton> SelectedBattleButton::create(BattleButtonOptions options) {
    auto button = std::make_shared<SelectedBattleButton>();
    button->options = std::move(options);
    auto& o = button->options;
    if (!o.battleModel) return button;
    add(*button, image("battle_" + o.battleState + ".png", 136, 149, 0, 0));
    add(*button, image("battle_difficulty_" + button->getIconName() + ".png", 65, 65, 36.5, 50));
    button->insert(numberText(o.battleId, "scaling_header1", 70, 50, 35, 57));
    if (o.battleModel->isTutorial()) {
        add(*button, image(o.selectedDifficulty > 0 ? "battle_hat_gold.png" : "battle_hat.png", 120, 56, 8, 2));
    } else {
        add(*button, image("battle_stars.png", 120, 56, 8, 2));
        // Difficulty 2 gives 0.68, so 71.4 of the strip's 105 are shown.
        button->starFill = starMask(o.selectedDifficulty);
        button->insert(starStrip(105, 44, 16, 10, button->starFill));
    }
    return button;
}

std::string SelectedBattleButton::getIconName() const {
    // Tested before the difficulty, so a tutorial battle gets "hard" even with 0 selected, where
    // the small button would show "locked" without stars.
    if (options.battleModel && options.battleModel->isTutorial()) return "hard";
    if (options.selectedDifficulty <= 0) return "locked";
    return model::campaign::Battle::getDifficultyName(options.selectedDifficulty).value_or("hard");
}

}  // namespace game::view::overlay::campaign::mission::battleSelection
