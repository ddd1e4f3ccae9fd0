#include "lobby/model/Config.h"

#include <cmath>
#include <limits>

namespace lobby::model {
namespace {
// A whole, non-negative limit from a number or numeric text; none otherwise.
std::optional<int> limit(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    const auto it = record.find(key);
    if (it == record.end()) return std::nullopt;
    double v;
    if (it->is_number()) {
        v = it->get<double>();
    } else if (it->is_string()) {
        const std::string s = it->get<std::string>();
        char* end = nullptr;
        v = std::strtod(s.c_str(), &end);
        if (s.empty() || *end != '\0') return std::nullopt;
    } else {
        return std::nullopt;
    }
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
    isBeta = false;
    if (config.is_object() && config.contains("feature_flags") && config["feature_flags"].is_object()) {
        const auto& flags = config["feature_flags"];
        isBeta = flags.contains("closed_beta") && flags["closed_beta"].is_boolean() && flags["closed_beta"].get<bool>();
    }
    TextLength limits;
    if (config.is_object() && config.contains("text_length")) {
        readRange(config["text_length"], "player", limits.player);
        readRange(config["text_length"], "password", limits.password);
    }
    textLength = limits;
}

}  // namespace lobby::model
