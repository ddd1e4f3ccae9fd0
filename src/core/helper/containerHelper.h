#pragma once
// helper.container: operations on records and lists (JSON objects and arrays; list positions
// count from 1 where a position is given out).
//
// Option records of C++ classes are structs with their defaults in one place; these operations
// serve the records that stay JSON (server data, layouts, params).
#include <string>

#include <nlohmann/json.hpp>

namespace core::helper::containerHelper {

using Table = nlohmann::json;

// Number of keys (list positions and named keys alike); 0 for null or a value that is no table.
int getTableCount(const Table& t);
// True for null and for an empty table.
bool isTableEmpty(const Table& t);

// Merges t2 into t1 in place: nested tables are merged key by key (t1's kind kept), missing keys are
// filled at every depth; a common key takes t2's value only with the flag. t1 not a table: reports
// "t1 must be a table in helper.container.mergeInto!" and returns false (t1 unchanged).
bool mergeInto(Table& t1, const Table& t2, bool t2OverwritesCommonKeys = false);
// A new table: first t1, then t2 merged into it (the flag applies to the second step).
// merge(options, defaults) fills in the defaults without replacing what is given.
Table merge(const Table& t1, const Table& t2, bool t2OverwritesCommonKeys = false);

// Appends the elements of list t2 to list t1; returns t1.
Table& appendArray(Table& t1, const Table& t2);
// Maps every value to its key (list positions from 1 as numbers, or from 0 for makeEnum's lists);
// the values must be distinct texts or numbers.
Table swapKeysAndValues(const Table& t);
// A list of names, the first at position 0, as a map from name to number ({"A","B"} -> {A:0, B:1}).
Table makeEnum(const Table& t);
// Removes every element equal to valueSought; the others keep their order.
void removeFromArrayByValue(Table& t, const Table& valueSought);
// Sorts list t ascending by each element's field (all numbers or all texts); a missing field or
// mixed kinds are a ProgrammingError.
void sortByField(Table& t, const std::string& fieldName);
// A copy of the value; JSON tables are copied with everything they hold.
inline Table deepCopy(const Table& t) { return t; }
// Compares two tables by content; null counts as an empty table. Values that are neither tables
// nor null are a ProgrammingError.
bool isEqual(const Table& lhs, const Table& rhs);

}  // namespace core::helper::containerHelper
