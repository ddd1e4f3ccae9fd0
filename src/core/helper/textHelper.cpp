/*
 * Looks up font sizes and faces in a JSON table and builds text options from built-in presets. The
 * table is one process-wide state, filled from the file on first use or by setConfig; getSize and
 * getFont reach it through member, which calls config. getTextConfig uses the presets alone and
 * does not touch the table.
 */
#include "core/helper/textHelper.h"

#include "core/helper/containerHelper.h"
#include "core/helper/debugHelper.h"
#include "platform/engine/Engine.h"

namespace core::helper::textHelper {

namespace {

struct State {
    nlohmann::json config = nlohmann::json::object();
    bool loaded = false;
};

State& state() {
    static State s;
    return s;
}

const nlohmann::json& config() {
    State& s = state();
    // Without an engine the state stays unloaded: callers get the empty object, and a later call
    // tries again.
    if (!s.loaded && platform::Engine::exists()) {
        // Set before the read, so a missing or malformed file is tried and printed once, not at
        // each lookup.
        s.loaded = true;
        std::string error;
        auto json = platform::Engine::current().files().readJson(TEXT_FILE, platform::Directory::Resource, &error);
        if (json && json->is_object()) {
            s.config = std::move(*json);
        } else {
            debugHelper::print("textHelper: cannot read " + std::string(TEXT_FILE) + ": " + error);
        }
    }
    return s.config;
}

const nlohmann::json& member(const char* key) {
    // Static because the function returns a reference to it when the section is missing or is not
    // an object.
    static const nlohmann::json empty = nlohmann::json::object();
    const auto& c = config();
    auto it = c.find(key);
    return (it != c.end() && it->is_object()) ? *it : empty;
}

// Built once and shared. The "warning" entry has to stay, since getTextConfig fetches it with at()
// for unknown names.
const nlohmann::json& presets() {
    static const nlohmann::json p = {
        {"text", {{"fontSize", "text"}, {"fontColor", "black"}, {"multiline", true}}},
        {"warning",
         {{"fontSize", "info"}, {"fontColor", "red"}, {"multiline", true}, {"horizontalAlign", "center"}}},
        {"overlayTitle",
         {{"fontSize", "header1"},
          {"fontColor", "black"},
          {"multiline", false},
          {"verticalAlign", "center"},
          {"horizontalAlign", "center"}}},
        {"info",
         {{"fontSize", "info"},
          {"fontColor", "darkGrey"},
          {"fontType", "info"},
          {"multiline", true},
          {"horizontalAlign", "left"}}},
        {"infoBig",
         {{"fontSize", "header3"},
          {"fontColor", "darkGrey"},
          {"fontType", "default"},
          {"multiline", true},
          {"horizontalAlign", "left"}}},
    };
    return p;
}

}  // namespace

nlohmann::json getSize(const nlohmann::json& sizeName) {
    const auto& sizes = member("size");
    if (sizeName.is_string()) {
        // An entry that is not an object is treated like an unknown name and falls through to
        // "text". The result is a copy, so callers can change it without touching the table.
        auto it = sizes.find(sizeName.get<std::string>());
        if (it != sizes.end() && it->is_object()) return *it;
    }
    auto text = sizes.find("text");
    if (text != sizes.end() && text->is_object()) return *text;
    return nlohmann::json::object();
}

std::string getFont(const nlohmann::json& fontName) {
    const auto& fonts = member("font");
    if (fontName.is_string()) {
        auto it = fonts.find(fontName.get<std::string>());
        if (it != fonts.end() && it->is_string()) return it->get<std::string>();
    }
    auto def = fonts.find("default");
    if (def != fonts.end() && def->is_string()) return def->get<std::string>();
    return "";
}

nlohmann::json getTextConfig(const std::string& configName, const nlohmann::json& customConfig) {
    const auto& p = presets();
    auto it = p.find(configName);
    const nlohmann::json& preset = it != p.end() ? *it : p.at("warning");
    // Null or any other value that is not an object counts as no overrides.
    const nlohmann::json custom = customConfig.is_object() ? customConfig : nlohmann::json::object();
    return containerHelper::merge(custom, preset);
}

// Refers to the live table, so a later setConfig changes what the caller sees and invalidates
// references to entries inside it.
const nlohmann::json& getConfig() { return config(); }

void setConfig(nlohmann::json c) {
    State& s = state();
    s.config = c.is_object() ? std::move(c) : nlohmann::json::object();
    // Keeps config() from reading the file over this table, even if it was set before an engine
    // existed.
    s.loaded = true;
}

}  // namespace core::helper::textHelper
