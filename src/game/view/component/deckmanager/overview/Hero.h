#pragma once
// The hero-and-spells strip of a deck: optionally the hero's small picture (a hold opens its
// detail), then one spell icon per spell of the hero with a hold tooltip; it follows the deck's hero.
#include <memory>
#include <string>
#include <vector>

#include "core/TouchHandler.h"
#include "game/model/Deck.h"
#include "game/view/element/character/Small.h"
#include "game/view/element/spell/Icon.h"
#include "platform/display/Group.h"

namespace game::view::component::deckmanager::overview {

class Hero : public platform::Group {
public:
    static constexpr double SPELL_GAP_FACTOR = 1.2, SPELLS_AFTER_HERO = 20, SPELLS_RAISE = 5;

    static std::shared_ptr<Hero> create(std::shared_ptr<model::Deck> model, bool showHero = true,
                                        std::string tooltipLocation = "bottom");
    Hero(std::shared_ptr<model::Deck> model, bool showHero, std::string tooltipLocation);

    std::shared_ptr<model::Deck> model;
    std::shared_ptr<element::character::Small> hero;
    std::vector<std::shared_ptr<element::spell::Icon>> spells;
    const std::string tooltipLocation;

    // The right edge of the last spell icon (of the hero view without spells), from the origin.
    double rightEdge() const;
    // Ends the subscription to the deck's hero.
    void finalize();
    const char* typeName() const override { return "game.view.component.deckmanager.overview.Hero"; }

protected:
    void onRemove() override;

private:
    void build();
    void openDetail() const;
    bool showHero;
    std::unique_ptr<core::TouchHandler> heroTouch;
};

}  // namespace game::view::component::deckmanager::overview
