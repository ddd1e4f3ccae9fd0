// The hero elements laid out by animator layouts: the description with spells, and the orb bar.
#include <algorithm>
#include <any>
#include <cmath>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/helper/stringHelper.h"
#include "core/widget/Group.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/character/DetailsSimple.h"
#include "game/view/element/character/OrbBar.h"

namespace game::view::element::character {

// Binds all texts and spells first, because the animator takes the binding over when it is
// created; only then are the spell blocks instantiated. A null model throws.
std::shared_ptr<DetailsSimple> DetailsSimple::create(const std::shared_ptr<model::Hero>& model) {
    if (!model) throw core::ProgrammingError("character.DetailsSimple: a hero model is required");
    auto d = platform::makeDisplayObject<DetailsSimple>();
    core::animator::DataBinding binding;
    binding["descriptionText"]["descriptionText"] =
        card::translate("legendDescription", core::helper::stringHelper::fillZero(model->id));
    const int count = model->spells.getCount();
    // Spell indexes start at 1. Empty slots are skipped here and again below, so each block that
    // is instantiated has a spell bound.
    for (int n = 1; n <= count; ++n)
        if (auto spell = model->spells.getByIndex(n); spell && *spell)
            binding["spellDetails" + std::to_string(n)]["spellModel"] = *spell;
    d->animator = core::animator::Animator::create(LAYOUT, std::move(binding));
    auto grid = std::dynamic_pointer_cast<core::widget::Group>(d->animator->getDisplayObject("spells"));
    for (int n = 1; n <= count; ++n) {
        auto spell = model->spells.getByIndex(n);
        if (!spell || !*spell) continue;
        // The index is the instance's suffix and has to match the binding key above: spell 2 is
        // bound as "spellDetails2".
        auto asset = d->animator->instantiateAsset("spellDetails", std::to_string(n));
        // Without a "spells" grid in the layout the blocks are not added, and creation still
        // succeeds.
        if (grid) grid->add(asset->getDisplayObject(), n > 1 ? 10 : 0);
    }
    d->insert(d->animator);
    return d;
}

// Without a game application the character stays null, and the other overload then shows a bar
// with no owned orbs.
std::shared_ptr<OrbBar> OrbBar::create(bool shouldShowHealth) {
    std::shared_ptr<model::Character> character;
    if (const auto& game = core::gameApplication()) character = game->getModel<model::Character>("character");
    return create(shouldShowHealth, character);
}

// Starts from 0 orbs, an empty next level and 0 hit points, and replaces each only if the
// character has a usable value, so a null character or malformed orb data still gives a complete
// bar.
std::shared_ptr<OrbBar> OrbBar::create(bool shouldShowHealth, const std::shared_ptr<model::Character>& character) {
    auto bar = platform::makeDisplayObject<OrbBar>();
    int current = 0;
    nlohmann::json nextLevel = "";
    double baseHp = 0;
    if (character) {
        const auto& orbs = character->orbs.get();
        if (orbs.is_object()) {
            // Rounded down and held to the number of slots: 3.7 gives 3 and 11 gives 8.
            if (auto it = orbs.find("current"); it != orbs.end() && it->is_number())
                current = std::clamp(static_cast<int>(std::floor(it->get<double>())), 0, MAX_ORBS);
            if (auto it = orbs.find("nextLevel"); it != orbs.end() && (it->is_number() || it->is_string()))
                nextLevel = *it;
        }
        baseHp = character->baseHp.get();
    }
    core::animator::DataBinding binding;
    binding["health"]["health"] = baseHp;
    binding["nextLevelText3"]["level"] = nextLevel;
    bar->animator = core::animator::Animator::create(LAYOUT, std::move(binding));
    auto grid = std::dynamic_pointer_cast<core::widget::Group>(bar->animator->getDisplayObject("orbs"));
    // Every part of the bar goes into this grid, so a layout without it is an error.
    if (!grid) throw core::ProgrammingError("character.OrbBar: the layout has no grid \"orbs\"");
    if (shouldShowHealth) grid->add(bar->animator->instantiateAsset("health")->getDisplayObject());
    // Counts down, so with 3 owned orbs the grid receives orb 3, 2 and 1 in that order. Each
    // effect group starts only after its orb has been instantiated under the same name.
    for (int i = current; i >= 1; --i) {
        const std::string tag = std::to_string(i);
        grid->add(bar->animator->instantiateAsset("orb", tag, "orb" + tag)->getDisplayObject());
        bar->animator->startEffectGroup("orb" + tag);
    }
    // The emblem takes one of the free slots: 3 owned orbs leave 8 - 3 - 1 = 4 empty ones, and 3 +
    // 1 + 4 = 8. With 7 owned the emblem fills the last slot, and with 8 there is no emblem at
    // all.
    if (current != MAX_ORBS) {
        grid->add(bar->animator->instantiateAsset("levelGroup")->getDisplayObject());
        for (int i = 1; i <= MAX_ORBS - current - 1; ++i)
            grid->add(bar->animator->instantiateAsset("orbEmpty", std::to_string(i))->getDisplayObject());
    }
    bar->insert(bar->animator);
    bar->anchorChildren = true;
    bar->anchorX = 0;
    bar->anchorY = 0;
    return bar;
}

ORV_REGISTER_CLASS("game.view.element.character.OrbBar", platform::DisplayObject,
                   [](const std::vector<std::any>& args) -> std::shared_ptr<platform::DisplayObject> {
                       bool showHealth = false;
                       if (!args.empty()) {
                           // The pointer form of any_cast gives null on another type instead of
                           // throwing. A plain bool or a JSON boolean is accepted; anything else
                           // leaves the hit points off.
                           if (const auto* b = std::any_cast<bool>(&args[0])) showHealth = *b;
                           else if (const auto* j = std::any_cast<nlohmann::json>(&args[0]); j && j->is_boolean())
                               showHealth = j->get<bool>();
                       }
                       return OrbBar::create(showHealth);
                   });

}  // namespace game::view::element::character
