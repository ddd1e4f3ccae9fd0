/*
 * Declares a list whose visible state comes from three values: the battle, the selected id and
 * whether it is dropped down. The setters change one of them and refresh the rows, while presses
 * leave through callbacks. Rows and difficulties are counted from 1, but the array behind them
 * starts at 0.
 */
#pragma once
// The difficulty drop-down of the mission overlay: the closed form shows the selected difficulty's
// name and the drop-down button; the open list holds a row per difficulty, locked above the latest
// unlocked one, with an unlock animation for the difficulty the last fight unlocked.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "game/model/campaign/Battle.h"
#include "game/view/element/button/DropDown.h"
#include "game/view/element/button/Invisible.h"
#include "platform/display/Group.h"

namespace game::view::overlay::campaign::mission {

namespace difficultySelection {

class SelectedText : public platform::Group {
public:
    // The callback is shared by both buttons.
    static std::shared_ptr<SelectedText> create(std::function<void()> selectedCallback);
    // Ignored when the text is empty.
    void setSelectedDifficultyText(const std::string& text);
    std::string getText() const { return label ? label->text : std::string(); }
    const std::shared_ptr<element::button::DropDown>& getDropDownButton() const { return dropDownButton; }
    const std::shared_ptr<element::button::Invisible>& getButton() const { return button; }
    const char* typeName() const override { return "game.view.overlay.campaign.mission.difficultySelection.SelectedText"; }

private:
    std::shared_ptr<core::widget::Text> label;
    std::shared_ptr<element::button::Invisible> button;
    std::shared_ptr<element::button::DropDown> dropDownButton;
};

}  // namespace difficultySelection

struct DifficultySelectionOptions {
    std::shared_ptr<model::campaign::Battle> battleModel;
    int selectedDifficultyId = 1;
    // Receives the number of the pressed row, 1 to 3.
    std::function<void(int)> selectedCallback;
};

class DifficultySelection : public platform::Group {
public:
    static constexpr int ROWS = 3;
    // The spacing is 5 less than the row height, so neighbouring rows overlap slightly: row 2
    // starts at 52 while row 1 ends at 57.
    static constexpr double ROW_SPACING = 52, ROW_WIDTH = 222, ROW_HEIGHT = 57;

    struct Row : public platform::Group {
        int index = 1;
        // Any of these may be null: a background whose image did not load, or the lock of an open
        // row.
        platform::DisplayObjectPtr active, inactive, lock;
        std::shared_ptr<element::button::Invisible> button;
        // True from the start of the unlock delay until the animation finishes; it blocks a second
        // start and the removal of the lock.
        bool unlocking = false;
    };

    static std::shared_ptr<DifficultySelection> create(DifficultySelectionOptions options);
    void setSelectedBattle(std::shared_ptr<model::campaign::Battle> battleModel);
    void setSelectedDifficulty(int difficultyId);
    void dropDown();
    void hideDropDown();
    bool isDroppedDown() const { return droppedDown; }
    // Null outside 1 to 3, and also when the list was created without a battle.
    std::shared_ptr<Row> getRow(int index) const { return index >= 1 && index <= ROWS ? rows[index - 1] : nullptr; }
    const std::shared_ptr<difficultySelection::SelectedText>& getSelectedText() const { return selectedText; }
    const char* typeName() const override { return "game.view.overlay.campaign.mission.DifficultySelection"; }

private:
    void updateRows();
    void updateRow(Row& row);
    void unlock(const std::shared_ptr<Row>& row);
    void makeLock(Row& row);

    DifficultySelectionOptions options;
    // Replaced by setSelectedBattle, while options.battleModel keeps the battle given at creation.
    std::shared_ptr<model::campaign::Battle> battle;
    int selectedDifficulty = 1;
    std::array<std::shared_ptr<Row>, ROWS> rows{};
    std::shared_ptr<platform::Group> list;
    // Stays false for a tutorial battle passed to setSelectedBattle.
    bool droppedDown = false;
    std::shared_ptr<difficultySelection::SelectedText> selectedText;
};

}  // namespace game::view::overlay::campaign::mission
