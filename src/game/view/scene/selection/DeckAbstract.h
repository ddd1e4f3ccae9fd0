#pragma once
// Base of the deck screens: the player's decks as tiles in a vertical grid of five a row, with a
// new-deck tile after them while the deck limit allows one more. It follows removals and
// replacements in the deck list while shown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/widget/ScrollListVertical.h"
#include "game/model/Deck.h"
#include "game/view/component/pageview/item/Deck.h"
#include "game/view/scene/selection/Abstract.h"

namespace game::view::scene::selection {

class DeckAbstract : public Abstract {
public:
    using DeckPtr = std::shared_ptr<model::Deck>;
    // A tile for a deck (the deck tile module) and the new-deck tile (none: no such tile).
    using TileFactory = std::function<std::shared_ptr<component::pageview::item::Deck>(const DeckPtr& deck)>;
    using NewTileFactory = std::function<platform::DisplayObjectPtr()>;
    static constexpr double SCROLL_MS = 500, NEW_TILE_HEIGHT = 235;
    static constexpr int PER_ROW = 5;

    DeckAbstract(std::string sceneName, std::string titleLocaKey, nlohmann::json options, TileFactory cardModule,
                 NewTileFactory newCardModule = {});
    ~DeckAbstract() override;

    std::shared_ptr<core::widget::ScrollListVertical> scrollList;
    std::string title;
    std::vector<platform::DisplayObjectPtr> items;
    platform::DisplayObjectPtr hiddenNewCard;

    const std::vector<platform::DisplayObjectPtr>& getItems() const { return items; }

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void beforeShow(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

    void setTitle(const std::string& titleLocaKey);
    void onDeckRemoved(const platform::DisplayObjectPtr& element, int index);
    void onDeckReplaced(const platform::DisplayObjectPtr& oldElement, const DeckPtr& newDeck, int index);
    void fillList(std::optional<double> scrollY = std::nullopt);
    // The content offset of the list (0 at the top, negative when scrolled down).
    double scrollOffset() const;

    TileFactory cardModule;
    NewTileFactory newCardModule;

private:
    void buildTiles();
    void dropSubscriptions();
    std::shared_ptr<core::ObservableArray<DeckPtr>> subscribedList;
    std::weak_ptr<const void> listAlive;
    core::ObservableArray<DeckPtr>* deckList = nullptr;
};

}  // namespace game::view::scene::selection
