/*
 * Formats and writes diagnostic lines, with the environment and the sink as process-wide state.
 * print() and printTable() return early in "live", and otherwise send their lines through
 * writeLine() to the sink or standard error. printTable() first makes a redacted copy and then
 * formats that, because formatTable() itself hides nothing. Depth, line and text limits keep a
 * dump of large data bounded.
 */
#include "core/helper/debugHelper.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/ProgrammingError.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace core::helper::debugHelper {
namespace {

std::string& environmentRef() {
    static std::string env = "live";
    return env;
}

Sink& sinkRef() {
    static Sink sink;
    return sink;
}

void writeLine(const std::string& line) {
    // An empty sink means standard error, which is how resetSink() restores the default.
    if (auto& s = sinkRef()) {
        s(line);
        return;
    }
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
}

// Records and lists are named by this label: the dump shows no memory addresses.
constexpr const char* TABLE_LABEL = "table";
constexpr const char* ELLIPSIS = "...";

std::string clipped(std::string text) {
    // The limit counts bytes, and the dots come on top of it.
    if (text.size() > MAX_PRINT_TEXT) {
        text.resize(MAX_PRINT_TEXT);
        text += ELLIPSIS;
    }
    return text;
}

std::string scalarText(const nlohmann::json& v) {
    if (v.is_string()) return "\"" + clipped(v.get<std::string>()) + "\"";
    if (v.is_null()) return "nil";
    return v.dump();
}

// Appends the entries of `t`, `depth` levels below the top, until the line bound is reached.
void dumpEntries(const nlohmann::json& t, const std::string& indent, std::size_t depth, std::vector<std::string>& out) {
    auto entry = [&](const std::string& key, const nlohmann::json& v) {
        // Tested before each entry, so the closing lines of open levels can go past the bound.
        if (out.size() >= MAX_PRINT_LINES) return false;
        std::string head = indent + "[" + clipped(key) + "] => ";
        if (!v.is_structured()) {
            out.push_back(head + scalarText(v));
        } else if (v.empty()) {
            out.push_back(head + TABLE_LABEL + " {}");
        } else if (depth + 1 >= MAX_PRINT_DEPTH) {
            // Entries of the top table have depth 0, so a filled table found at depth 15 is the
            // first to be collapsed (15 + 1 = 16).
            out.push_back(head + TABLE_LABEL + " { " + ELLIPSIS + " }");
        } else {
            out.push_back(head + TABLE_LABEL + " {");
            // The text before the label is the key plus 6 characters: "[ab] => " has 8. The
            // closing brace goes under the label, and nested entries 2 further in.
            dumpEntries(v, indent + std::string(key.size() + 8, ' '), depth + 1, out);
            out.push_back(indent + std::string(key.size() + 6, ' ') + "}");
        }
        return true;
    };
    bool complete = true;
    if (t.is_array()) {
        // List positions are shown from 1, so element 0 prints as [1].
        for (std::size_t i = 0; i < t.size() && complete; ++i) complete = entry(std::to_string(i + 1), t[i]);
    } else {
        for (auto it = t.begin(); it != t.end() && complete; ++it) complete = entry(it.key(), it.value());
    }
    // Past the line bound each open level ends with one "..." line and its closing brace.
    if (!complete) out.push_back(indent + ELLIPSIS);
}

nlohmann::json redactBelow(const nlohmann::json& value, std::size_t depth) {
    if (!value.is_structured()) return value;
    // Limits the recursion. Scalars have already returned, so only a table at depth 32 is replaced
    // by the label.
    if (depth >= MAX_REDACT_DEPTH) return TABLE_LABEL;
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        // A secret key hides its whole value, nested tables included. Only keys decide, so text in
        // a list or standing alone is copied as it is.
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = isSecretKey(it.key()) ? nlohmann::json(REDACTED) : redactBelow(it.value(), depth + 1);
        return out;
    }
    nlohmann::json out = nlohmann::json::array();
    for (const auto& v : value) out.push_back(redactBelow(v, depth + 1));
    return out;
}

}  // namespace

void setEnvironment(std::string environment) { environmentRef() = std::move(environment); }
const std::string& getEnvironment() { return environmentRef(); }
bool isLive() { return environmentRef() == "live"; }

void setSink(Sink sink) { sinkRef() = std::move(sink); }
void resetSink() { sinkRef() = nullptr; }

void print(std::string_view text) {
    if (isLive()) return;
    writeLine(std::string(text));
}

void print(const nlohmann::json& object) {
    if (!object.is_string()) return;
    print(std::string_view(object.get_ref<const std::string&>()));
}

std::vector<std::string> formatTable(const nlohmann::json& t) {
    std::vector<std::string> out;
    if (!t.is_structured()) {
        // A lone text is written without quotes, unlike texts inside a table.
        out.push_back("  " + (t.is_string() ? clipped(t.get<std::string>()) : scalarText(t)));
        return out;
    }
    out.push_back(std::string(TABLE_LABEL) + " {");
    dumpEntries(t, "  ", 0, out);
    out.push_back("}");
    return out;
}

void printTable(const nlohmann::json& t) {
    if (isLive()) return;
    // Must come before formatting, while the keys that mark secrets are still separate from their
    // values.
    const nlohmann::json safe = redact(t);
    for (const auto& line : formatTable(safe)) writeLine(line);
}

bool isSecretKey(std::string_view key) {
    std::string lower(key);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::string_view exact[] = {"session", "password", "pass",    "token",
                                                 "pushtoken", "receipt", "payload", "premiumdata"};
    // Whole keys are compared, so "passport" is not matched by "pass".
    for (auto k : exact)
        if (lower == k) return true;
    constexpr std::string_view suffix = "sessionhash";
    // The size test comes first because the subtraction would wrap for shorter keys.
    // "userSessionHash" has 15 characters and the suffix 11, so the part from index 4 is compared.
    return lower.size() >= suffix.size() && std::string_view(lower).substr(lower.size() - suffix.size()) == suffix;
}

nlohmann::json redact(const nlohmann::json& value) { return redactBelow(value, 0); }

std::shared_ptr<platform::Rect> showDisplayRectangle(const std::shared_ptr<platform::DisplayObject>& displayObject,
                                                     const std::shared_ptr<platform::Group>& parent,
                                                     const std::string& color) {
    if (!displayObject) throw ProgrammingError("showDisplayRectangle: no display object");
    auto channel = [&](std::size_t i) -> float {
        // A channel whose digits are missing counts as full, so "FF" alone gives white.
        if (color.size() < i + 2) return 1.f;
        return static_cast<float>(std::strtol(color.substr(i, 2).c_str(), nullptr, 16)) / 255.f;
    };
    auto rect = platform::Rect::create(displayObject->contentWidth(), displayObject->contentHeight());
    // Position and anchor are copied once; the outline does not follow later moves of the object.
    rect->x = displayObject->x;
    rect->y = displayObject->y;
    rect->anchorX = displayObject->anchorX;
    rect->anchorY = displayObject->anchorY;
    rect->setFillColor(0, 0, 0, 0);
    rect->strokeWidth = 3;
    // "FF8000" gives 1, about 0.502 and 0, with full opacity as there is no fourth pair.
    rect->setStrokeColor(channel(0), channel(2), channel(4), color.size() >= 8 ? channel(6) : 1.f);
    if (parent) parent->insert(rect);
    return rect;
}

}  // namespace core::helper::debugHelper
