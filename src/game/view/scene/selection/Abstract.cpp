/*
 * Runs a scene in which items are picked from pages. onCreate asks for the item list, puts a Pages
 * model over it with the scene itself as filter delegate, and adds the paged list, the page
 * control and two arrow buttons. A change in the item list leads to rebuildModel, and a change in
 * the model to updateViewedData. beforeShow takes the options and the choose callback from the
 * params and then refreshes, so a new filter takes effect; onDestroy undoes the subscriptions.
 */
#include "game/view/scene/selection/Abstract.h"

#include "game/model/Card.h"
#include "game/model/Deck.h"
#include "game/model/Hero.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"

namespace game::view::scene::selection {

Abstract::Abstract(std::string sceneName, nlohmann::json options)
    : AbstractWithBars(std::move(sceneName), options), defaultOptions(options.is_object() ? options : nlohmann::json::object()) {
    extendTutorialData({{"pagedList", [this] { return core::helper::tutorialHelper::TutorialMember(pagedList); }}});
}

nlohmann::json Abstract::chooseParam(ChooseFunction choose) {
    return overlay::general::typedCallbackParam(std::move(choose));
}

// An item of none of these kinds has no id, and isItemVisible then shows it.
std::optional<std::int64_t> Abstract::getItemId(const Item& item) const {
    if (auto card = std::dynamic_pointer_cast<game::model::Card>(item)) return card->id;
    if (auto hero = std::dynamic_pointer_cast<game::model::Hero>(item)) return hero->id;
    if (auto deck = std::dynamic_pointer_cast<game::model::Deck>(item)) return deck->id;
    if (auto spell = std::dynamic_pointer_cast<game::model::hero::Spell>(item)) return spell->id;
    return std::nullopt;
}

// The filter param hides by id: {"12": false} hides item 12, while an id not named, or one with a
// value that is no boolean, stays visible.
bool Abstract::isItemVisible(const Item& item) const {
    auto filter = params.find("filter");
    if (filter == params.end() || !filter->is_object()) return true;
    auto id = getItemId(item);
    if (!id) return true;
    auto it = filter->find(std::to_string(*id));
    return it == filter->end() || !it->is_boolean() || it->get<bool>();
}

void Abstract::onButtonChoose(const Item& item) {
    if (onChoose) onChoose(item);
}

void Abstract::gotoPreviousPage() {
    if (model) model->decreasePageIndex();
}

void Abstract::gotoNextPage() {
    if (model) model->increasePageIndex();
}

void Abstract::onCreate(const platform::SceneEvent& event) {
    AbstractWithBars::onCreate(event);
    // shared_from_this gives a pointer of a base type; this one shares its ownership but points to
    // this class, so weak pointers made from it expire with the scene.
    std::shared_ptr<Abstract> self(shared_from_this(), this);
    itemList = getItemModelList();
    model = std::make_shared<game::model::Pages>(itemList, getItemCountPerPage(),
                                                 std::weak_ptr<const game::model::Pages::FilterDelegate>(
                                                     std::shared_ptr<const game::model::Pages::FilterDelegate>(self, this)));
    if (itemList) {
        std::weak_ptr<Abstract> weak = self;
        auto rebuild = [weak] {
            if (auto s = weak.lock()) s->rebuildModel();
        };
        // Setting the whole list and adding, removing or replacing an entry each trigger a full
        // rebuild. The four subscriptions are registered under this, which onDestroy uses to
        // remove them.
        itemList->subscribe([rebuild](const auto&, const auto&) { rebuild(); }, this);
        itemList->subscribeAdd([rebuild](const auto&, int) { rebuild(); }, this);
        itemList->subscribeRemove([rebuild](const auto&, int) { rebuild(); }, this);
        itemList->subscribeReplace([rebuild](const auto&, const auto&, int) { rebuild(); }, this);
    }
    const auto& display = platform::Display::current();
    pagedList = component::pageview::PagedList::create(
        std::weak_ptr<component::pageview::PagedList::Controller>(
            std::shared_ptr<component::pageview::PagedList::Controller>(self, this)),
        model);
    view()->insert(pagedList);
    pageControl = component::pageview::PageControl::create(model);
    view()->insert(pageControl);
    std::weak_ptr<Abstract> weak = self;
    pageButtonPrevious = element::button::Arrow::create({.color = "green", .direction = "left", .onPress = [weak] {
                                                             if (auto s = weak.lock()) s->gotoPreviousPage();
                                                         }});
    pageButtonPrevious->x = 10;
    pageButtonPrevious->y = display.contentHeight() - 90;
    view()->insert(pageButtonPrevious);
    pageButtonNext = element::button::Arrow::create({.color = "green", .direction = "right", .onPress = [weak] {
                                                         if (auto s = weak.lock()) s->gotoNextPage();
                                                     }});
    pageButtonNext->x = display.contentWidth() - 90;
    pageButtonNext->y = display.contentHeight() - 90;
    view()->insert(pageButtonNext);
    model->subscribe(
        [weak](game::model::Pages* const& pages, game::model::Pages* const&) {
            if (auto s = weak.lock(); s && pages) s->updateViewedData(*pages);
        },
        this);
    // Last, so that a subclass finds the model, the list and the buttons in place.
    createCustomContent();
}

void Abstract::rebuildModel() {
    if (!model) return;
    // The model is emptied even when there is no item list, so no old items stay.
    model->deleteAllItems();
    if (!itemList) return;
    std::vector<Item> items;
    const int count = itemList->getCount();
    for (int i = 1; i <= count; ++i) items.push_back(*itemList->getByIndex(i));
    model->addItems(items);
}

void Abstract::beforeShow(const platform::SceneEvent& event) {
    params = event.params.is_object() ? event.params : nlohmann::json::object();
    auto take = [this](const char* key, nlohmann::json fallback) {
        // The show's own params win over the constructor's options, and these over the fallback:
        // with back true in the options and absent from the params, back is true. Writing the key
        // each time keeps values of an earlier show from lingering.
        if (params.contains(key)) sceneOptions[key] = params[key];
        else if (defaultOptions.contains(key)) sceneOptions[key] = defaultOptions[key];
        else sceneOptions[key] = std::move(fallback);
    };
    take("back", false);
    take("backParams", nlohmann::json::object());
    take("close", false);
    take("closeParams", nlohmann::json::object());
    take("title", "");
    if (!sceneOptions["title"].is_string()) sceneOptions["title"] = "";
    // Text and callback are taken as a pair; if either is missing, both keep their former values.
    if (params.contains("chooseText") && params["chooseText"].is_string()) {
        if (auto choose = overlay::general::typedCallbackOf<ChooseFunction>(params, "onChoose")) {
            chooseText = params["chooseText"].get<std::string>();
            onChoose = std::move(choose);
        }
    }
    AbstractWithBars::beforeShow(event);
    refresh();
}

void Abstract::onShow(const platform::SceneEvent& event) {
    AbstractWithBars::onShow(event);
    if (pagedList) pagedList->loadCachedPages(100);
}

void Abstract::onHide(const platform::SceneEvent& event) {
    if (pagedList) pagedList->unloadCachedPages();
    AbstractWithBars::onHide(event);
}

void Abstract::onDestroy(const platform::SceneEvent& event) {
    // Ends the calls of updateViewedData before the widgets it touches are removed.
    if (model) model->unsubscribe(this);
    for (platform::DisplayObjectPtr o : {platform::DisplayObjectPtr(pagedList), platform::DisplayObjectPtr(pageControl),
                                         platform::DisplayObjectPtr(pageButtonPrevious),
                                         platform::DisplayObjectPtr(pageButtonNext)})
        if (o) o->removeSelf();
    if (itemList) itemList->unsubscribe(this);
    // Needs the params the callback came in; clearing onChoose then lets go of whatever it
    // captured.
    overlay::general::releaseCallbacks(params, {"onChoose"});
    onChoose = nullptr;
    AbstractWithBars::onDestroy(event);
}

void Abstract::refresh() {
    rebuildModel();
    if (pagedList && model) pagedList->updateViewedData(model);
}

void Abstract::refreshWithReset() {
    // Pages count from 1. The page index goes back before the refresh, so the rebuilt list opens
    // at its start.
    if (model) model->setPageIndex(1);
    if (pagedList) pagedList->reset();
    refresh();
}

void Abstract::updateViewedData(const game::model::Pages& pages) {
    // With 0 or 1 page there is nothing to turn to, so the arrows and the page control turn
    // invisible; 2 pages show them.
    const double a = pages.getPageCount() > 1 ? 1 : 0;
    for (platform::DisplayObjectPtr o : {platform::DisplayObjectPtr(pageButtonPrevious),
                                         platform::DisplayObjectPtr(pageButtonNext), platform::DisplayObjectPtr(pageControl)})
        if (o) o->alpha = a;
}

}  // namespace game::view::scene::selection
