/*
 * Reads the campaign map's JSON, checks it and keeps it as a document together with a few decoded
 * numbers. decode() does the checking in one pass and stops at the first problem, with the reason
 * in error_. Only a full pass sets valid_, and the accessors for the document's parts return null
 * or nothing without it. Zoom values are rewritten inside the document while it is checked, so
 * config no longer holds the file's own numbers.
 */
#include "game/view/component/campaign/CampaignConfig.h"

#include <cmath>
#include <cstdio>

#include "core/helper/errorReport.h"
#include "core/helper/ioHelper.h"
#include "game/model/Number.h"
#include "platform/runtime/BoundedJson.h"

namespace game::view::component::campaign {

namespace {
constexpr int MAX_TILES_PER_AXIS = 16;
constexpr const char* STATUSES[] = {"active", "tutorial", "easy", "medium", "hard"};
}  // namespace

CampaignConfig::CampaignConfig(const std::string& path) {
    auto text = core::helper::ioHelper::readFile(path);
    if (!text) {
        error_ = "unreadable";
        return;
    }
    if (!decode(*text)) core::helper::errorReport::logError("error reading campaign: " + error_, path);
}

CampaignConfig CampaignConfig::fromText(const std::string& text, const std::string& origin) {
    // The Raw constructor skips reading a file, leaving an empty object for decode() to fill.
    CampaignConfig c(Raw{});
    if (!c.decode(text)) core::helper::errorReport::logError("error reading campaign: " + c.error_, origin);
    return c;
}

bool CampaignConfig::decode(const std::string& text) {
    // Empties the document on failure, so that no partly checked or partly scaled configuration
    // remains.
    auto fail = [this](std::string why) {
        error_ = std::move(why);
        valid_ = false;
        config = nlohmann::json::object();
        return false;
    };
    std::string why;
    auto doc = platform::json::parseBounded(text, {.maxBytes = MAX_BYTES, .maxDepth = MAX_DEPTH}, &why);
    if (!doc) return fail(why);
    if (!doc->is_object()) return fail("not an object");
    config = std::move(*doc);
    // Indexing a key that is not there adds a null to the document, which the object test then
    // turns down; the same holds for zoom, flagImages and battleSets below.
    const auto& map = config["mapImage"];
    if (!map.is_object()) return fail("no mapImage");
    auto w = model::numberField(map, "width"), h = model::numberField(map, "height");
    if (!w || !h || *w <= 0 || *h <= 0) return fail("mapImage needs a width and a height above 0");
    auto tx = model::toIndex(map.value("tilesX", nlohmann::json())), ty = model::toIndex(map.value("tilesY", nlohmann::json()));
    if (!tx || !ty || *tx < 1 || *ty < 1 || *tx > MAX_TILES_PER_AXIS || *ty > MAX_TILES_PER_AXIS)
        return fail("mapImage needs whole tilesX and tilesY from 1 to 16");
    if (!map.contains("path") || !map["path"].is_string()) return fail("mapImage needs a path");
    mapWidth_ = *w;
    mapHeight_ = *h;
    tilesX_ = *tx;
    tilesY_ = *ty;
    const auto& zoom = config["zoom"];
    if (!zoom.is_object()) return fail("no zoom");
    // For a map 1536 high the factor is 768 / 1536 = 0.5, so a file zoom of 1 becomes 0.5 and the
    // map is drawn 768 high. The height is known to be above 0 here.
    const double factor = DESIGN_HEIGHT / mapHeight_;
    for (const char* key : {"min", "max", "default", "lodSwitch"}) {
        auto v = model::numberField(zoom, key);
        if (!v || *v <= 0 || !std::isfinite(*v)) return fail(std::string("zoom needs ") + key + " above 0");
        config["zoom"][key] = *v * factor;
    }
    zooms_ = {config["zoom"]["min"].get<double>(), config["zoom"]["max"].get<double>(),
              config["zoom"]["default"].get<double>(), config["zoom"]["lodSwitch"].get<double>()};
    // The default may equal the maximum but has to lie strictly above the minimum.
    if (!(zooms_.min < zooms_.def) || zooms_.max < zooms_.def) return fail("zoom needs min < default <= max");
    const auto& flags = config["flagImages"];
    for (const char* kind : {"far", "near"}) {
        if (!flags.is_object() || !flags.contains(kind) || !flags[kind].is_object()) return fail(std::string("no flagImages.") + kind);
        // Both kinds need a path for each status, so a flag using the map-wide images finds a
        // picture for any of them.
        for (const char* status : STATUSES)
            if (!flags[kind].contains(status) || !flags[kind][status].is_object() || !flags[kind][status].contains("path") ||
                !flags[kind][status]["path"].is_string())
                return fail(std::string("flagImages.") + kind + " lacks " + status);
    }
    if (!config["battleSets"].is_array()) return fail("no battleSets");
    // Only the position is required of an entry, and the number of entries is not checked;
    // getBattleSet() gives none past the end.
    for (const auto& entry : config["battleSets"])
        if (!entry.is_object() || !model::numberField(entry, "x") || !model::numberField(entry, "y"))
            return fail("every battle set needs x and y");
    valid_ = true;
    error_.clear();
    return true;
}

nlohmann::json* CampaignConfig::getBattleSet(int index) {
    // Negative indexes are turned away before the cast to an unsigned type, where they would
    // become huge.
    if (!valid_ || index < 0) return nullptr;
    auto& sets = config["battleSets"];
    // Entry index + TUTORIAL_OFFSET counted from 1 is element `index` of the array.
    const auto at = static_cast<std::size_t>(index + TUTORIAL_OFFSET - 1);
    // The pointer leads into config itself, so changes made through it stay; it must not be used
    // after the array is resized or replaced.
    return at < sets.size() ? &sets[at] : nullptr;
}

const nlohmann::json& CampaignConfig::member(const char* key) const {
    // A lasting null value, so that a reference can be returned even when there is no such member.
    static const nlohmann::json none;
    if (!valid_) return none;
    auto it = config.find(key);
    return it == config.end() ? none : *it;
}

// Level 1 and index 7 give "LOD01/background_7.jpg" after the map's path. No separator is added,
// so a path naming a directory has to end with a slash.
std::string CampaignConfig::tileFile(int level, int index) const {
    // Two ints of up to 11 characters and the fixed 19 make 41 at most, so the name fits with its
    // terminator.
    char buf[48];
    std::snprintf(buf, sizeof buf, "LOD%02d/background_%d.jpg", level, index);
    return (valid_ ? getMapConfig()["path"].get<std::string>() : std::string()) + buf;
}

}  // namespace game::view::component::campaign
