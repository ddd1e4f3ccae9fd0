/*
 * Works on JSON records and lists as one notion of table. Merging recurses between mergeInto(),
 * which walks the keys or positions of the second table, and mergeValue(), which settles a single
 * slot. Null mostly means absent: it fills nothing, and a slot holding it may be filled. The
 * remaining functions swap keys with values, filter, sort and compare, and they throw
 * ProgrammingError for input they cannot handle, whereas merging reports an error and goes on.
 */
#include "core/helper/containerHelper.h"

#include <algorithm>

#include "core/ProgrammingError.h"
#include "core/helper/errorReport.h"

namespace core::helper::containerHelper {

int getTableCount(const Table& t) {
    if (!t.is_structured()) return 0;
    return static_cast<int>(t.size());
}

bool isTableEmpty(const Table& t) { return getTableCount(t) == 0; }

namespace {

// An empty table takes the kind of the table merged into it.
bool sameKind(Table& t1, const Table& t2) {
    if (t1.is_object() == t2.is_object()) return true;
    if (t1.empty()) {
        t1 = t2.is_object() ? Table::object() : Table::array();
        return true;
    }
    return false;
}

void mergeValue(Table& slot, bool present, const Table& v, bool overwrite);

}  // namespace

bool mergeInto(Table& t1, const Table& t2, bool t2OverwritesCommonKeys) {
    // A t2 that is no table passes this test and merges as nothing. A list and a record only meet
    // when t1 is empty, since sameKind() then converts t1.
    if (!t1.is_structured() || (t2.is_structured() && !sameKind(t1, t2))) {
        errorReport::logError("t1 must be a table in helper.container.mergeInto!", t1);
        return false;
    }
    if (!t2.is_structured()) return true;
    if (t2.is_object()) {
        for (auto it = t2.begin(); it != t2.end(); ++it) {
            if (it.value().is_null()) continue;
            // Taken before t1[it.key()] below, which creates a missing key as null.
            bool present = t1.contains(it.key()) && !t1[it.key()].is_null();
            mergeValue(t1[it.key()], present, it.value(), t2OverwritesCommonKeys);
        }
    } else {
        for (std::size_t i = 0; i < t2.size(); ++i) {
            bool present = i < t1.size() && !t1[i].is_null();
            // The list grows even for a null in t2, so later positions stay aligned: [1] merged
            // with [null, null, 3] gives [1, null, 3].
            if (i >= t1.size()) t1[i] = nullptr;
            mergeValue(t1[i], present, t2[i], t2OverwritesCommonKeys);
        }
    }
    return true;
}

namespace {

void mergeValue(Table& slot, bool present, const Table& v, bool overwrite) {
    if (v.is_structured()) {
        // An absent slot becomes an empty table and is then filled recursively. A scalar already
        // in the slot stays, whatever the flag: mergeInto() reports it, and the outer merge
        // continues with its other keys.
        if (!present) slot = v.is_object() ? Table::object() : Table::array();
        mergeInto(slot, v, overwrite);
    } else if (overwrite || !present) {
        if (!v.is_null()) slot = v;
    }
}

}  // namespace

Table merge(const Table& t1, const Table& t2, bool t2OverwritesCommonKeys) {
    // The base is a list only if a list is given and no record is. For merge([1], {"a":1}) the
    // empty base turns into a list in the first step, so the second reports an error and the
    // result is [1].
    Table base = (t1.is_array() || t2.is_array()) && !(t1.is_object() || t2.is_object()) ? Table::array()
                                                                                        : Table::object();
    mergeInto(base, t1, false);
    mergeInto(base, t2, t2OverwritesCommonKeys);
    return base;
}

Table& appendArray(Table& t1, const Table& t2) {
    if (!t1.is_array()) {
        // Null and an empty record both count as an empty list, because an empty table may have
        // come as either kind.
        if (!t1.is_null() && !(t1.is_object() && t1.empty()))
            throw ProgrammingError("appendArray: t1 is not a list");
        t1 = Table::array();
    }
    if (t2.is_array())
        for (const auto& v : t2) t1.push_back(v);
    return t1;
}

namespace {
// Each value turns into a key and its old key or position into the value: ["A", "B"] with
// firstPosition 1 gives {"A":1, "B":2}.
Table swap(const Table& t, int firstPosition) {
    Table out = Table::object();
    auto put = [&](const Table& key, const Table& value) {
        std::string k;
        if (value.is_string())
            k = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            k = value.dump();
        else
            throw ProgrammingError("swapKeysAndValues: value cannot be a key: " + value.dump());
        // Numbers become key text, so 5 and "5" collide and throw.
        if (out.contains(k)) throw ProgrammingError("swapKeysAndValues: values are not distinct: " + k);
        out[k] = key;
    };
    if (t.is_array()) {
        for (std::size_t i = 0; i < t.size(); ++i) put(static_cast<int>(i) + firstPosition, t[i]);
    } else if (t.is_object()) {
        for (auto it = t.begin(); it != t.end(); ++it) put(it.key(), it.value());
    }
    return out;
}
}  // namespace

Table swapKeysAndValues(const Table& t) { return swap(t, 1); }
Table makeEnum(const Table& t) { return swap(t, 0); }

void removeFromArrayByValue(Table& t, const Table& valueSought) {
    if (!t.is_array()) return;
    Table out = Table::array();
    for (auto& v : t)
        if (v != valueSought) out.push_back(std::move(v));
    t = std::move(out);
}

void sortByField(Table& t, const std::string& fieldName) {
    if (!t.is_array() || t.empty()) return;
    bool numbers = false, texts = false;
    // All elements are checked before sorting: the comparison reads the field without a test of
    // its own and needs a single kind to give a consistent order.
    for (const auto& e : t) {
        if (!e.is_object() || !e.contains(fieldName))
            throw ProgrammingError("sortByField: element without field " + fieldName);
        const auto& f = e[fieldName];
        if (f.is_number())
            numbers = true;
        else if (f.is_string())
            texts = true;
        else
            throw ProgrammingError("sortByField: field " + fieldName + " is neither number nor text");
    }
    if (numbers && texts) throw ProgrammingError("sortByField: field " + fieldName + " of mixed kinds");
    std::vector<Table> items(t.begin(), t.end());
    // Elements with equal fields may change their relative order.
    std::sort(items.begin(), items.end(),
              [&](const Table& a, const Table& b) { return a[fieldName] < b[fieldName]; });
    t = Table(items);
}

namespace {
bool equalTables(const Table& l, const Table& r) {
    if (l.size() != r.size()) return false;
    // Sizes are equal by now, so an empty list equals an empty record, while filled tables of
    // different kinds never match.
    if (l.is_object() != r.is_object()) return l.empty() && r.empty();
    auto same = [](const Table& a, const Table& b) {
        if (a.is_structured() && b.is_structured()) return equalTables(a, b);
        return a == b;
    };
    if (l.is_object()) {
        for (auto it = l.begin(); it != l.end(); ++it) {
            // With equal sizes, finding each left key on the right is enough; extra keys on the
            // right cannot exist.
            auto rit = r.find(it.key());
            if (rit == r.end() || !same(it.value(), *rit)) return false;
        }
    } else {
        for (std::size_t i = 0; i < l.size(); ++i)
            if (!same(l[i], r[i])) return false;
    }
    return true;
}
}  // namespace

bool isEqual(const Table& lhs, const Table& rhs) {
    if (lhs.is_null() && rhs.is_null()) return true;
    if ((!lhs.is_null() && !lhs.is_structured()) || (!rhs.is_null() && !rhs.is_structured()))
        throw ProgrammingError("isEqual: values are neither tables nor absent");
    // Null stands for an empty table at the top level only. Deeper down, null and {} differ.
    static const Table empty = Table::object();
    return equalTables(lhs.is_null() ? empty : lhs, rhs.is_null() ? empty : rhs);
}

}  // namespace core::helper::containerHelper
