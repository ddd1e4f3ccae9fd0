/*
 * Sets up the player's bar as group 1 with its own mana scale and slot places; a cast has no
 * animation here and calls back at once.
 */
#include "game/view/component/combat/spellbar/Self.h"

namespace game::view::component::combat::spellbar {

std::shared_ptr<Self> Self::create(const std::weak_ptr<Character>& side, const std::shared_ptr<model::combat::character::Abstract>& model) {
    auto bar = platform::makeDisplayObject<Self>();
    bar->manaScale = 0.664;
    bar->build(side, model, 1, "top");
    return bar;
}

Abstract::Position Self::getSpellPosition(int spellIndex) const {
    // Entry 0 is slot 1, so slot 2 sits at (110, 33).
    static const Position places[] = {{-3, 1}, {110, 33}, {224, 0}};
    if (spellIndex < 1 || spellIndex > SLOTS) return Abstract::getSpellPosition(spellIndex);
    return places[spellIndex - 1];
}

void Self::animateCast(int, double, double, controller::combat::screen::Done callback) {
    if (callback) callback();
}

}  // namespace game::view::component::combat::spellbar
