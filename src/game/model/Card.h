#pragma once
// A card built from the server's card record: id, element, base and maximum values as observables,
// and the skill flags. Base of the owned card and of the combat cards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/application/Model.h"

namespace game::model {

class Card : public core::application::Model {
public:
    // A card value; none when the record's value is absent or not numeric.
    using Value = core::Observable<std::optional<double>>;
    using Flag = core::Observable<bool>;

    struct Values {
        Value damage, hp, level, mana, armor, thorns;
    };

    // The ability names in the order getAbilities() lists them.
    static const std::vector<std::string>& abilityNames();

    explicit Card(nlohmann::json cardData);

    std::int64_t id = 0;
    std::string element;
    // The record the card was built from, unchanged.
    const nlohmann::json data;
    // The placeholders of the card's description text (an empty record when absent).
    nlohmann::json values = nlohmann::json::object();
    Values base;
    Values max;
    Flag charge{false}, armorPiercing{false}, stunImmunity{false}, healResistPoison{false}, noAttack{false},
        doubleAttack{false};

    // The ability names whose flag in `data` is exactly true, in the fixed order.
    std::vector<std::string> getAbilities() const;
    const nlohmann::json& getSkillInfos() const { return skillInfos; }
    // A deep copy of `data` carrying the current values and flags.
    virtual nlohmann::json getCopyOfCurrentData() const;

protected:
    // Sets the twelve values and six flags from a record.
    void setValuesFrom(const nlohmann::json& record);

private:
    nlohmann::json skillInfos = nlohmann::json::array();
};

}  // namespace game::model
