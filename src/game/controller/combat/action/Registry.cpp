/*
 * Keeps one table from action name to factory and field rules, and turns a record into an action
 * through it. The registration macro fills the table during static initialization by way of add,
 * which accepts listed names only. build then looks the name up, tests the record against the
 * rules, and calls the factory only when none is broken, so an action can count on its required
 * fields.
 */
#include "game/controller/combat/action/Registry.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "core/ProgrammingError.h"
#include "game/model/Number.h"

namespace game::controller::combat::action {
namespace {
// The function-local static is built on first use, so registrations from other source files find
// it ready whatever order their static initializers run in.
std::map<std::string, Registry::Entry>& table() {
    static std::map<std::string, Registry::Entry> entries;
    return entries;
}

// Follows a dotted path one key at a time: "source.position" looks up source, then position inside
// it. A missing key or a step into a non-object gives null. The result points into record and must
// not outlive it.
const nlohmann::json* find(const nlohmann::json& record, const std::string& path) {
    const nlohmann::json* node = &record;
    std::stringstream parts(path);
    std::string key;
    while (std::getline(parts, key, '.')) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

// Both bounds are included; a value that toIndex cannot turn into an index fails.
bool inRange(const nlohmann::json& value, int low, int high) {
    auto slot = game::model::toIndex(value);
    return slot && *slot >= low && *slot <= high;
}

// There is no default case, so the compiler can warn when a new kind is not handled here.
bool keeps(const nlohmann::json& value, FieldKind kind) {
    switch (kind) {
        case FieldKind::Number: return game::model::toNumber(value).has_value();
        case FieldKind::Text: return value.is_string();
        case FieldKind::Record: return value.is_object();
        case FieldKind::Boolean: return value.is_boolean();
        case FieldKind::CharacterNr: return inRange(value, 1, 2);
        case FieldKind::HandSlot: return inRange(value, 1, 3);
        case FieldKind::FieldSlot: return inRange(value, 1, 5);
    }
    return false;
}

// Completes the message of check, as in "field hp is not a number".
const char* kindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Number: return "a number";
        case FieldKind::Text: return "a text";
        case FieldKind::Record: return "a record";
        case FieldKind::Boolean: return "a boolean";
        case FieldKind::CharacterNr: return "a characterNr (1 or 2)";
        case FieldKind::HandSlot: return "a hand slot (1 to 3)";
        case FieldKind::FieldSlot: return "a field (1 to 5)";
    }
    return "";
}
}  // namespace

const std::vector<std::string_view>& Registry::names() {
    // Each entry must be spelled like its class, because the macro registers under the class name
    // as text.
    static const std::vector<std::string_view> all{
        // Cards and combatants.
        "AddCard", "AddCharge", "AddDecoration", "AddFieldEffect", "AddMana", "AddPoison", "AddStun",
        "AddStunImmunity", "AttackCard", "AttackCardCharacter", "ChangeArmor", "ChangeDamage", "ChangeHp",
        "ChangeThorns", "DiscardCardFromField", "DiscardCardFromHand", "HealCard", "HealCharacter",
        "HighlightCard", "ImpactField", "KillCard", "KillCharacter", "PlayCard", "RemoveCard", "RemoveDecoration",
        "RemoveFieldEffect", "RemoveHitpointsCard", "RemoveHitpointsCharacter", "RemoveMana", "RemovePoison",
        "RemoveStun", "RemoveStunImmunity", "SpawnCard", "TurnDamageCharacter",
        // Spells, projectiles, turns, the end of the combat, emotes and the tutorial.
        "CastSpellField", "CastSpellArea", "CastSpellCharacter", "CastSpellEmpty", "CastSpellHand", "Projectile",
        "StartRound", "SwitchRound", "EndRound", "EndCombat", "Emote", "EmoteControl", "TutorialExpectedAction",
        "TutorialStep"};
    return all;
}

bool Registry::isActionName(std::string_view name) {
    const auto& all = names();
    return std::find(all.begin(), all.end(), name) != all.end();
}

// Both tests throw before the table is touched. From the macro the throw happens in a static
// initializer, which ends the program at start.
std::optional<Registry::Entry> Registry::add(const std::string& name, Factory factory, std::vector<FieldRule> fields) {
    if (!isActionName(name)) throw core::ProgrammingError("Not a combat action type: " + name);
    if (!factory) throw core::ProgrammingError("Combat action without a factory: " + name);
    std::optional<Entry> previous;
    // Copied before the assignment below overwrites it, so the caller can hand it to restore.
    if (auto it = table().find(name); it != table().end()) previous = it->second;
    table()[name] = Entry{std::move(factory), std::move(fields)};
    return previous;
}

// Undoes add when given its result: no entry means the name was free before, so it is erased.
void Registry::restore(const std::string& name, std::optional<Entry> entry) {
    if (entry) table()[name] = std::move(*entry);
    else table().erase(name);
}

bool Registry::isRegistered(const std::string& name) { return table().count(name) != 0; }

std::string Registry::check(const nlohmann::json& record, const std::vector<FieldRule>& fields) {
    for (const auto& rule : fields) {
        // A key that is present with a null value is found here and then fails its kind.
        const auto* value = find(record, rule.path);
        if (!value) return "missing field " + rule.path;
        if (!keeps(*value, rule.kind)) return "field " + rule.path + " is not " + kindName(rule.kind);
    }
    return {};
}

ActionPtr Registry::build(const std::string& name, const screen::ScenePtr& scene, const nlohmann::json& record,
                          std::string& why) {
    auto it = table().find(name);
    if (it == table().end()) {
        // Tells a listed name that has no registered class from a name outside the list.
        why = isActionName(name) ? "action type not available: " + name : "unknown actionName";
        return nullptr;
    }
    // Overwrites any older text in why, so it is empty when the factory is called.
    why = check(record, it->second.fields);
    if (!why.empty()) {
        why = name + ": " + why;
        return nullptr;
    }
    return it->second.factory(scene, record);
}

}  // namespace game::controller::combat::action
