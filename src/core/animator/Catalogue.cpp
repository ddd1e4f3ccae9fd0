/*
 * Checks names from layouts against what the platform and the code support, and records the faults
 * found. The DocumentReport methods share one set of keys for the whole process, which is how a
 * fault is logged once even when several report objects meet it. Method calls go through
 * MethodTable, which the constants at the end of the code fill as they are constructed; find()
 * then picks an entry by method name and by the object's dynamic type.
 */
#include "core/animator/Catalogue.h"

#include <filesystem>
#include <set>

#include "core/AssetLoader.h"
#include "core/helper/debugHelper.h"

#include "core/helper/errorReport.h"
#include "core/widget/Text.h"
#include "platform/display/Sprite.h"
#include "platform/render/Filters.h"
#include "platform/runtime/Transitions.h"

namespace core::animator {

namespace {
// Holds the keys of both warn() and missingFile(), so reset() clears both kinds together.
std::set<std::string>& reported() {
    static std::set<std::string> r;
    return r;
}

std::optional<std::string> textArgument(const ClassArguments& a, std::size_t i) {
    return i < a.size() ? toText(a[i]) : std::nullopt;
}
}  // namespace

void DocumentReport::warn(const std::string& path, const std::string& message) const {
    // The message is part of the key, so two different faults at the same path are both logged.
    if (!reported().insert(file_ + "\n" + path + "\n" + message).second) return;
    core::helper::errorReport::logWarning("Animator: " + message, {{"file", file_}, {"path", path}});
}

void DocumentReport::missingFile(const std::string& path, const std::string& assetPath) const {
    if (core::helper::debugHelper::isLive()) return;
    const auto file = core::AssetLoader::instance().resolve(assetPath);
    std::error_code error;
    // The error_code overload does not throw when the file cannot be queried; such a file counts
    // as missing.
    if (!file.empty() && std::filesystem::is_regular_file(file, error)) return;
    // The key holds neither layout file nor path, so an image missing from two layouts is logged
    // for the first one only. It is inserted after the existence test, so files that are found
    // leave no key.
    if (!reported().insert("\nmissing\n" + assetPath).second) return;
    core::helper::errorReport::logWarning("Trying to load non-existing image",
                                          {{"file", file_}, {"path", path}, {"image", assetPath}});
}

void DocumentReport::reset() { reported().clear(); }

namespace catalogue {

bool isEasing(const std::string& name) { return platform::Transitions::easing(name) != nullptr; }

std::optional<platform::BlendMode> blendMode(const std::string& name) { return platform::blendModeFromName(name); }

bool isFilter(const std::string& name) { return !name.empty() && platform::findFilter(name) != nullptr; }

// A parameter can go by several keys, and a match with one of them is enough. An unknown filter
// has no parameters.
bool filterHasParam(const std::string& filter, const std::string& param) {
    auto def = platform::findFilter(filter);
    if (!def) return false;
    for (const auto& p : def->params)
        for (const auto& k : p.keys)
            if (k == param) return true;
    return false;
}

bool isDisplayProperty(const std::string& name) {
    static const std::set<std::string> names{
        "x",      "y",      "xScale",     "yScale",     "alpha",   "rotation", "width",   "height",  "anchorX",
        "anchorY", "maskX", "maskY",      "maskScaleX", "maskScaleY", "ax",     "ay",      "rx",      "ry",
        "bx",     "by",     "path.x1",    "path.y1",    "path.x2", "path.y2",  "path.x3", "path.y3", "path.x4",
        "path.y4"};
    return names.count(name) != 0;
}

bool isTransitionParameter(const std::string& name) {
    return name == "time" || name == "delay" || name == "iterations" || name == "transition" || name == "delta";
}

// An empty prefix means the object itself and differs from none, which means an unsupported path.
// Put before a property name, the prefix gives the full name: ["path"] with "x1" gives "path.x1".
// The order of elements counts, so ["effect", "fill"] gives none.
std::optional<std::string> targetPrefix(const nlohmann::json& target) {
    if (target.is_null() || (target.is_array() && target.empty())) return std::string();
    if (target == nlohmann::json::array({"fill", "effect"})) return std::string("fill.effect.");
    if (target == nlohmann::json::array({"path"})) return std::string("path.");
    return std::nullopt;
}

}  // namespace catalogue

// The function-local static is created on first use, so registrars in any source file can add
// methods during static initialization, whatever the order of the files.
MethodTable& MethodTable::instance() {
    static MethodTable t;
    return t;
}

// The result points into entries_, and a later add() may move the entries, so it should be used at
// once and not stored.
const MethodTable::Call* MethodTable::find(platform::DisplayObject& object, const std::string& method) const {
    // Runs backwards so that the latest registration wins. isA is a dynamic_cast, so an entry for
    // a base class also matches objects of derived classes.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->method == method && it->isA(&object)) return &it->call;
    return nullptr;
}

namespace {
using platform::DisplayObject;
// Registered for DisplayObject, so these match display objects of any type; arguments listed in
// the layout are ignored.
const MethodRegistrar<DisplayObject> toFront("toFront", [](DisplayObject& o, const ClassArguments&) { o.toFront(); });
const MethodRegistrar<DisplayObject> toBack("toBack", [](DisplayObject& o, const ClassArguments&) { o.toBack(); });
const MethodRegistrar<DisplayObject> removeSelf("removeSelf",
                                                [](DisplayObject& o, const ClassArguments&) { o.removeSelf(); });
const MethodRegistrar<platform::Sprite> spritePlay("play", [](platform::Sprite& s, const ClassArguments&) { s.play(); });
const MethodRegistrar<platform::Sprite> spritePause("pause",
                                                    [](platform::Sprite& s, const ClassArguments&) { s.pause(); });
// A missing or non-numeric first argument leaves the frame as it is.
const MethodRegistrar<platform::Sprite> spriteFrame("setFrame", [](platform::Sprite& s, const ClassArguments& a) {
    if (!a.empty())
        if (auto n = toNumber(a[0])) s.setFrame(static_cast<int>(*n));
});
// textArgument() converts numbers as well, so a layout may pass 5 as well as "5"; with no usable
// argument the text stays unchanged.
const MethodRegistrar<core::widget::Text> textSet("setText", [](core::widget::Text& t, const ClassArguments& a) {
    if (auto s = textArgument(a, 0)) t.setText(*s, true);
});
const MethodRegistrar<core::widget::Text> textColor("setFontColor", [](core::widget::Text& t, const ClassArguments& a) {
    if (auto s = textArgument(a, 0)) t.setFontColor(*s);
});
}  // namespace

}  // namespace core::animator
