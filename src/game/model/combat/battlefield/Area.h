#pragma once
// The five battlefield fields of one combatant.
#include <memory>

#include <nlohmann/json.hpp>

#include "core/ObservableArray.h"
#include "game/model/card/combat/Active.h"

namespace game::model::combat::battlefield {

class Area {
public:
    static constexpr int FIELDS = 5;

    // From the snapshot's `cardsActive` and `fieldEffects` (either may be absent).
    Area(const nlohmann::json& cardsActive, const nlohmann::json& fieldEffectsData);

    // Fields 1 to 5; an empty field is a hole.
    core::ObservableArray<std::shared_ptr<card::combat::Active>> cards;
    // Field number -> {fieldEffectType}, as the snapshot gave it.
    core::Slots<nlohmann::json> fieldEffects;
};

}  // namespace game::model::combat::battlefield
