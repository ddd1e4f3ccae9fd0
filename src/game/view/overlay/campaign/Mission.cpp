/*
 * Shows one campaign battle set in a popup window and starts fights from it. Creation reads the
 * parameters and resolves the models; if the selected difficulty is not available yet, the data
 * are fetched first and the window is built in the answer. The two selected ids are the shared
 * state: the battle and difficulty controls call back into the select methods, which store the id
 * and have the window's parts refreshed. Asynchronous callbacks hold weak references and check the
 * closed flag, so answers that arrive after hiding change nothing here. Decks are chosen in a list
 * that temporarily replaces the window.
 */
#include "game/view/overlay/campaign/Mission.h"

#include "core/Application.h"
#include "core/AssetLoader.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/helper/errorReport.h"
#include "game/controller/Campaign.h"
#include "game/controller/Checkpoints.h"
#include "game/controller/Combat.h"
#include "game/controller/Tutorial.h"
#include "game/model/Campaign.h"
#include "game/model/Character.h"
#include "game/model/Inventory.h"
#include "game/model/Number.h"
#include "game/model/Translate.h"
#include "game/model/inventory/Decks.h"
#include "game/model/inventory/Heroes.h"
#include "game/view/component/pageview/item/Deck.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"
#include "platform/display/Image.h"

namespace game::view::overlay::campaign {

// Registered under the same string that typeName() returns, which lets the overlay be created by
// name.
ORV_REGISTER_CLASS("game.view.overlay.campaign.Mission", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Mission>(); });

namespace {
std::shared_ptr<core::Application> game() { return core::gameApplication(); }
// Yields null when there is no application, so callers test the result before using it.
template <class T>
std::shared_ptr<T> gameModel(const char* name) {
    auto app = game();
    return app ? app->getModel<T>(name) : nullptr;
}
template <class T>
std::shared_ptr<T> gameController(const char* name) {
    auto app = game();
    return app ? app->getController<T>(name) : nullptr;
}
}  // namespace

// The close options set here are defaults; onCreate narrows closeButton once the battle set is
// known, and onTap decides separately whether a tap may close.
Mission::Mission() {
    options.closeOnTapEmpty = true;
    options.closeButton = true;
    using core::helper::tutorialHelper::TutorialMember;
    // The lambdas read the member at the time of the lookup. That matters because several of these
    // elements are removed and created anew on a refresh, and a stored pointer would keep naming
    // the old one.
    extendTutorialData({{"infoButton", [this] { return TutorialMember(infoButton); }},
                        {"legend", [this] { return TutorialMember(legend); }},
                        {"enemy", [this] { return TutorialMember(enemy); }},
                        {"reward", [this] { return TutorialMember(reward); }},
                        {"attackButton", [this] { return TutorialMember(attackButton); }},
                        {"difficultySelection", [this] { return TutorialMember(difficultySelection); }},
                        {"battleSelection", [this] { return TutorialMember(battleSelection); }},
                        {"deckEditButton", [this] { return TutorialMember(deckEditButton); }}});
}

// ---- derived values ----

bool Mission::isUnfinishedTutorialBattleset() const {
    // Set 0 without a model counts as unfinished, so the overlay stays unclosable while the
    // tutorial data are still being fetched.
    return battleSetId == 0 && (!model || !model->isFinishedInAnyDifficulty());
}

int Mission::getBattleCount() const { return model ? model->battles.getCount() : 0; }

// Battle ids count from 1. A selection beyond the loaded battles gives null, for example battle 3
// while only 2 are present; without a model the result is null as well.
std::shared_ptr<model::campaign::Battle> Mission::getSelectedBattleModel() const {
    if (!model || getBattleCount() < selectedBattle) return nullptr;
    auto battle = model->battles.getByIndex(selectedBattle);
    return battle ? *battle : nullptr;
}

// Null if the model, the battle or the difficulty is missing. onCreate relies on this as its
// single test for whether the data needed for the window are there.
std::shared_ptr<model::campaign::Difficulty> Mission::getSelectedDifficultyModel() const {
    auto battle = getSelectedBattleModel();
    if (!battle) return nullptr;
    auto difficulty = battle->difficultyList.getByIndex(selectedDifficulty);
    return difficulty ? *difficulty : nullptr;
}

// ---- creation ----

void Mission::onCreate(OverlayEvent& event) {
    // The order below matters: the set id and the model have to be in place before canBeClosed()
    // and getSelectedDifficultyModel() are asked, since both work from them.
    Abstract::onCreate(event);
    const auto& params = event.params;
    auto id = params.contains("battleSetId") ? model::toIndex(params["battleSetId"]) : std::nullopt;
    if (!id) core::helper::errorReport::logError("campaign.Mission: battleSetId is required", params.dump());
    // -1 stands for a missing id. It matches no set, so the model stays null and the overlay can
    // be closed; the return further down then prevents both a fetch and a build.
    battleSetId = id.value_or(-1);
    auto battle = params.contains("battleId") ? model::toIndex(params["battleId"]) : std::nullopt;
    auto difficulty = params.contains("difficultyId") ? model::toIndex(params["difficultyId"]) : std::nullopt;
    // Whether an id was passed is remembered apart from its value, because the fallback 1 looks
    // the same as an explicit 1. createOverlay replaces only ids that were not passed.
    hasBattleParam = battle.has_value();
    hasDifficultyParam = difficulty.has_value();
    selectedBattle = battle.value_or(1);
    selectedDifficulty = difficulty.value_or(1);
    // Stays unset unless the parameter is a real boolean; createTutorial treats unset differently
    // from false.
    if (auto won = params.find("hasWonLastFight"); won != params.end() && won->is_boolean()) hasWonLastFight = won->get<bool>();
    model.reset();
    auto campaign = gameModel<model::Campaign>("campaign");
    if (campaign && battleSetId >= 0)
        if (auto set = campaign->battleSets.getByIndex(battleSetId); set && *set) model = *set;
    // Clears elements of an earlier creation, so that the controls are built afresh with the new
    // model instead of being reused.
    destroyPopup();
    options.closeButton = canBeClosed();
    if (!id) return;
    // A null difficulty means that the set, the battle or the difficulty itself is not loaded, and
    // each of these cases leads to the fetch.
    if (!getSelectedDifficultyModel()) requestData();
    else createOverlay();
}

// The base call comes first because the close button is looked up afterwards. Its x is measured
// from the screen centre: a content width of 1200 gives 600 + 390 = 990. Sets that cannot be
// closed may have no button to move.
void Mission::create(const OverlayEvent& event) {
    Abstract::create(event);
    if (closeButton) {
        closeButton->x = platform::Display::current().contentWidth() / 2 + CLOSE_BUTTON_OFFSET_X;
        closeButton->y = CLOSE_BUTTON_Y;
    }
}

// Called on creation and again from the retry of the error popup. The weak pointer keeps a pending
// request from holding the overlay alive.
void Mission::requestData() {
    auto controller = gameController<controller::Campaign>("campaign");
    if (!controller) return;
    loadingData = true;
    std::weak_ptr<Mission> weak = std::static_pointer_cast<Mission>(shared_from_this());
    controller->requestBattleSetData(
        battleSetId,
        [weak] {
            auto self = weak.lock();
            // A late answer changed the models only.
            if (!self || self->closed) return;
            self->loadingData = false;
            // The model is looked up again because it may have been null when the request was
            // sent.
            auto campaign = gameModel<model::Campaign>("campaign");
            if (campaign)
                if (auto set = campaign->battleSets.getByIndex(self->battleSetId); set && *set) self->model = *set;
            self->createOverlay();
        },
        [weak] {
            auto self = weak.lock();
            if (!self || self->closed) return;
            self->loadingData = false;
            // The unfinished tutorial set cannot be closed: offer the fetch again.
            if (self->isUnfinishedTutorialBattleset()) self->showDataError();
        });
}

// Opens the error popup with a retry that repeats the request. keepOverlays is set so that this
// overlay remains underneath, and the retry does nothing once the overlay is closed or gone.
void Mission::showDataError() {
    auto app = game();
    if (!app || !app->view) return;
    std::weak_ptr<Mission> weak = std::static_pointer_cast<Mission>(shared_from_this());
    core::application::layer::OverlayOptions o;
    o.keepOverlays = true;
    o.params = {{"text", model::translate("general", "connectionError", nullptr, "No connection to the server.")},
                {"onRetry", general::callbackParam([weak] {
                     if (auto self = weak.lock(); self && !self->closed) self->requestData();
                 })}};
    app->view->showOverlay("general.Error", std::move(o));
}

// Coordinates are relative to the window, as the object becomes its child. Without an object or a
// window the call is ignored, so callers need not check what a factory returned.
void Mission::place(const platform::DisplayObjectPtr& object, double x, double y) {
    if (!object || !missionBackground) return;
    object->x = x;
    object->y = y;
    missionBackground->insert(object);
}

// Builds the window frame and then fills it through updateOverlay. An existing frame is removed
// first, so a second call does not leave two windows on top of each other.
void Mission::createOverlay() {
    const auto& display = platform::Display::current();
    if (missionBackground) missionBackground->removeSelf();
    missionBackground = platform::Group::create();
    if (auto image = core::AssetLoader::instance().newImageRect("game/assets/img/ui/campaign/missionPopup/background_new.png",
                                                                WINDOW_WIDTH, WINDOW_HEIGHT))
        missionBackground->insert(image);
    // Taps on the window stay in it.
    auto swallow = platform::Rect::create(WINDOW_WIDTH, WINDOW_HEIGHT);
    swallow->setFillColor(0, 0, 0);
    // Practically invisible, yet not fully transparent.
    swallow->alpha = 0.01;
    swallow->addEventListener("tap", [](const platform::DisplayEvent&) { return true; });
    swallow->addEventListener("touch", [](const platform::DisplayEvent&) { return true; });
    missionBackground->insert(swallow);
    // Centres the window horizontally: a content width of 1219 leaves (1219 - 1019) / 2 = 100 on
    // each side.
    missionBackground->x = (display.contentWidth() - WINDOW_WIDTH) / 2;
    missionBackground->y = WINDOW_Y;
    view->insert(missionBackground);
    // The window was inserted after the close button and would otherwise cover it.
    if (closeButton) closeButton->toFront();

    // The first build shows the battle that is selected (the tutorial step it starts belongs to it).
    if (!hasBattleParam && latestBattle() > 0) selectedBattle = latestBattle();
    updateOverlay();

    // The info button is a child of the overlay and not of the window, which is why showWindow and
    // destroyPopup handle it by itself. It starts inactive when there are no battles;
    // updateOverlay activates it once there is content.
    if (!isUnfinishedTutorialBattleset()) {
        infoButton = element::screenInfo::InfoButton::create();
        infoButton->init({{"overlayClass", INFO_CLASS}});
        insert(infoButton);
        if (getBattleCount() == 0) infoButton->deactivate();
    }
    if (!hasBattleParam) selectLatestBattle();
    // Needs the final battle selection, since the latest unlocked difficulty is read from that
    // battle. A difficulty passed as a parameter is kept.
    if (!hasDifficultyParam) selectDifficulty(latestDifficulty());
    else selectDifficulty(selectedDifficulty);
}

// With 4 battles, 0 finished gives battle 1, 2 finished gives 3, and 4 finished stays at 4. The
// result 0 means there is nothing to select.
int Mission::latestBattle() const {
    const int count = getBattleCount();
    if (count == 0) return 0;
    int n = static_cast<int>(model->finishedBattle.get());
    if (n < count) n += 1;
    return std::clamp(n, 1, count);
}

void Mission::selectLatestBattle() {
    if (const int n = latestBattle(); n > 0) selectBattle(n);
}

// Falls back to the current selection when the battle model is missing, so the id stays usable.
int Mission::latestDifficulty() const {
    auto battle = getSelectedBattleModel();
    return battle ? battle->getLatestUnlockedDifficultyId() : selectedDifficulty;
}

// Choosing the battle that is already selected changes nothing and keeps its difficulty. Otherwise
// the id is stored first, because latestDifficulty() reads the newly selected battle; the
// difficulty chosen for the previous battle is dropped.
void Mission::selectBattle(int battleId) {
    if (battleId == selectedBattle) return;
    selectedBattle = battleId;
    selectedDifficulty = latestDifficulty();
    updateOverlay();
}

// Refreshes without touching the battle buttons, as the battle is unchanged. The list is folded up
// only when the choice came from it.
void Mission::selectDifficulty(int difficultyId, bool fromDropDown) {
    selectedDifficulty = difficultyId;
    updateOverlay(true);
    if (fromDropDown && difficultySelection) difficultySelection->hideDropDown();
}

// Brings the window in line with the two selected ids. The battle buttons, the difficulty control
// and the rewards are created once and then updated; the title, the start button, the large battle
// button and the opponent side are rebuilt on each run. Nothing happens before the window exists
// or while the set has no battles, so onShow may call it during a fetch.
void Mission::updateOverlay(bool leaveBattleSelection) {
    if (getBattleCount() == 0 || !missionBackground) return;
    std::weak_ptr<Mission> weak = std::static_pointer_cast<Mission>(shared_from_this());
    if (!leaveBattleSelection) {
        if (!battleSelection) {
            battleSelection = mission::BattleSelection::create({.battleSetModel = model, .selectedBattleId = selectedBattle,
                                                                .selectedCallback = [weak](int n) {
                                                                    if (auto self = weak.lock()) self->selectBattle(n);
                                                                }});
            place(battleSelection, 195, 547);
        } else {
            battleSelection->setSelectedBattle(selectedBattle);
        }
    }
    auto battle = getSelectedBattleModel();
    if (!difficultySelection) {
        difficultySelection = mission::DifficultySelection::create({.battleModel = battle, .selectedDifficultyId = selectedDifficulty,
                                                                    .selectedCallback = [weak](int d) {
                                                                        if (auto self = weak.lock()) self->selectDifficulty(d, true);
                                                                    }});
        place(difficultySelection, 673, 373);
        difficultySelection->hideDropDown();
    }
    // The battle is set before the difficulty, because the difficulty id refers to that battle's
    // list.
    difficultySelection->setSelectedBattle(battle);
    difficultySelection->setSelectedDifficulty(selectedDifficulty);

    auto difficulty = getSelectedDifficultyModel();
    if (!reward) {
        if (difficulty) {
            reward = mission::Reward::create(difficulty->rewards);
            place(reward, 380, 210);
        }
    } else if (difficulty) {
        reward->setRewards(difficulty->rewards);
    }
    // Removed from the display before the pointers are dropped; releasing the pointer alone would
    // leave the window holding the old object.
    for (const auto& old : std::initializer_list<platform::DisplayObjectPtr>{title, attackButton, bigBattleButton})
        if (old) old->removeSelf();
    title.reset();
    attackButton.reset();
    bigBattleButton.reset();
    // Without a loaded difficulty there is no title and no start button, so no fight can be
    // started from the window.
    if (difficulty) {
        title = mission::Title::create(battleSetId);
        place(title, 250, 12);
        attackButton = element::button::Text::create({.text = model::translate("mission", "start"), .onPress = [weak] {
            if (auto self = weak.lock()) self->pressStart();
        }});
        place(attackButton, 380, 365);
    }
    createEnemy();
    bigBattleButton = mission::battleSelection::SelectedBattleButton::create(
        {.battleModel = battle, .battleId = selectedBattle, .battleState = "selected", .selectedDifficulty = selectedDifficulty});
    place(bigBattleButton, 440, 85);
    if (isUnfinishedTutorialBattleset()) createTutorial();
    if (infoButton) infoButton->activate();
    // Sent last, when the refreshed elements are in place.
    trigger("missionOverlayUpdated");
}

// Rebuilds the opponent, the own legend and the deck line. It is separate from updateOverlay so
// that chooseDeck can refresh just these parts.
void Mission::createEnemy() {
    for (const auto& old : std::initializer_list<platform::DisplayObjectPtr>{enemy, legend, selectedDeckName, deckEditButton,
                                                                             invisibleDeckEditButton})
        if (old) old->removeSelf();
    enemy.reset();
    legend.reset();
    selectedDeckName.reset();
    deckEditButton.reset();
    invisibleDeckEditButton.reset();
    auto difficulty = getSelectedDifficultyModel();
    if (!difficulty) return;
    enemy = mission::Opponent::create(difficulty->npc);
    place(enemy, 730, 100);
    auto inventory = gameModel<model::Inventory>("inventory");
    std::shared_ptr<model::Deck> deck;
    // The tutorial set ignores the player's deck. With no deck, here or because none is selected,
    // hero 1 and the tutorial deck's name are shown and the edit buttons are left out.
    if (inventory && battleSetId != 0) deck = inventory->decks->getSelectedDeck("PvE");
    const std::int64_t heroId = deck ? deck->getHeroId() : 1;
    auto hero = inventory ? inventory->heroes->getHeroById(heroId) : nullptr;
    if (hero) {
        auto character = gameModel<model::Character>("character");
        legend = mission::SelectedLegend::create(hero, character ? character->level.get() : 0);
        place(legend, 135, 100);
    }
    selectedDeckName = core::widget::Text::create(deck ? deck->name.get() : std::string(TUTORIAL_DECK),
                                                  {.width = 200, .height = 200, .fontSize = "text", .fontColor = "darkGrey",
                                                   .horizontalAlign = "left"});
    place(selectedDeckName, 120, 390);
    if (!deck) return;
    std::weak_ptr<Mission> weak = std::static_pointer_cast<Mission>(shared_from_this());
    auto open = [weak] {
        if (auto self = weak.lock()) self->openDeckChoice();
    };
    deckEditButton = element::button::Icon::create({.icon = "edit", .onPress = open});
    deckEditButton->xScale = deckEditButton->yScale = 0.7;
    place(deckEditButton, 270, 380);
    // A touch area of 200 by 70 over the deck's name, so that tapping the name opens the choice
    // just as the small icon does.
    invisibleDeckEditButton = element::button::Invisible::create({.width = 200, .height = 70, .onPress = open});
    place(invisibleDeckEditButton, 120, 380);
}

// ---- deck choice ----

void Mission::showWindow(bool shown) {
    // The info and close buttons are not children of the window, so hiding the window alone would
    // leave them visible.
    for (const auto& object : std::initializer_list<platform::DisplayObjectPtr>{missionBackground, infoButton, closeButton})
        if (object) object->isVisible = shown;
}

// Swaps the window for a list of deck tiles. A list left from an earlier call is removed first, so
// tiles do not add up.
void Mission::openDeckChoice() {
    auto battle = getSelectedBattleModel();
    auto inventory = gameModel<model::Inventory>("inventory");
    if (!battle || battle->isTutorial() || !inventory || closed) return;
    removeDeckList();
    deckList = core::widget::ScrollListVertical::create();
    deckList->useDelayedLoading = false;
    deckList->x = (platform::Display::current().contentWidth() - deckList->viewWidth()) / 2;
    deckList->y = 0;
    // A hidden window takes no taps: a tap beside the list closes the overlay.
    showWindow(false);
    insert(deckList);
    std::weak_ptr<Mission> weak = std::static_pointer_cast<Mission>(shared_from_this());
    const auto& decks = inventory->decks->list;
    // Indexes count from 1, and entries without a deck get no tile.
    for (int i = 1; i <= decks.getCount(); ++i)
        if (auto deck = decks.getByIndex(i); deck && *deck)
            deckTiles.push_back(component::pageview::item::Deck::create(*deck, [weak](const std::shared_ptr<model::Deck>& chosen) {
                if (auto self = weak.lock()) self->chooseDeck(chosen);
            }));
    deckList->initWithItemsAndTitle(deckTiles, model::translate("deck", "select"));
}

// Stores the deck as the PvE choice before createEnemy runs, which reads it back for the legend
// and the name; pressStart later reads the same selection. The list and its tiles are released
// last, after the deck has been used. Without an open list the call is ignored.
void Mission::chooseDeck(const std::shared_ptr<model::Deck>& deck) {
    if (!deck || !deckList) return;
    showWindow(true);
    if (auto inventory = gameModel<model::Inventory>("inventory")) inventory->decks->setSelectedDeckId("PvE", deck->id);
    createEnemy();
    removeDeckList();
}

void Mission::removeDeckList() {
    if (deckList) deckList->removeSelf();
    deckList.reset();
    deckTiles.clear();
}

// Starts the tutorial that belongs to the selected battle, unless its checkpoint has been reached.
// Battles outside 1 to 4 have none.
void Mission::createTutorial() {
    if (selectedBattle < 1 || selectedBattle > 4) return;
    auto checkpoints = gameController<controller::Checkpoints>("checkpoints");
    auto tutorial = gameController<controller::Tutorial>("tutorial");
    if (!tutorial || (checkpoints && checkpoints->hasReached("tutorial_combat", selectedBattle))) return;
    // An unset optional is not equal to false, so only a reported defeat starts "combat_lost".
    // With no result or a win, battle 2 starts "combat2_prestart".
    if (hasWonLastFight == false) tutorial->startTutorial("combat_lost");
    else tutorial->startTutorial("combat" + std::to_string(selectedBattle) + "_prestart");
}

void Mission::trigger(const std::string& name) {
    if (auto tutorial = gameController<controller::Tutorial>("tutorial")) tutorial->customTrigger(name);
}

// ---- start ----

void Mission::pressStart() {
    // The flag blocks a second start while the first is unanswered. Deactivating the button would
    // not be enough, because a refresh in the meantime creates a new, active one. Only startFailed
    // clears the flag.
    if (startPending) return;
    auto combat = gameController<controller::Combat>("combat");
    auto battle = getSelectedBattleModel();
    if (!combat || !battle) return;
    startPending = true;
    if (attackButton) attackButton->deactivate();
    std::weak_ptr<Mission> weak = std::static_pointer_cast<Mission>(shared_from_this());
    auto onFailed = [weak](const std::string& titleText, const std::string& text, std::function<void()> retry) {
        if (auto self = weak.lock(); self && !self->closed) self->startFailed(titleText, text, std::move(retry));
    };
    // A tutorial battle needs neither deck nor difficulty. The running tutorial is finished before
    // the fight is requested.
    if (battle->isTutorial()) {
        if (auto tutorial = gameController<controller::Tutorial>("tutorial")) tutorial->finishCurrentTutorial();
        combat->startTutorial(selectedBattle, onFailed);
        return;
    }
    // Stays 0 when no PvE deck is selected, and the request is sent with that value.
    std::int64_t deckId = 0;
    if (auto inventory = gameModel<model::Inventory>("inventory"))
        if (auto deck = inventory->decks->getSelectedDeck("PvE")) deckId = deck->id;
    combat->startPveCampaign(deckId, battleSetId, selectedBattle,
                             model::campaign::Battle::getDifficultyName(selectedDifficulty).value_or("easy"), onFailed);
}

// Makes the start button usable again before looking for the view, so the player can press it
// again even if no error popup can be shown.
void Mission::startFailed(const std::string& titleText, const std::string& text, std::function<void()>) {
    startPending = false;
    if (attackButton) attackButton->activate();
    auto app = game();
    if (!app || !app->view) return;
    core::application::layer::OverlayOptions o;
    o.keepOverlays = true;
    o.params = {{"title", titleText}, {"text", text}};
    app->view->showOverlay("general.Error", std::move(o));
}

// ---- closing ----

bool Mission::onTap(const core::TouchEvent& event) {
    // The base class sees the tap only if the overlay may be closed. The result is true either
    // way, so the tap counts as handled.
    if (canBeClosed()) Abstract::onTap(event);
    return true;
}

// Refreshes the content before reporting the overlay as opened. If the data are still being
// fetched, the refresh returns at once and the trigger is sent all the same.
void Mission::onShow(const OverlayEvent& event) {
    Abstract::onShow(event);
    updateOverlay();
    trigger("missionOverlayOpened");
}

void Mission::onHide(const OverlayEvent& event, const std::function<void()>& callback) {
    // Set before anything is torn down, so that a late fetch answer or a failed start finds the
    // overlay closed and leaves it alone.
    closed = true;
    destroyPopup();
    Abstract::onHide(event, callback);
}

// Can run repeatedly, as empty pointers are skipped and removed ones are reset. With the window
// pointer gone, later calls of updateOverlay return early and cannot rebuild anything.
void Mission::destroyPopup() {
    for (const auto& object : std::initializer_list<platform::DisplayObjectPtr>{
             missionBackground, title, reward, enemy, legend, attackButton, battleSelection, difficultySelection, infoButton,
             bigBattleButton, selectedDeckName, deckEditButton, invisibleDeckEditButton})
        if (object) object->removeSelf();
    missionBackground.reset();
    title.reset();
    reward.reset();
    enemy.reset();
    legend.reset();
    attackButton.reset();
    battleSelection.reset();
    difficultySelection.reset();
    infoButton.reset();
    bigBattleButton.reset();
    selectedDeckName.reset();
    deckEditButton.reset();
    invisibleDeckEditButton.reset();
    removeDeckList();
}

// Also covers a removal without a preceding hide; after a hide the pointers are already empty and
// the clean-up has nothing left to do.
void Mission::onRemove() {
    closed = true;
    destroyPopup();
    Abstract::onRemove();
}

}  // namespace game::view::overlay::campaign
