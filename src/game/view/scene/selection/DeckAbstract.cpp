/*
 * Keeps a scrolling grid of deck tiles in step with the inventory's deck list. onCreate places the
 * list widget and subscribes to removals and replacements, beforeShow rebuilds the tiles at each
 * showing, and the two callbacks then change single tiles by position. The callbacks rely on items
 * holding the deck tiles in list order, with the new-deck tile last. The subscriptions are keyed
 * by this and end in onDestroy or, at the latest, in the destructor.
 */
#include "game/view/scene/selection/DeckAbstract.h"

#include <algorithm>

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "core/helper/errorReport.h"
#include "game/model/Inventory.h"
#include "game/model/Translate.h"
#include "game/view/element/button/EditMode.h"
#include "platform/display/Display.h"

namespace game::view::scene::selection {

namespace {
nlohmann::json withDefaults(nlohmann::json options) {
    if (!options.is_object()) options = nlohmann::json::object();
    // Defaults are added only where the key is missing, so a derived scene can pass false for
    // either and keep it.
    if (!options.contains("removeOnClose")) options["removeOnClose"] = true;
    if (!options.contains("showNavigation")) options["showNavigation"] = true;
    return options;
}
}  // namespace

DeckAbstract::DeckAbstract(std::string sceneName, std::string titleLocaKey, nlohmann::json options, TileFactory tiles,
                           NewTileFactory newTile)
    : Abstract(std::move(sceneName), withDefaults(std::move(options))),
      scrollList(core::widget::ScrollListVertical::create(core::widget::ScrollListVertical::DEFAULT_WIDTH,
                                                          core::widget::ScrollListVertical::DEFAULT_HEIGHT)),
      title(titleLocaKey.empty() ? "" : model::translate("deck", titleLocaKey)),
      cardModule(std::move(tiles)),
      newCardModule(std::move(newTile)) {
    using core::helper::tutorialHelper::TutorialMember;
    // The lambda reads items when it is asked, not here, because buildTiles refills the vector at
    // each showing.
    extendTutorialData({{"items", [this]() -> TutorialMember { return items; }}});
    scrollList->setMaxItemsPerRow(PER_ROW);
    scrollList->useDelayedLoading = false;
    backgroundLayer.addViewElementFactoryData(
        {"game.view.element.FullScreenImage",
         {{"imageName", "game/assets/img/ui/content/background/citysubscreen.jpg"}, {"effectName", "Default"}}});
    foregroundLayer.addViewElementFactoryData(
        {"game.view.component.city.MainNavi", {{"left", {"home", "pvp"}}, {"right", {"shop"}}}});
}

DeckAbstract::~DeckAbstract() { dropSubscriptions(); }

void DeckAbstract::onCreate(const platform::SceneEvent& event) {
    Abstract::onCreate(event);
    scrollList->x = (platform::Display::current().contentWidth() - scrollList->viewWidth()) / 2;
    scrollList->y = 100;
    view()->insert(scrollList);
    auto application = app();
    auto inventory = application ? application->getModel<model::Inventory>("inventory") : nullptr;
    // Without an inventory nothing is subscribed and deckList stays null, so dropSubscriptions
    // later has nothing to undo.
    if (!inventory) {
        core::helper::errorReport::logError("Scene Selection DeckAbstract",
                                            "game.model.inventory is still nil. reopen Ticket: MIRDU-1746 and use stacktrace");
        if (application && application->view) application->view->hideOverlay();
        return;
    }
    deckList = &inventory->decks->list;
    // deckList is a raw pointer into the inventory; this weak handle tells dropSubscriptions
    // whether the list still exists before it is used.
    listAlive = deckList->lifetime();
    // The callbacks capture this without owning it, so they test the weak pointer first. It must
    // be taken here rather than in the constructor, where no shared_ptr owns the scene yet.
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    deckList->subscribeRemove(
        [weak, this](const std::optional<DeckPtr>&, int index) {
            // List positions start at 1 and items at 0: index 3 is items[2]. An index beyond the
            // tiles is ignored.
            if (weak.expired() || index < 1 || index > static_cast<int>(items.size())) return;
            onDeckRemoved(items[static_cast<std::size_t>(index - 1)], index);
        },
        this);
    deckList->subscribeReplace(
        [weak, this](const DeckPtr&, const DeckPtr& newDeck, int index) {
            if (weak.expired() || index < 1 || index > static_cast<int>(items.size())) return;
            onDeckReplaced(items[static_cast<std::size_t>(index - 1)], newDeck, index);
        },
        this);
}

void DeckAbstract::beforeShow(const platform::SceneEvent& event) {
    buildTiles();
    Abstract::beforeShow(event);
}

void DeckAbstract::buildTiles() {
    items.clear();
    hiddenNewCard = nullptr;
    auto application = app();
    auto inventory = application ? application->getModel<model::Inventory>("inventory") : nullptr;
    if (!inventory) return;
    const auto& decks = *inventory->decks;
    for (int i = 1; i <= decks.list.getCount(); ++i)
        if (auto deck = decks.list.getByIndex(i); deck && *deck && cardModule) items.push_back(cardModule(*deck));
    if (newCardModule) {
        auto tile = newCardModule();
        // At the limit the tile is made all the same but kept out of items and invisible, ready
        // for onDeckRemoved to put it in once a deck goes.
        if (decks.getCount() < decks.limit) {
            items.push_back(tile);
        } else {
            tile->isVisible = false;
            hiddenNewCard = tile;
        }
    }
    fillList();
}

void DeckAbstract::fillList(std::optional<double> scrollY) {
    // An empty grid gets no title row; setTitle follows the same rule and only stores the text for
    // the next fill.
    if (items.empty()) {
        scrollList->initWithItems({}, scrollY);
        return;
    }
    scrollList->initWithItemsAndTitle(items, title, scrollY);
}

void DeckAbstract::setTitle(const std::string& titleLocaKey) {
    title = model::translate("deck", titleLocaKey);
    if (!items.empty()) scrollList->setTitle(title);
}

double DeckAbstract::scrollOffset() const { return scrollList->getContentPosition().y; }

void DeckAbstract::onDeckRemoved(const platform::DisplayObjectPtr& removed, int index) {
    items.erase(std::remove(items.begin(), items.end(), removed), items.end());
    // A removal makes room below the limit, so the hidden tile joins at the end, switched to
    // editable if it supports that. The exchange clears hiddenNewCard, so a second removal does
    // not add it again.
    if (hiddenNewCard) {
        hiddenNewCard->isVisible = true;
        if (auto editable = std::dynamic_pointer_cast<element::button::Editable>(hiddenNewCard)) editable->setEditable(true);
        items.push_back(std::exchange(hiddenNewCard, nullptr));
    }
    double offset = scrollOffset();
    int decks = 0;
    if (auto application = app()) decks = application->getModel<model::Inventory>("inventory")->decks->getCount();
    // Applies when the removed deck opened a row and lay beyond the remaining count. With index 6
    // and a count of 5, 6 % 5 is 1 and 6 > 5, so an offset of -300 becomes -65, while -100 is
    // capped at 0 instead of reaching 135.
    if (index % PER_ROW == 1 && index > decks) offset = std::min(0.0, offset + NEW_TILE_HEIGHT);
    fillList(offset);
}

void DeckAbstract::onDeckReplaced(const platform::DisplayObjectPtr& shown, const DeckPtr& newDeck, int) {
    // The tile is filled anew in place, so its position and the scroll offset stay as they are.
    if (auto tile = std::dynamic_pointer_cast<component::pageview::item::Deck>(shown)) tile->init(newDeck);
}

void DeckAbstract::dropSubscriptions() {
    // Clearing deckList makes a repeated call harmless, which matters as both onDestroy and the
    // destructor come here.
    if (deckList && !listAlive.expired()) deckList->unsubscribe(this);
    deckList = nullptr;
}

void DeckAbstract::onDestroy(const platform::SceneEvent& event) {
    dropSubscriptions();
    Abstract::onDestroy(event);
}

}  // namespace game::view::scene::selection
