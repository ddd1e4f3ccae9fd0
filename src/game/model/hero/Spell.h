#pragma once
// A hero's spell: id, level, mana cost, description placeholders and the lock. Base of the combat
// spell.
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/application/Model.h"

namespace game::model::hero {

class Spell : public core::application::Model {
public:
    explicit Spell(const nlohmann::json& spellData);

    std::int64_t id = 0;
    core::Observable<std::optional<double>> level;
    core::Observable<std::optional<double>> mana;
    // The placeholders of the spell's description text.
    core::Observable<nlohmann::json> values{nlohmann::json::object()};
    core::Observable<bool> locked{false};
};

}  // namespace game::model::hero
