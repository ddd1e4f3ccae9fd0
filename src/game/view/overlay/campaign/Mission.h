#pragma once
// The mission overlay "campaign.Mission" of one battle set (param `battleSetId`, required): its
// title, the four battle buttons with a large view of the selected battle, the difficulty
// drop-down, the own legend with the PvE deck's name, the opponent, the rewards and the start
// button. Missing battle-set data are fetched before the content is built. The start button starts
// a campaign fight with the selected PvE deck, or a tutorial fight for a tutorial battle; the
// overlay stays until the fight's loading takes over, and a refused or unanswered start shows the
// error over it. The unfinished tutorial set cannot be closed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/widget/ScrollListVertical.h"
#include "core/widget/Text.h"
#include "game/model/Deck.h"
#include "game/model/campaign/Battleset.h"
#include "game/view/element/button/Icon.h"
#include "game/view/element/button/Invisible.h"
#include "game/view/element/button/Text.h"
#include "game/view/element/screenInfo/InfoButton.h"
#include "game/view/overlay/Abstract.h"
#include "game/view/overlay/campaign/mission/BattleSelection.h"
#include "game/view/overlay/campaign/mission/DifficultySelection.h"
#include "game/view/overlay/campaign/mission/Parts.h"
#include "game/view/overlay/campaign/mission/battleSelection/BattleButton.h"

namespace game::view::overlay::campaign {

class Mission : public Abstract {
public:
    static constexpr double WINDOW_WIDTH = 1019, WINDOW_HEIGHT = 687, WINDOW_Y = 40.5;
    static constexpr double CLOSE_BUTTON_OFFSET_X = 390, CLOSE_BUTTON_Y = 70;
    static constexpr const char* INFO_CLASS = "game.view.component.screenInfo.MissionPopupInfo";
    static constexpr const char* TUTORIAL_DECK = "Tutorial Deck";

    Mission();
    const char* typeName() const override { return "game.view.overlay.campaign.Mission"; }

    void create(const OverlayEvent& event) override;
    bool onTap(const core::TouchEvent& event) override;

    int getBattleSetId() const { return battleSetId; }
    int getSelectedBattle() const { return selectedBattle; }
    int getSelectedDifficulty() const { return selectedDifficulty; }
    bool isUnfinishedTutorialBattleset() const;
    bool canBeClosed() const { return !isUnfinishedTutorialBattleset(); }
    int getBattleCount() const;
    std::shared_ptr<model::campaign::Battle> getSelectedBattleModel() const;
    std::shared_ptr<model::campaign::Difficulty> getSelectedDifficultyModel() const;

    // Selections, as the battle and difficulty controls make them.
    void selectBattle(int battleId);
    void selectDifficulty(int difficultyId, bool fromDropDown = false);
    void pressStart();
    // The deck choice: the list of deck tiles in place of the window; a tile's deck becomes the PvE
    // deck. Nothing for a tutorial battle.
    void openDeckChoice();
    void chooseDeck(const std::shared_ptr<model::Deck>& deck);
    const std::shared_ptr<core::widget::ScrollListVertical>& getDeckList() const { return deckList; }
    const std::vector<platform::DisplayObjectPtr>& getDeckTiles() const { return deckTiles; }

    const std::shared_ptr<platform::Group>& getWindow() const { return missionBackground; }
    const std::shared_ptr<mission::BattleSelection>& getBattleSelection() const { return battleSelection; }
    const std::shared_ptr<mission::DifficultySelection>& getDifficultySelection() const { return difficultySelection; }
    const std::shared_ptr<mission::battleSelection::SelectedBattleButton>& getBigBattleButton() const { return bigBattleButton; }
    const std::shared_ptr<element::button::Text>& getAttackButton() const { return attackButton; }
    const std::shared_ptr<core::widget::Text>& getSelectedDeckName() const { return selectedDeckName; }
    const std::shared_ptr<element::button::Icon>& getDeckEditButton() const { return deckEditButton; }
    const std::shared_ptr<element::button::Invisible>& getInvisibleDeckEditButton() const { return invisibleDeckEditButton; }
    const std::shared_ptr<element::screenInfo::InfoButton>& getInfoButton() const { return infoButton; }
    const std::shared_ptr<mission::Title>& getTitleElement() const { return title; }
    const std::shared_ptr<mission::Reward>& getReward() const { return reward; }
    const std::shared_ptr<mission::Opponent>& getEnemy() const { return enemy; }
    const std::shared_ptr<mission::SelectedLegend>& getLegend() const { return legend; }
    bool isStartPending() const { return startPending; }
    bool isLoadingData() const { return loadingData; }

protected:
    void onCreate(OverlayEvent& event) override;
    void onShow(const OverlayEvent& event) override;
    void onHide(const OverlayEvent& event, const std::function<void()>& callback) override;
    void onRemove() override;

private:
    void requestData();
    void showDataError();
    void createOverlay();
    void updateOverlay(bool leaveBattleSelection = false);
    void createEnemy();
    void createTutorial();
    void selectLatestBattle();
    // The battle after the last finished one (the last when all are), 0 without battles.
    int latestBattle() const;
    int latestDifficulty() const;
    void destroyPopup();
    void trigger(const std::string& name);
    void startFailed(const std::string& titleText, const std::string& text, std::function<void()> retry);
    void place(const platform::DisplayObjectPtr& object, double x, double y);
    void showWindow(bool shown);
    void removeDeckList();

    int battleSetId = 0;
    std::shared_ptr<model::campaign::Battleset> model;
    int selectedBattle = 1;
    int selectedDifficulty = 1;
    std::optional<bool> hasWonLastFight;
    bool hasBattleParam = false, hasDifficultyParam = false;
    bool closed = false, loadingData = false, startPending = false;

    std::shared_ptr<platform::Group> missionBackground;
    std::shared_ptr<mission::Title> title;
    std::shared_ptr<mission::battleSelection::SelectedBattleButton> bigBattleButton;
    std::shared_ptr<mission::SelectedLegend> legend;
    std::shared_ptr<mission::Opponent> enemy;
    std::shared_ptr<mission::Reward> reward;
    std::shared_ptr<element::button::Text> attackButton;
    std::shared_ptr<core::widget::Text> selectedDeckName;
    std::shared_ptr<element::button::Icon> deckEditButton;
    std::shared_ptr<element::button::Invisible> invisibleDeckEditButton;
    std::shared_ptr<mission::DifficultySelection> difficultySelection;
    std::shared_ptr<mission::BattleSelection> battleSelection;
    std::shared_ptr<element::screenInfo::InfoButton> infoButton;
    std::shared_ptr<core::widget::ScrollListVertical> deckList;
    std::vector<platform::DisplayObjectPtr> deckTiles;
};

}  // namespace game::view::overlay::campaign
