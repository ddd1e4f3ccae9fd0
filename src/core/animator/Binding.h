#pragma once
// Data binding of animator layouts. A view hands the animator a table from instance names (an
// asset's name plus its tag, or an effect list's name) to named values; the entry "global" is seen
// by every instance. A layout value {"binding": NAME} stands for the value of NAME in the instance
// that is current when the value is read: the instance's own entry, completed by "global" (a nested
// table held by both is completed member by member; the instance's values win).
//
// Bound values are std::any: texts (std::string), numbers (double, int, std::int64_t), booleans,
// JSON values, nested tables (BindingValues), models, display objects and callbacks
// (std::function<void()>, std::function<void(const std::string&)>, MethodCallback).
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace core::animator {

using BindingValues = std::map<std::string, std::any>;
using DataBinding = std::map<std::string, BindingValues>;
using ClassArguments = std::vector<std::any>;
// A bound callback that takes the method effect's resolved arguments.
using MethodCallback = std::function<void(const ClassArguments&)>;

// Conversions of a read value; none for an empty value or one of another kind.
std::optional<double> toNumber(const std::any& value);  // numbers and numeric text
// A number truncated to a whole one within +-1e9 (so that sums of a few stay within int).
std::optional<int> toWhole(const std::any& value);
std::optional<std::string> toText(const std::any& value);  // texts, numbers as decimal text
std::optional<bool> toBool(const std::any& value);
// JSON for texts, numbers, booleans, JSON and nested tables of those; none for anything else.
std::optional<nlohmann::json> toJson(const std::any& value);
bool isTable(const std::any& value);

// Plain members of layout objects, whatever their type: a text (empty when absent or not a text), a
// boolean (the fallback when absent or not a boolean), any member (null when absent or when the
// value is no object).
std::string textField(const nlohmann::json& object, const char* key);
bool flagField(const nlohmann::json& object, const char* key, bool fallback);
const nlohmann::json& field(const nlohmann::json& object, const char* key);

class BindingResolver {
public:
    explicit BindingResolver(DataBinding binding = {}) : binding_(std::move(binding)) {}

    DataBinding& binding() { return binding_; }
    const DataBinding& binding() const { return binding_; }

    void setInstance(std::string instance) { instance_ = std::move(instance); }
    const std::string& instance() const { return instance_; }

    static bool isBinding(const nlohmann::json& value);
    // The value of a binding name in the current instance; empty when neither it nor "global" has it.
    std::any lookup(const std::string& name) const;
    // The value a layout value stands for: a bound one, or the JSON value itself.
    std::any value(const nlohmann::json& v) const;
    // The value of `key` in a layout object; empty when absent.
    std::any read(const nlohmann::json& object, std::string_view key) const;
    std::optional<double> number(const nlohmann::json& object, std::string_view key) const {
        return toNumber(read(object, key));
    }
    std::optional<std::string> text(const nlohmann::json& object, std::string_view key) const {
        return toText(read(object, key));
    }
    std::optional<bool> flag(const nlohmann::json& object, std::string_view key) const {
        return toBool(read(object, key));
    }
    // An object or list read at `key` (a bound table converted), or none.
    std::optional<nlohmann::json> json(const nlohmann::json& object, std::string_view key) const;
    // A plain copy with every binding inside resolved (bound values that are no JSON become null).
    nlohmann::json plainCopy(const nlohmann::json& v) const;
    // A resolved copy of a list that keeps bound values as they are (models, callbacks).
    ClassArguments argumentList(const nlohmann::json& list) const;
    // The list at `key` as arguments: a layout list resolved as above, or a bound ClassArguments.
    ClassArguments arguments(const nlohmann::json& object, std::string_view key) const;

private:
    DataBinding binding_;
    std::string instance_;
};

}  // namespace core::animator
