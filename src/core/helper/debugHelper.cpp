#include "core/helper/debugHelper.h"

#include <cstdio>
#include <cstdlib>

#include "core/ProgrammingError.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include <sstream>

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
    if (auto& s = sinkRef()) {
        s(line);
        return;
    }
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
}

std::string identity(const nlohmann::json& t) {
    std::ostringstream os;
    os << "table: " << static_cast<const void*>(&t);
    return os.str();
}

std::string scalarText(const nlohmann::json& v) {
    if (v.is_string()) return "\"" + v.get<std::string>() + "\"";
    if (v.is_null()) return "nil";
    return v.dump();
}

void dumpEntries(const nlohmann::json& t, const std::string& indent, std::vector<std::string>& out) {
    auto entry = [&](const std::string& key, const nlohmann::json& v) {
        std::string head = indent + "[" + key + "] => ";
        if (v.is_structured()) {
            out.push_back(head + identity(v) + " {");
            dumpEntries(v, indent + std::string(key.size() + 8, ' '), out);
            out.push_back(indent + std::string(key.size() + 6, ' ') + "}");
        } else {
            out.push_back(head + scalarText(v));
        }
    };
    if (t.is_array()) {
        for (std::size_t i = 0; i < t.size(); ++i) entry(std::to_string(i + 1), t[i]);
    } else {
        for (auto it = t.begin(); it != t.end(); ++it) entry(it.key(), it.value());
    }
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
        out.push_back("  " + (t.is_string() ? t.get<std::string>() : scalarText(t)));
        return out;
    }
    out.push_back(identity(t) + " {");
    dumpEntries(t, "  ", out);
    out.push_back("}");
    return out;
}

void printTable(const nlohmann::json& t) {
    if (isLive()) return;
    const nlohmann::json safe = redact(t);
    for (const auto& line : formatTable(safe)) writeLine(line);
}

bool isSecretKey(std::string_view key) {
    static constexpr std::string_view exact[] = {"session", "password", "pass",    "token",
                                                 "pushToken", "receipt", "Payload", "premiumData"};
    for (auto k : exact)
        if (key == k) return true;
    constexpr std::string_view suffix = "SessionHash";
    return key.size() >= suffix.size() && key.substr(key.size() - suffix.size()) == suffix;
}

nlohmann::json redact(const nlohmann::json& value) {
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = isSecretKey(it.key()) ? nlohmann::json(REDACTED) : redact(it.value());
        return out;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& v : value) out.push_back(redact(v));
        return out;
    }
    return value;
}

std::shared_ptr<platform::Rect> showDisplayRectangle(const std::shared_ptr<platform::DisplayObject>& displayObject,
                                                     const std::shared_ptr<platform::Group>& parent,
                                                     const std::string& color) {
    if (!displayObject) throw ProgrammingError("showDisplayRectangle: no display object");
    auto channel = [&](std::size_t i) -> float {
        if (color.size() < i + 2) return 1.f;
        return static_cast<float>(std::strtol(color.substr(i, 2).c_str(), nullptr, 16)) / 255.f;
    };
    auto rect = platform::Rect::create(displayObject->contentWidth(), displayObject->contentHeight());
    rect->x = displayObject->x;
    rect->y = displayObject->y;
    rect->anchorX = displayObject->anchorX;
    rect->anchorY = displayObject->anchorY;
    rect->setFillColor(0, 0, 0, 0);
    rect->strokeWidth = 3;
    rect->setStrokeColor(channel(0), channel(2), channel(4), color.size() >= 8 ? channel(6) : 1.f);
    if (parent) parent->insert(rect);
    return rect;
}

}  // namespace core::helper::debugHelper
