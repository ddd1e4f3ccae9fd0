/*
 * Turns a sprite-sheet descriptor into checked frame data with a lookup from frame name to number.
 * Loading maps the module name to a path, reads the JSON and passes it to fromJson, which rejects
 * bad records before returning an object. The lookups rely on those checks and do not repeat them.
 */
#include "game/assets/SheetInfo.h"

#include "core/ProgrammingError.h"
#include "platform/engine/Engine.h"

namespace game::assets {

std::string SheetInfo::pathOf(const std::string& moduleName) {
    std::string path = moduleName;
    for (char& c : path)
        if (c == '.') c = '/';
    return path + ".json";
}

std::shared_ptr<SheetInfo> SheetInfo::load(const std::string& moduleName) {
    if (!platform::Engine::exists()) throw core::ProgrammingError("SheetInfo: no resource directory for " + moduleName);
    std::string error;
    auto json = platform::Engine::current().files().readJson(pathOf(moduleName), platform::Directory::Resource, &error);
    if (!json) throw core::ProgrammingError("SheetInfo: cannot read " + moduleName + ": " + error);
    return fromJson(*json, moduleName);
}

std::shared_ptr<SheetInfo> SheetInfo::fromJson(const nlohmann::json& d, const std::string& name) {
    auto fail = [&](const std::string& why) {
        return core::ProgrammingError("SheetInfo " + name + ": " + why);
    };
    // The contains test must come first: operator[] on a const json object has undefined behaviour
    // for a missing key.
    if (!d.is_object() || !d.contains("sheet") || !d["sheet"].is_object()) throw fail("no sheet record");
    const auto& sheet = d["sheet"];
    if (!sheet.contains("frames") || !sheet["frames"].is_array()) throw fail("no frame list");
    auto info = std::make_shared<SheetInfo>();
    info->sheet_ = sheet;
    info->frameIndex_ = d.value("frameIndex", nlohmann::json::object());
    if (!info->frameIndex_.is_object()) throw fail("frameIndex is no record");
    try {
        // Fills options_ before the loop below, whose range check reads frameCount() from it.
        auto probe = platform::ImageSheet::fromJson("", sheet);
        info->options_ = probe->options();
    } catch (const std::exception& e) {
        throw fail(e.what());
    }
    for (auto it = info->frameIndex_.begin(); it != info->frameIndex_.end(); ++it) {
        if (!it->is_number_integer()) throw fail("frame number of " + it.key() + " is no whole number");
        const int index = it->get<int>();
        if (index < 1 || index > info->frameCount()) throw fail("frame " + it.key() + " out of range");
        // Numbers start at 1 and the vector at 0, so a name mapped to 3 labels frames[2]. If two
        // names share a number, the later one in iteration order stays on the frame, yet
        // getFrameIndex finds both.
        info->options_.frames[static_cast<std::size_t>(index - 1)].name = it.key();
    }
    return info;
}

std::optional<int> SheetInfo::getFrameIndex(const std::string& name) const {
    auto it = frameIndex_.find(name);
    if (it == frameIndex_.end()) return std::nullopt;
    return it->get<int>();
}

const platform::SheetFrame* SheetInfo::frame(int index) const {
    if (index < 1 || index > frameCount()) return nullptr;
    return &options_.frames[static_cast<std::size_t>(index - 1)];
}

}  // namespace game::assets
