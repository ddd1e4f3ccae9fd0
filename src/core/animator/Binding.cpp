/*
 * Resolves layout values against bound data and converts the results to concrete types. In
 * BindingResolver, read() fetches a member, value() replaces a binding object through lookup(),
 * and the free conversion functions turn the resulting std::any into a number, text, boolean or
 * JSON, giving none for a kind they do not handle. lookup() depends on instance_, so setInstance()
 * has to come before the values of that instance are read. plainCopy() and argumentList() carry
 * the same resolution through nested JSON and lists.
 */
#include "core/animator/Binding.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/widget/Text.h"

namespace core::animator {

namespace {

// Reads plain decimal text and demands that all of it, apart from surrounding spaces, is consumed.
// " +2.5 " gives 2.5; "5px" gives none, and so does "1e3", because the fixed format stops at the
// "e".
std::optional<double> parseDecimal(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty()) return std::nullopt;
    // from_chars accepts a leading minus but no plus, so the plus has to go first.
    if (s.front() == '+') s.remove_prefix(1);
    double out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
    // from_chars also reads "inf" and "nan"; the isfinite test turns those away.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(out)) return std::nullopt;
    return out;
}

// Works on its own copy of `a`, whose members win. {"p": {"x": 1}} completed by {"p": {"x": 5,
// "y": 2}, "q": 3} gives {"p": {"x": 1, "y": 2}, "q": 3}.
nlohmann::json completeJson(nlohmann::json a, const nlohmann::json& b) {
    for (auto it = b.begin(); it != b.end(); ++it) {
        auto own = a.find(it.key());
        if (own == a.end()) a[it.key()] = *it;
        else if (own->is_object() && it->is_object()) *own = completeJson(*own, *it);
    }
    return a;
}

// The table `a` completed by the members of `b` that it lacks (nested tables member by member).
std::any complete(const std::any& a, const std::any& b) {
    if (const auto* ta = std::any_cast<BindingValues>(&a)) {
        if (const auto* tb = std::any_cast<BindingValues>(&b)) {
            BindingValues out = *ta;
            for (const auto& [k, v] : *tb) {
                auto it = out.find(k);
                if (it == out.end()) out.emplace(k, v);
                else it->second = complete(it->second, v);
            }
            return out;
        }
    }
    // Two tables merge only when both are JSON or both are BindingValues; for a mixed pair `a` is
    // returned unchanged.
    const auto* ja = std::any_cast<nlohmann::json>(&a);
    const auto* jb = std::any_cast<nlohmann::json>(&b);
    if (ja && jb && ja->is_object() && jb->is_object()) return completeJson(*ja, *jb);
    return a;
}

}  // namespace

// any_cast matches the exact stored type, so a bool or a const char* gives none here, and
// supporting a further numeric type takes a line of its own.
std::optional<double> toNumber(const std::any& value) {
    if (!value.has_value()) return std::nullopt;
    if (const auto* d = std::any_cast<double>(&value)) return std::isfinite(*d) ? std::optional(*d) : std::nullopt;
    if (const auto* f = std::any_cast<float>(&value)) return static_cast<double>(*f);
    if (const auto* i = std::any_cast<int>(&value)) return static_cast<double>(*i);
    if (const auto* l = std::any_cast<std::int64_t>(&value)) return static_cast<double>(*l);
    if (const auto* s = std::any_cast<std::string>(&value)) return parseDecimal(*s);
    if (const auto* j = std::any_cast<nlohmann::json>(&value)) {
        if (j->is_number()) {
            const double d = j->get<double>();
            return std::isfinite(d) ? std::optional(d) : std::nullopt;
        }
        if (j->is_string()) return parseDecimal(j->get_ref<const std::string&>());
    }
    return std::nullopt;
}

std::optional<int> toWhole(const std::any& value) {
    auto n = toNumber(value);
    if (!n) return std::nullopt;
    // The clamp comes before the cast because converting a double beyond the range of int is
    // undefined. 5e12 becomes 1000000000, and -2.7 becomes -2.
    return static_cast<int>(std::clamp(*n, -1e9, 1e9));
}

std::optional<std::string> toText(const std::any& value) {
    if (!value.has_value()) return std::nullopt;
    // Texts are taken before the numeric conversion at the end, which would parse "007" and hand
    // back the text of 7.
    if (const auto* s = std::any_cast<std::string>(&value)) return *s;
    if (const auto* c = std::any_cast<const char*>(&value)) return std::string(*c);
    if (const auto* j = std::any_cast<nlohmann::json>(&value)) {
        if (j->is_string()) return j->get<std::string>();
        if (j->is_number()) return core::widget::Text::numberText(j->get<double>());
        return std::nullopt;
    }
    if (auto n = toNumber(value)) return core::widget::Text::numberText(*n);
    return std::nullopt;
}

std::optional<bool> toBool(const std::any& value) {
    if (const auto* b = std::any_cast<bool>(&value)) return *b;
    if (const auto* j = std::any_cast<nlohmann::json>(&value); j && j->is_boolean()) return j->get<bool>();
    return std::nullopt;
}

std::optional<nlohmann::json> toJson(const std::any& value) {
    if (!value.has_value()) return std::nullopt;
    if (const auto* j = std::any_cast<nlohmann::json>(&value)) return *j;
    if (const auto* b = std::any_cast<bool>(&value)) return nlohmann::json(*b);
    if (const auto* s = std::any_cast<std::string>(&value)) return nlohmann::json(*s);
    if (const auto* c = std::any_cast<const char*>(&value)) return nlohmann::json(std::string(*c));
    // toNumber() yields a double, so a bound int 3 becomes the floating JSON value 3.0. Texts were
    // handled above, so "12" stays a text.
    if (auto n = toNumber(value)) return nlohmann::json(*n);
    if (const auto* t = std::any_cast<BindingValues>(&value)) {
        nlohmann::json out = nlohmann::json::object();
        // Members without a JSON form, such as callbacks, are left out of the result instead of
        // failing the whole table.
        for (const auto& [k, v] : *t)
            if (auto j = toJson(v)) out[k] = std::move(*j);
        return out;
    }
    return std::nullopt;
}

std::string textField(const nlohmann::json& object, const char* key) {
    const auto& v = field(object, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

bool flagField(const nlohmann::json& object, const char* key, bool fallback) {
    const auto& v = field(object, key);
    return v.is_boolean() ? v.get<bool>() : fallback;
}

const nlohmann::json& field(const nlohmann::json& object, const char* key) {
    // The shared null lives until the program ends, so a reference to it stays valid. Any other
    // result points into `object` and lives no longer than that member does.
    static const nlohmann::json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

bool isTable(const std::any& value) {
    if (std::any_cast<BindingValues>(&value)) return true;
    const auto* j = std::any_cast<nlohmann::json>(&value);
    return j && j->is_object();
}

bool BindingResolver::isBinding(const nlohmann::json& value) {
    // The size test keeps an object that has a "binding" member beside others an ordinary object.
    if (!value.is_object() || value.size() != 1) return false;
    auto it = value.find("binding");
    return it != value.end() && it->is_string();
}

std::any BindingResolver::lookup(const std::string& name) const {
    std::any own, global;
    if (auto e = binding_.find(instance_); e != binding_.end())
        if (auto v = e->second.find(name); v != e->second.end()) own = v->second;
    // For the instance "global" the first search has already read this entry.
    if (instance_ != "global")
        if (auto e = binding_.find("global"); e != binding_.end())
            if (auto v = e->second.find(name); v != e->second.end()) global = v->second;
    if (!own.has_value()) return global;
    // Tables are completed only if both sides are tables; otherwise the instance's value hides the
    // global one entirely, whatever its kind.
    if (global.has_value() && isTable(own) && isTable(global)) return complete(own, global);
    return own;
}

std::any BindingResolver::value(const nlohmann::json& v) const {
    if (isBinding(v)) return lookup(v["binding"].get<std::string>());
    return v;
}

std::any BindingResolver::read(const nlohmann::json& object, std::string_view key) const {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    // A JSON null written in the layout counts as absent, so callers fall back to their defaults.
    if (it == object.end() || it->is_null()) return {};
    return value(*it);
}

std::optional<nlohmann::json> BindingResolver::json(const nlohmann::json& object, std::string_view key) const {
    std::any v = read(object, key);
    if (!v.has_value()) return std::nullopt;
    if (const auto* j = std::any_cast<nlohmann::json>(&v)) {
        if (j->is_object() || j->is_array()) return *j;
        return std::nullopt;
    }
    // JSON values have returned above, so only a BindingValues table can pass this test.
    if (isTable(v)) return toJson(v);
    return std::nullopt;
}

nlohmann::json BindingResolver::plainCopy(const nlohmann::json& v) const {
    // This test has to precede the object branch: a binding is itself an object and would
    // otherwise be copied literally.
    if (isBinding(v)) {
        // A bound table is taken as it is.
        auto j = toJson(value(v));
        return j ? *j : nlohmann::json();
    }
    if (v.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = v.begin(); it != v.end(); ++it) {
            nlohmann::json c = plainCopy(*it);
            // Objects drop members that resolve to null, while the list branch below keeps them so
            // that positions hold: [1, B, 3] with B bound to a callback gives [1, null, 3].
            if (!c.is_null()) out[it.key()] = std::move(c);
        }
        return out;
    }
    if (v.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(plainCopy(e));
        return out;
    }
    return v;
}

ClassArguments BindingResolver::argumentList(const nlohmann::json& list) const {
    ClassArguments out;
    if (!list.is_array()) return out;
    for (const auto& e : list) {
        // Only a binding that is itself an element of the list keeps its raw value. One nested
        // inside an object or inner list goes through plainCopy(), where a model or callback has
        // no JSON form.
        if (isBinding(e)) out.push_back(value(e));
        else if (e.is_object() || e.is_array()) out.emplace_back(plainCopy(e));
        else out.emplace_back(e);
    }
    return out;
}

ClassArguments BindingResolver::arguments(const nlohmann::json& object, std::string_view key) const {
    std::any list = read(object, key);
    // A bound JSON list takes this way too, so bindings inside it are resolved as well; JSON that
    // is no list gives no arguments.
    if (const auto* j = std::any_cast<nlohmann::json>(&list)) return argumentList(*j);
    if (const auto* a = std::any_cast<ClassArguments>(&list)) return *a;
    return {};
}

}  // namespace core::animator
