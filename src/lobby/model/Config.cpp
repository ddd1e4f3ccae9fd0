/*
 * Reads the server's configuration into the beta flag and the text limits. Each missing or
 * unusable limit keeps its own default, and the set is assigned whole, so another init starts from
 * the defaults and not from earlier values.
 */
#include "lobby/model/Config.h"

#include <cmath>
#include <limits>

#include "core/data/Reader.h"

namespace lobby::model {
namespace {
// A whole, non-negative limit from a number or numeric text; none otherwise.
std::optional<int> limit(const nlohmann::json& record, const char* key) {
    const auto n = core::data::Reader(record, "text_length").number(key);
    if (!n) return std::nullopt;
    const double v = *n;
    // Must precede the cast, which is undefined for a double outside int's range. 12.0 passes;
    // 12.5, -1 and 3e9 give none.
    if (!std::isfinite(v) || v < 0 || v > std::numeric_limits<int>::max() || v != std::floor(v)) return std::nullopt;
    return static_cast<int>(v);
}

void readRange(const nlohmann::json& textLength, const char* key, Config::Range& range) {
    if (!textLength.is_object() || !textLength.contains(key)) return;
    const auto& r = textLength[key];
    if (auto v = limit(r, "length_min")) range.min = *v;
    if (auto v = limit(r, "length_max")) range.max = *v;
}
}  // namespace

void Config::init(const nlohmann::json& config) {
    const core::data::Reader read(config, "config");
    isBeta = read["feature_flags"].boolean("closed_beta");
    TextLength limits;
    readRange(read.record("text_length"), "player", limits.player);
    readRange(read.record("text_length"), "password", limits.password);
    textLength = limits;
}

}  // namespace lobby::model
