/*
 * Filters and sorts the owned cards and shows them as items of the list. refreshWithReset does one
 * full pass: it collects the cards from the inventory, runs filterAndSort with the filter panel's
 * options and the scene's order, passes the result to cardsFiltered, and refills the list with
 * items from makeItem. onCreate makes the filter panel first and then runs that pass, which runs
 * again through the panel's callback.
 */
#include "game/view/scene/scrollListVertical/Card.h"

#include <algorithm>
#include <variant>

#include "core/Application.h"
#include "game/model/Inventory.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"

namespace game::view::scene::scrollListVertical {

namespace {
using Value = std::variant<std::monostate, double, std::string>;

// A field name not listed here gives the empty value for every card, so such a key ties and the
// next key decides.
Value valueOf(const model::card::Inventory& card, const std::string& field) {
    auto number = [](const model::Card::Value& v) -> Value {
        if (const auto& d = v.get()) return *d;
        return std::monostate{};
    };
    const auto& b = card.base;
    if (field == "damage") return number(b.damage);
    if (field == "hp") return number(b.hp);
    if (field == "level") return number(b.level);
    if (field == "mana") return number(b.mana);
    if (field == "armor") return number(b.armor);
    if (field == "thorns") return number(b.thorns);
    if (field == "step") return number(card.step);
    if (field == "stepMax") return number(card.stepMax);
    if (field == "xp") return number(card.xp);
    if (field == "xpMax") return number(card.xpMax);
    if (field == "upgradeCosts") return number(card.upgradeCosts);
    if (field == "element") return card.element;
    if (field == "id") return static_cast<double>(card.id);
    if (field == "maxInDeck") return card.maxInDeck;
    return std::monostate{};
}

Value keyValue(const model::card::Inventory& card, const SortKey& key) {
    Value v = valueOf(card, key.field);
    if (key.ordering.empty()) return v;
    const auto* text = std::get_if<std::string>(&v);
    // An ordering ranks text, so a number under such a key counts as missing.
    if (!text) return std::monostate{};
    auto it = std::find(key.ordering.begin(), key.ordering.end(), *text);
    // Text outside the ordering ranks after the listed ones: with fire, air, water, earth, water
    // gives 3 and an unlisted element 5.
    if (it == key.ordering.end()) return static_cast<double>(key.ordering.size() + 1);
    return static_cast<double>(it - key.ordering.begin() + 1);
}

// -1, 0, 1; a missing value comes before any value.
int compare(const Value& a, const Value& b) {
    // The index is the alternative's place in the variant: empty 0, number 1, text 2, so values of
    // different kinds are ordered without reading them.
    if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
    if (const auto* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return *x < y ? -1 : (*x > y ? 1 : 0);
    }
    if (const auto* x = std::get_if<std::string>(&a)) return x->compare(std::get<std::string>(b)) < 0 ? -1 : (*x == std::get<std::string>(b) ? 0 : 1);
    return 0;
}
}  // namespace

std::vector<std::shared_ptr<model::card::Inventory>> filterAndSort(const std::vector<std::shared_ptr<model::card::Inventory>>& cards,
                                                                   const component::pageview::card::FilterOptions& filter,
                                                                   const FilterOrder& order) {
    std::vector<std::shared_ptr<model::card::Inventory>> kept;
    for (const auto& c : cards) {
        if (!c) continue;
        if (filter.element != "all" && filter.element != c->element) continue;
        // A mana filter of 0 lets every cost pass; with 3, a card without a mana value is dropped
        // as well, since an empty optional never equals 3.
        if (filter.mana != 0 && c->base.mana.get() != std::optional<double>(filter.mana)) continue;
        kept.push_back(c);
    }
    // Stable, so cards that tie on every key keep the order they came in.
    std::stable_sort(kept.begin(), kept.end(), [&order](const auto& a, const auto& b) {
        for (const auto& key : order) {
            int c = compare(keyValue(*a, key), keyValue(*b, key));
            // The sign flips after missing values were placed, so under a descending key they come
            // last.
            if (key.descending) c = -c;
            if (c != 0) return c < 0;
        }
        return false;
    });
    return kept;
}

Card::Card(std::string sceneName, double width, double height, std::string title, FilterOrder order, nlohmann::json options)
    : Abstract(std::move(sceneName),
               [&] {
                   if (!options.is_object()) options = nlohmann::json::object();
                   if (!options.contains("showNavigation")) options["showNavigation"] = true;
                   return options;
               }(),
               width, height),
      filterOrder(std::move(order)),
      listTitle(std::move(title)) {
    using core::helper::tutorialHelper::TutorialMember;
    extendTutorialData({{"filterView", [this]() -> TutorialMember { return filterView; }}});
}

void Card::onCreate(const platform::SceneEvent& event) {
    Abstract::onCreate(event);
    // An onTap that a subclass set before this call wins over the scene parameter.
    if (!onTap) onTap = view::overlay::general::typedCallbackOf<CardTap>(params, "onTap");
    const auto& display = platform::Display::current();
    scrollListVertical->x = (display.contentWidth() - scrollListVertical->viewWidth()) / 2;
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    filterView = component::pageview::card::Filter::create([weak, this] {
        if (!weak.expired()) refreshWithReset();
    });
    // A quarter of the free width, then the offset: 1025 - 825 leaves 200, so x is 50 - 30 = 20.
    filterView->x = (display.contentWidth() - scrollListVertical->viewWidth()) * 0.25 + FILTER_OFFSET_X;
    filterView->y = FILTER_OFFSET_Y;
    view()->insert(filterView);
    refreshWithReset();
}

void Card::onShow(const platform::SceneEvent& event) {
    Abstract::onShow(event);
    if (filterView) filterView->toFront();
}

std::vector<Card::ItemPtr> Card::createCardItems(const std::vector<CardPtr>& cardModels) {
    std::vector<ItemPtr> items;
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    for (const auto& card : cardModels)
        items.push_back(makeItem(card, [weak, this](const core::widget::scrollListVertical::Item::Model& m) {
            // onTap is read at the tap, not when the item is made, so a later change of it reaches
            // existing items.
            if (weak.expired() || !onTap) return;
            if (auto c = std::dynamic_pointer_cast<model::card::Inventory>(m)) onTap(c);
        }));
    return items;
}

std::vector<Card::ItemPtr> Card::refreshWithReset() {
    std::vector<CardPtr> owned;
    if (auto application = app()) {
        auto inventory = application->getModel<model::Inventory>("inventory");
        // The list counts from 1, and both a missing entry and a null card are skipped.
        for (int i = 1; inventory && i <= inventory->cards->list.getCount(); ++i)
            if (auto c = inventory->cards->list.getByIndex(i); c && *c) owned.push_back(*c);
    }
    auto cards = filterAndSort(owned, filterView ? filterView->filterOptions : component::pageview::card::FilterOptions{}, filterOrder);
    // Called before the items exist, with the cards in the order the items will have.
    cardsFiltered(cards);
    auto items = createCardItems(cards);
    scrollListVertical->initWithItemsAndTitle(std::vector<platform::DisplayObjectPtr>(items.begin(), items.end()), listTitle);
    if (filterView) filterView->toFront();
    return items;
}

}  // namespace game::view::scene::scrollListVertical
