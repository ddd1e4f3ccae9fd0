#pragma once
// An owned hero with its level, spells and the coming spell unlocks. Base of the campaign opponent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/ObservableArray.h"
#include "core/application/Model.h"
#include "game/model/hero/Spell.h"

namespace game::model {

class Hero : public core::application::Model {
public:
    explicit Hero(const nlohmann::json& heroData);

    // "hero"; the campaign opponent says "npc".
    std::string type = "hero";
    std::int64_t id = 0;
    core::Observable<std::optional<double>> level;
    // The spells in record order, from slot 1.
    core::ObservableArray<std::shared_ptr<hero::Spell>> spells;
    // The record's `nextSpellUnlocks` entries ({id, level}) unchanged, from slot 1.
    core::ObservableArray<nlohmann::json> nextSpellUnlocks;

    // The spell with that id (converted to a number), or null.
    std::shared_ptr<hero::Spell> getSpellById(const nlohmann::json& spellId) const;
    std::shared_ptr<hero::Spell> getSpellById(std::int64_t spellId) const;
};

}  // namespace game::model
