/*
 * Turns a card record into observable values and flags and can write their current state back into
 * a record. The constructor keeps the record in `data` and fills the observables from it through
 * setValuesFrom(), which derived classes can call again with a newer record. From then on the two
 * may differ: getAbilities() answers from `data`, getCopyOfCurrentData() from the observables.
 */
#include "game/model/Card.h"

#include <string_view>

#include "game/model/Number.h"
#include "game/model/Reader.h"

namespace game::model {
namespace {
void setOr(Card::Value& value, const nlohmann::json& record, const char* key, std::optional<double> absent) {
    const auto it = record.find(std::string_view(key));  // none in a value that is no record
    // The default stands in only for a missing key. An armor that is present but not numeric
    // becomes none, while a missing armor becomes 0.
    value.set(it != record.end() ? toNumber(*it) : absent);
}

void write(nlohmann::json& copy, const char* key, const std::optional<double>& value) {
    // A value of none removes the key instead of writing null, so the copy reads back as a record
    // without that value.
    if (value) copy[key] = *value;
    else copy.erase(key);
}
}  // namespace

const std::vector<std::string>& Card::abilityNames() {
    static const std::vector<std::string> names{"charge",      "armorPiercing", "doubleAttack",   "poison",
                                                "multipleTargets", "stunImmunity", "hasAura",    "onPlay",
                                                "onDeath",     "genericTrigger", "genericHealing"};
    return names;
}

// `data` is const and must be complete before the body runs; anything but an object becomes an
// empty record, so the reads below work on an object.
Card::Card(nlohmann::json cardData) : data(cardData.is_object() ? std::move(cardData) : nlohmann::json::object()) {
    const Reader read(data, "card");
    id = toId(read["cardId"].json());
    element = read.text("element", element);
    values = read.record("values");
    skillInfos = read.list("skillInfos");
    setValuesFrom(data);
}

// Each call replaces everything: a key missing in the record resets its value to none or 0 and its
// flag to false, so a partial record must not be passed. Level and mana have one key each, which
// fills both base and max.
void Card::setValuesFrom(const nlohmann::json& record) {
    setOr(base.damage, record, "damageBase", std::nullopt);
    setOr(base.hp, record, "hpBase", std::nullopt);
    setOr(base.level, record, "level", std::nullopt);
    setOr(base.mana, record, "mana", std::nullopt);
    setOr(base.armor, record, "armorBase", 0.0);
    setOr(base.thorns, record, "thornsBase", 0.0);
    setOr(max.damage, record, "damage", std::nullopt);
    setOr(max.hp, record, "hpMax", std::nullopt);
    setOr(max.level, record, "level", std::nullopt);
    setOr(max.mana, record, "mana", std::nullopt);
    setOr(max.armor, record, "armor", 0.0);
    setOr(max.thorns, record, "thorns", 0.0);
    charge.set(isTrue(record, "charge"));
    armorPiercing.set(isTrue(record, "armorPiercing"));
    stunImmunity.set(isTrue(record, "stunImmunity"));
    healResistPoison.set(isTrue(record, "healResistPoison"));
    noAttack.set(isTrue(record, "noAttack"));
    doubleAttack.set(isTrue(record, "doubleAttack"));
}

std::vector<std::string> Card::getAbilities() const {
    std::vector<std::string> result;
    // Reads the original record, so a flag observable changed later does not alter this list.
    for (const auto& name : abilityNames())
        if (isTrue(data, name.c_str())) result.push_back(name);
    return result;
}

nlohmann::json Card::getCopyOfCurrentData() const {
    // Starting from the whole record carries along the keys that have no observable, such as the
    // element and the skill infos.
    nlohmann::json copy = data;
    write(copy, "damageBase", base.damage.get());
    write(copy, "hpBase", base.hp.get());
    // Level and mana are written from base alone, as the record has one key for both: with 5 in
    // base and 6 in max, the copy says 5.
    write(copy, "level", base.level.get());
    write(copy, "mana", base.mana.get());
    write(copy, "armorBase", base.armor.get());
    write(copy, "thornsBase", base.thorns.get());
    write(copy, "damage", max.damage.get());
    write(copy, "hpMax", max.hp.get());
    write(copy, "armor", max.armor.get());
    write(copy, "thorns", max.thorns.get());
    copy["charge"] = charge.get();
    copy["armorPiercing"] = armorPiercing.get();
    copy["stunImmunity"] = stunImmunity.get();
    copy["healResistPoison"] = healResistPoison.get();
    copy["noAttack"] = noAttack.get();
    copy["doubleAttack"] = doubleAttack.get();
    return copy;
}

}  // namespace game::model
