#pragma once
// The fixed table of combat action types. A record's `actionName` only ever selects one of the 48
// names below; nothing else of the server's text reaches a class name. Each type registers its
// factory with the fields its records must carry; a record that lacks one is refused.
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/controller/combat/Screen.h"

namespace game::controller::combat::action {

class Abstract;
using ActionPtr = std::shared_ptr<Abstract>;

// What a record field must hold.
enum class FieldKind {
    Number,       // a number or numeric text
    Text,         // a text
    Record,       // an object
    Boolean,      // true or false
    CharacterNr,  // 1 or 2, as a number or numeric text
    HandSlot,     // 1 to 3
    FieldSlot,    // 1 to 5
};

struct FieldRule {
    // A key, or a dotted path into nested records ("target.index").
    std::string path;
    FieldKind kind;
};

class Registry {
public:
    using Factory = std::function<ActionPtr(const screen::ScenePtr& scene, const nlohmann::json& record)>;

    // Every action type of the combat protocol.
    static const std::vector<std::string_view>& names();
    static bool isActionName(std::string_view name);

    // Registers a type under one of names(); any other name is a ProgrammingError. Returns the
    // entry it replaced (for tests that stand in for a type), if any.
    struct Entry {
        Factory factory;
        std::vector<FieldRule> fields;
    };
    static std::optional<Entry> add(const std::string& name, Factory factory, std::vector<FieldRule> fields);
    static void restore(const std::string& name, std::optional<Entry> entry);
    static bool isRegistered(const std::string& name);

    // The action for a record, or null with the reason in `why`.
    static ActionPtr build(const std::string& name, const screen::ScenePtr& scene, const nlohmann::json& record,
                           std::string& why);
    // The first rule the record breaks, as text; empty when it keeps them all.
    static std::string check(const nlohmann::json& record, const std::vector<FieldRule>& fields);
};

}  // namespace game::controller::combat::action

// Registers the action class NAME (in game::controller::combat::action) with its field rules.
#define ORV_REGISTER_COMBAT_ACTION(NAME, ...)                                                              \
    static const bool orvCombatActionRegistered_##NAME = [] {                                              \
        ::game::controller::combat::action::Registry::add(                                                 \
            #NAME,                                                                                         \
            [](const ::game::controller::combat::screen::ScenePtr& scene, const nlohmann::json& record) {  \
                return ::game::controller::combat::action::Abstract::make<NAME>(scene, record);            \
            },                                                                                             \
            __VA_ARGS__);                                                                                  \
        return true;                                                                                       \
    }()
