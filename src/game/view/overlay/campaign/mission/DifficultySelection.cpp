/*
 * Keeps the rows of the difficulty list in step with one battle and one selected id. Creation
 * builds the closed text and the rows; later changes of battle or selection are stored first and
 * then drawn by updateRows. For each row updateRow decides between locked, just unlocked and open,
 * and hands the just unlocked case to a delayed animation that clears the battle's unlock mark at
 * its end. A press on a row is only reported to the callback, so the owner has to call
 * setSelectedDifficulty to move the highlight.
 */
#include "game/view/overlay/campaign/mission/DifficultySelection.h"

#include "core/AssetLoader.h"
#include "core/TaggedTimer.h"
#include "game/model/Translate.h"
#include "game/view/component/campaign/Tween.h"
#include "game/view/effect/Sprite.h"
#include "platform/display/Image.h"

namespace game::view::overlay::campaign::mission {

using component::campaign::tweenTo;

namespace difficultySelection {

// The wide invisible button and the drop-down icon get the same callback, so a press on either
// does the same. "Easy" stands only until the first setSelectedDifficultyText.
std::shared_ptr<SelectedText> SelectedText::create(std::function<void()> selectedCallback) {
    auto text = std::make_shared<SelectedText>();
    text->label = core::widget::Text::create("Easy", {.width = 200, .height = 200, .fontSize = "text", .fontColor = "darkGrey",
                                                      .horizontalAlign = "left"});
    text->label->x = 40;
    text->label->y = 17;
    text->insert(text->label);
    text->button = element::button::Invisible::create({.width = 200, .height = 70, .onPress = selectedCallback});
    text->insert(text->button);
    text->dropDownButton = element::button::DropDown::create({.icon = "dropdown", .onPress = selectedCallback});
    text->dropDownButton->xScale = text->dropDownButton->yScale = 0.7;
    text->dropDownButton->x = 185;
    text->dropDownButton->y = 6;
    text->insert(text->dropDownButton);
    return text;
}

void SelectedText::setSelectedDifficultyText(const std::string& text) {
    if (text.empty() || !label) return;
    label->setText(text, true);
}

}  // namespace difficultySelection

namespace {
constexpr const char* DIR = "game/assets/img/ui/campaign/missionPopup/";
}

std::shared_ptr<DifficultySelection> DifficultySelection::create(DifficultySelectionOptions options) {
    auto selection = std::make_shared<DifficultySelection>();
    selection->options = std::move(options);
    selection->battle = selection->options.battleModel;
    selection->selectedDifficulty = selection->options.selectedDifficultyId;
    // Without a battle the group stays empty, with null rows and no closed text, which is why the
    // other methods test both before use.
    if (!selection->battle) return selection;
    // The buttons below belong to this group, so a shared pointer in their callbacks would form a
    // cycle and keep the group alive.
    std::weak_ptr<DifficultySelection> weak = selection;
    selection->selectedText = difficultySelection::SelectedText::create([weak] {
        if (auto self = weak.lock()) self->dropDown();
    });
    selection->insert(selection->selectedText);
    selection->list = platform::Group::create();
    selection->list->x = 20;
    selection->list->y = 50;
    selection->insert(selection->list);
    auto& assets = core::AssetLoader::instance();
    for (int i = 1; i <= ROWS; ++i) {
        auto row = std::make_shared<Row>();
        row->index = i;
        row->y = ROW_SPACING * (i - 1);
        row->active = assets.newImageRect(std::string(DIR) + "dropdown_element_active.png", ROW_WIDTH, ROW_HEIGHT);
        row->inactive = assets.newImageRect(std::string(DIR) + "dropdown_element_inactive.png", ROW_WIDTH, ROW_HEIGHT);
        for (const auto& bg : {row->active, row->inactive})
            if (bg) row->insert(bg);
        auto name = core::widget::Text::create(model::translate("difficulty", model::campaign::Battle::getDifficultyName(i).value_or("")),
                                               {.width = 80, .height = 30, .fontSize = "info", .fontColor = "darkGrey",
                                                .horizontalAlign = "left"});
        name->x = 20;
        name->y = 20;
        row->insert(name);
        // Reports the row number from 1 and leaves selectedDifficulty and the open list as they
        // are.
        row->button = element::button::Invisible::create({.width = ROW_WIDTH, .height = ROW_HEIGHT, .onPress = [weak, i] {
            auto self = weak.lock();
            if (self && self->options.selectedCallback) self->options.selectedCallback(i);
        }});
        row->insert(row->button);
        selection->list->insert(row);
        // Must come before updateRow, which searches rows for the shared pointer when it starts an
        // unlock. Row 1 goes to slot 0.
        selection->rows[i - 1] = row;
        selection->updateRow(*row);
    }
    selection->hideDropDown();
    // Visits the rows a second time and also sets the closed text. An unlock already started in
    // the loop is not started twice, because the row's unlocking flag is set.
    selection->updateRows();
    return selection;
}

void DifficultySelection::dropDown() {
    droppedDown = true;
    for (auto& row : rows)
        if (row) row->alpha = 1;
}

void DifficultySelection::hideDropDown() {
    droppedDown = false;
    for (auto& row : rows)
        if (row) row->alpha = 0;
}

// A tutorial battle closes the list; with another battle an open list stays open and a closed one
// stays closed. The battle is stored first because both the alpha and updateRows depend on it.
void DifficultySelection::setSelectedBattle(std::shared_ptr<model::campaign::Battle> battleModel) {
    battle = std::move(battleModel);
    const double alpha = (battle && battle->isTutorial()) || !droppedDown ? 0 : 1;
    if (battle && battle->isTutorial()) droppedDown = false;
    for (auto& row : rows)
        if (row) row->alpha = alpha;
    updateRows();
}

void DifficultySelection::setSelectedDifficulty(int difficultyId) {
    selectedDifficulty = difficultyId;
    updateRows();
}

void DifficultySelection::updateRows() {
    for (auto& row : rows)
        if (row) updateRow(*row);
    if (selectedText)
        selectedText->setSelectedDifficultyText(
            model::translate("difficulty", model::campaign::Battle::getDifficultyName(selectedDifficulty).value_or("")));
}

// Without a battle the row keeps its last look. Otherwise exactly one of the two backgrounds is
// shown, even on a locked row.
void DifficultySelection::updateRow(Row& row) {
    if (!battle) return;
    const bool selected = row.index == selectedDifficulty;
    if (row.active) row.active->isVisible = selected;
    if (row.inactive) row.inactive->isVisible = !selected;
    const int latest = battle->getLatestUnlockedDifficultyId();
    // Row 1 is never locked, whatever the battle reports. With latest = 1, rows 2 and 3 are
    // locked; with latest = 0 the result is the same.
    if (row.index > 1 && row.index > latest) {
        row.button->deactivate();
        makeLock(row);
        return;
    }
    row.button->activate();
    if (battle->getUnlockedInGameDifficultyId() == row.index) {
        // unlock needs the owning shared pointer to take a weak one from it, so the row is looked
        // up by address.
        for (auto& r : rows)
            if (r.get() == &row) unlock(r);
    } else if (!row.unlocking && row.lock) {
        // Clears a lock left from a battle in which this row was still closed. A lock being
        // animated is left to the animation's own finish.
        row.lock->removeSelf();
        row.lock.reset();
    }
}

// A row holds at most one lock, so repeated updates do not stack sprites. If the sprite cannot be
// created, the row stays without a picture but its button is still deactivated by updateRow.
void DifficultySelection::makeLock(Row& row) {
    if (row.lock) return;
    std::shared_ptr<effect::Sprite> lock;
    try {
        lock = effect::Sprite::create("campaign.lock", nlohmann::json{{"loopCount", 1}}, 2);
    } catch (const std::exception&) {
        return;
    }
    lock->xScale = lock->yScale = 0.3;
    // The offset uses the scaled width: a frame 100 wide gives x = 240 - 30 = 210.
    lock->x = 240 - lock->frameWidth() * 0.3;
    lock->y = 8;
    row.insert(lock);
    row.lock = lock;
}

void DifficultySelection::unlock(const std::shared_ptr<Row>& row) {
    if (row->unlocking) return;
    makeLock(*row);
    row->unlocking = true;
    std::weak_ptr<Row> weakRow = row;
    // Captured now, because setSelectedBattle may replace the field during the delay and the mark
    // must be cleared on the battle that was unlocked.
    auto battleModel = battle;
    core::timer().performWithDelay(150, [weakRow, battleModel](const platform::TimerEvent&) {
        auto r = weakRow.lock();
        // A row removed during the delay ends here, before finish, so the battle keeps its unlock
        // mark.
        if (!r || r->isRemoved()) return;
        auto finish = [weakRow, battleModel] {
            // Runs even if the row is gone by now, since the mark belongs to the battle and not to
            // the row.
            if (battleModel) battleModel->resetUnlockedInGameDifficultyId();
            auto r = weakRow.lock();
            if (!r) return;
            r->unlocking = false;
            if (r->lock) r->lock->removeSelf();
            r->lock.reset();
        };
        auto lock = r->lock;
        // With no lock picture there is nothing to animate, but the mark and the flag still have
        // to be cleared.
        if (!lock) return finish();
        lock->x = 45;
        lock->y = 35;
        // Growing takes 600, as long as the two swings of 200 and 400 together, so the last tween
        // can shrink the lock to 0.5 without a second tween on the same scale. The whole chain
        // takes 1100 after the delay.
        tweenTo(lock, {{"xScale", 1.3}, {"yScale", 1.3}}, 600, {}, {}, "inOutBack");
        tweenTo(lock, {{"rotation", 20}}, 200, [lock, finish] {
            tweenTo(lock, {{"rotation", -40}}, 400, [lock, finish] {
                tweenTo(lock, {{"rotation", 0}, {"alpha", 0}, {"xScale", 0.5}, {"yScale", 0.5}}, 500, finish, {}, "inOutBack");
            }, {}, "inOutBack");
        }, {}, "inOutBack");
        if (auto sprite = std::dynamic_pointer_cast<effect::Sprite>(lock)) sprite->run(nullptr, false);
    });
}

}  // namespace game::view::overlay::campaign::mission
