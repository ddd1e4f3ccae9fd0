// Fuzzes the merging of translation differences and the placeholder filling: the input is a JSON
// list of differences applied to a small table, then every text is filled with fixed params.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "loca/Loca.h"
#include "platform/runtime/BoundedJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Differences arrive inside a JSON-RPC answer, which is parsed with the bounds.
    const auto parsed = platform::json::parseBounded(text);
    if (!parsed) return 0;
    const nlohmann::json& diffs = *parsed;
    nlohmann::json table = {{"general", {{"ok", "OK #amount of #amountMax"}, {"x", "#"}}}, {"c", {{"k", "v"}}}};
    if (diffs.is_array()) {
        for (const auto& d : diffs) loca::Loca::mergeDiff(table, d);
    } else {
        loca::Loca::mergeDiff(table, diffs);
    }
    if (!table.is_object()) std::abort();
    const nlohmann::json params = {{"amount", 5}, {"amountMax", "#amount"}, {"", "empty"}, {"x", 1.5}};
    for (const auto& [category, keys] : table.items()) {
        if (!keys.is_object()) std::abort();  // a merge never leaves a category that is no table
        for (const auto& [key, value] : keys.items())
            if (value.is_string()) (void)loca::Loca::fillPlaceholders(value.get<std::string>(), params);
    }
    (void)loca::Loca::countWords(table);
    (void)loca::Loca::fillPlaceholders(text, params);
    return 0;
}
