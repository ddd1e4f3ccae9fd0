#pragma once
// A sprite-sheet descriptor: the frames of one atlas image in points (numbered from 1), the
// sheet's content size and the index from frame name to frame number. Descriptors are JSON files
// beside their images; the module "game.assets.img.ui.buttons.text" is the file
// "game/assets/img/ui/buttons/text.json" of the resource directory:
//   {"sheet": {"frames": [{"x", "y", "width", "height", "sourceX"?, ...}], "sheetContentWidth",
//    "sheetContentHeight"}, "frameIndex": {"name": number}}
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/ImageSheet.h"

namespace game::assets {

class SheetInfo {
public:
    // The descriptor module of that name, read from the resources. A missing or malformed
    // descriptor is a ProgrammingError.
    static std::shared_ptr<SheetInfo> load(const std::string& moduleName);
    // A descriptor record; a record of another shape is a ProgrammingError.
    static std::shared_ptr<SheetInfo> fromJson(const nlohmann::json& descriptor, const std::string& name = "");

    // "game.assets.img.ui.buttons.text" -> "game/assets/img/ui/buttons/text.json".
    static std::string pathOf(const std::string& moduleName);

    // The sheet record handed to the image-sheet loader.
    const nlohmann::json& getSheet() const { return sheet_; }
    // The number of the frame of that name, nothing for a name the sheet lacks.
    std::optional<int> getFrameIndex(const std::string& name) const;

    // A frame of the sheet (from 1); null when out of range.
    const platform::SheetFrame* frame(int index) const;
    double sheetContentWidth() const { return options_.sheetContentWidth.value_or(0); }
    double sheetContentHeight() const { return options_.sheetContentHeight.value_or(0); }
    int frameCount() const { return static_cast<int>(options_.frames.size()); }
    // The frames with their names, for the image-sheet loader.
    const platform::SheetOptions& sheetOptions() const { return options_; }

private:
    nlohmann::json sheet_;
    nlohmann::json frameIndex_;
    platform::SheetOptions options_;
};

using SheetInfoPtr = std::shared_ptr<SheetInfo>;

}  // namespace game::assets
