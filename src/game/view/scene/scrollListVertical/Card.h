#pragma once
// The card list scene: the owned cards, filtered by element and mana and sorted by the scene's
// order, in a grid under a title, with the filter panel at its left.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/model/card/Inventory.h"
#include "game/view/component/pageview/card/Filter.h"
#include "game/view/scene/scrollListVertical/Abstract.h"

namespace game::view::scene::scrollListVertical {

// One key of a sort order: a field (a base value, an observable or a plain field of the card),
// ascending unless descending; with `ordering`, a value sorts by its place in that list.
struct SortKey {
    std::string field;
    bool descending = false;
    std::vector<std::string> ordering;
};
using FilterOrder = std::vector<SortKey>;

// The cards that pass the filter, sorted by the order (the first key decides first).
std::vector<std::shared_ptr<model::card::Inventory>> filterAndSort(const std::vector<std::shared_ptr<model::card::Inventory>>& cards,
                                                                   const component::pageview::card::FilterOptions& filter,
                                                                   const FilterOrder& order);

class Card : public Abstract {
public:
    using CardPtr = std::shared_ptr<model::card::Inventory>;
    using CardTap = std::function<void(CardPtr)>;
    using ItemPtr = std::shared_ptr<core::widget::scrollListVertical::Item>;
    static constexpr double FILTER_OFFSET_X = -30, FILTER_OFFSET_Y = -20;

    Card(std::string sceneName, double width, double height, std::string listTitle, FilterOrder filterOrder,
         nlohmann::json options = nlohmann::json::object());

    // Filters and sorts the owned cards, refills the list with new items and returns them.
    std::vector<ItemPtr> refreshWithReset();
    std::vector<ItemPtr> createCardItems(const std::vector<CardPtr>& cardModels);

    std::shared_ptr<component::pageview::card::Filter> filterView;
    const FilterOrder filterOrder;
    std::string listTitle;
    // The action of a card tap (the scene parameter onTap unless a subclass sets it).
    CardTap onTap;

protected:
    // The item of one card.
    virtual ItemPtr makeItem(const CardPtr& card, core::widget::scrollListVertical::Item::TapFunction tap) = 0;
    // The cards after filtering and sorting, before the items are made.
    virtual void cardsFiltered(const std::vector<CardPtr>&) {}
    void onCreate(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
};

}  // namespace game::view::scene::scrollListVertical
