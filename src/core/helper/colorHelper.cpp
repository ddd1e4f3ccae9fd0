/*
 * Resolves colour names through one process-wide JSON table. Lookups go through table(), which
 * fills the shared state from the file unless setTable() has done so first. getColor() only
 * translates, and getRGBAColor() checks its result and converts it to fractions.
 */
#include "core/helper/colorHelper.h"

#include <cctype>

#include "core/ProgrammingError.h"
#include "core/helper/debugHelper.h"
#include "platform/engine/Engine.h"

namespace core::helper::colorHelper {

namespace {

struct State {
    nlohmann::json table = nlohmann::json::object();
    bool loaded = false;
};

State& state() {
    static State s;
    return s;
}

// Reads the table once, when a resource directory is known.
const nlohmann::json& table() {
    State& s = state();
    if (!s.loaded && platform::Engine::exists()) {
        // Set before the read, so a failed read is reported once and not tried again. Without an
        // engine it stays false and a later call can still load.
        s.loaded = true;
        std::string error;
        auto json = platform::Engine::current().files().readJson(COLOR_FILE, platform::Directory::Resource, &error);
        if (json && json->is_object()) {
            s.table = std::move(*json);
        } else {
            debugHelper::print("colorHelper: cannot read " + std::string(COLOR_FILE) + ": " + error);
        }
    }
    return s.table;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool isHexColor(const std::string& value) {
    if (value.size() != 6) return false;
    for (char c : value)
        if (hexDigit(c) < 0) return false;
    return true;
}

std::string getColor(const std::optional<std::string>& colorNameOrHexValue) {
    const auto& t = table();
    const std::string name = colorNameOrHexValue.value_or("red");
    auto it = t.find(name);
    if (it != t.end() && it->is_string()) return it->get<std::string>();
    if (!colorNameOrHexValue) return "FF0000";
    // An unknown name passes through unchecked here; getRGBAColor() is where it is rejected.
    return name;
}

RGBA getRGBAColor(const std::optional<std::string>& colorNameOrHexValue, double alpha) {
    const std::string hex = getColor(colorNameOrHexValue);
    if (!isHexColor(hex))
        throw ProgrammingError("helper.color: '" + colorNameOrHexValue.value_or("") + "' is neither a colour name nor six hex digits");
    // The check above guarantees valid digits at indexes 0 to 5. "80" gives (8 * 16 + 0) / 255,
    // about 0.502.
    auto channel = [&](int i) { return (hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1])) / 255.0; };
    return {channel(0), channel(2), channel(4), alpha};
}

const nlohmann::json& getTable() { return table(); }

void setTable(nlohmann::json t) {
    State& s = state();
    s.table = t.is_object() ? std::move(t) : nlohmann::json::object();
    // Keeps table() from later replacing this table with the file's.
    s.loaded = true;
}

}  // namespace core::helper::colorHelper
