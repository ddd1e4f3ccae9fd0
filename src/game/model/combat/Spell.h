#pragma once
// A spell slot of a combatant: the hero's spell with its targeting rules and cast state.
#include <string>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "game/model/hero/Spell.h"

namespace game::model::combat {

class Spell : public game::model::hero::Spell {
public:
    explicit Spell(const nlohmann::json& spellData);

    // "single" or "area".
    core::Observable<std::string> targetType{""};
    // {self, enemy} each {hero, cardField, emptyField, cardHand}, and area {self, enemy}.
    core::Observable<nlohmann::json> targets{nlohmann::json::object()};
    core::Observable<bool> casted{false};
};

}  // namespace game::model::combat
