/*
 * Fills the deck grid with tiles whose taps go through choose to the callback of the current
 * showing.
 */
#include "game/view/scene/selection/Deck.h"

#include "core/ClassRegistry.h"
#include "game/view/overlay/general/Callback.h"

namespace game::view::scene::selection {

ORV_REGISTER_CLASS("game.view.scene.selection.Deck", core::application::view::Scene, [] { return std::make_shared<Deck>(); });

Deck::Deck()
    : DeckAbstract(SCENE_NAME, "select", nlohmann::json::object(), [this](const DeckPtr& deck) {
          // The tile calls back into choose, which reads onCardTap at the tap, so it need not know
          // the callback when it is built.
          return component::pageview::item::Deck::create(deck, [this](const DeckPtr& tapped) { choose(tapped); });
      }) {}

void Deck::beforeShow(const platform::SceneEvent& event) {
    // Taken anew at each showing; params that are no object leave it empty, and taps then do
    // nothing.
    onCardTap = event.params.is_object() ? view::overlay::general::typedCallbackOf<OnCardTap>(event.params, "onCardTap") : OnCardTap{};
    DeckAbstract::beforeShow(event);
}

}  // namespace game::view::scene::selection
