#pragma once
// The deck choice ("selection.deck"): the decks as tiles; a tap hands the tile's deck to the
// caller's onCardTap and stays on the screen.
#include <functional>
#include <memory>

#include "game/view/scene/selection/DeckAbstract.h"

namespace game::view::scene::selection {

class Deck : public DeckAbstract {
public:
    static constexpr const char* SCENE_NAME = "selection.deck";
    using OnCardTap = std::function<void(std::shared_ptr<model::Deck>)>;
    Deck();
    // What a tap on a deck's tile does: hands the deck to the caller's onCardTap.
    void choose(const std::shared_ptr<model::Deck>& deck) {
        if (onCardTap) onCardTap(deck);
    }

protected:
    void beforeShow(const platform::SceneEvent& event) override;

private:
    OnCardTap onCardTap;
};

}  // namespace game::view::scene::selection
