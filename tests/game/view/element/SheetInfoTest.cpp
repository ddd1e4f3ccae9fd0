// Sprite-sheet descriptors: reading, frame numbers, malformed records.
#include <gtest/gtest.h>

#include "core/ProgrammingError.h"
#include "core/widget/WidgetFixture.h"
#include "game/assets/SheetInfo.h"

using game::assets::SheetInfo;

namespace {

class SheetInfoTest : public widgettest::EngineTest {};

// Frame numbers start at 1: "b" maps to 2, which is the second frame with x 12. Asking for an
// unknown name or a number past the end gives an empty result and does not throw.
TEST_F(SheetInfoTest, RecordFramesAndIndex) {
    const nlohmann::json d = {
        {"sheet",
         {{"frames", {{{"x", 0}, {"y", 0}, {"width", 10}, {"height", 20}}, {{"x", 12}, {"y", 0}, {"width", 30}, {"height", 20}}}},
          {"sheetContentWidth", 42},
          {"sheetContentHeight", 20}}},
        {"frameIndex", {{"a", 1}, {"b", 2}}},
    };
    auto info = SheetInfo::fromJson(d, "test");
    EXPECT_EQ(info->getFrameIndex("b"), 2);
    EXPECT_EQ(info->getFrameIndex("missing"), std::nullopt);
    EXPECT_EQ(info->frame(2)->x, 12);
    // The frame records carry no name; it comes from the frame index, read backwards from number
    // to name.
    EXPECT_EQ(info->frame(2)->name, "b");
    EXPECT_EQ(info->frame(3), nullptr);
    EXPECT_EQ(info->sheetContentWidth(), 42);
    EXPECT_EQ(info->getSheet(), d["sheet"]);
    // Dots become directory separators and the json ending is added.
    EXPECT_EQ(SheetInfo::pathOf("game.assets.img.effect.card.drop"), "game/assets/img/effect/card/drop.json");
}

// The bad records are, in order: an array where an object is needed, an index without a sheet, an
// index pointing at frame 2 of a single frame, and a frame number given as text.
TEST_F(SheetInfoTest, MalformedDescriptorsAreProgrammingErrors) {
    const nlohmann::json frames = {{{"x", 0}, {"y", 0}, {"width", 10}, {"height", 20}}};
    const nlohmann::json bad[] = {
        nlohmann::json::array(),
        {{"frameIndex", {{"a", 1}}}},
        {{"sheet", {{"frames", frames}}}, {"frameIndex", {{"a", 2}}}},
        {{"sheet", {{"frames", frames}}}, {"frameIndex", {{"a", "one"}}}},
    };
    for (const auto& d : bad) EXPECT_THROW(SheetInfo::fromJson(d, "bad"), core::ProgrammingError) << d.dump();
    // A sheet that does not exist is reported in the same way as a malformed one.
    EXPECT_THROW(SheetInfo::load("game.assets.img.ui.buttons.noSuchSheet"), core::ProgrammingError);
}

// Checks the real descriptors, so a regenerated sheet with other frame sizes fails here. The
// slashes in a frame name are part of one key, not a path.
TEST_F(SheetInfoTest, GeneratedButtonSheetsHoldTheBindingFrameSizes) {
    struct Case {
        const char* sheet;
        const char* frame;
        double w, h;
    } cases[] = {
        {"text", "middle/gold/off", 258, 76},   {"text", "small/grey/pressed", 100, 52}, {"text", "deck/active", 144, 28},
        {"arrow", "left/inactive", 86, 84},     {"arrow", "right/blue/pressed", 86, 80}, {"icon", "arrow_vivid/active", 56, 106},
        {"icon", "popup_close_flat/pressed", 34, 34}, {"main", "pvp/on", 140, 140},      {"main", "library/active", 98, 98},
        {"navigation", "shop/off", 98, 98},     {"round", "delete/pressed", 86, 86},     {"settings", "privacy_policy", 76, 76},
        {"switch", "filter/all/off/pressed", 54, 54},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.frame);
        auto info = SheetInfo::load(std::string("game.assets.img.ui.buttons.") + c.sheet);
        const auto index = info->getFrameIndex(c.frame);
        // Stops before the empty result would be dereferenced below.
        ASSERT_TRUE(index);
        const auto* f = info->frame(*index);
        EXPECT_EQ(f->width, c.w);
        EXPECT_EQ(f->height, c.h);
        // A frame reaching past the sheet's content would cover an area outside the image.
        EXPECT_LE(f->x + f->width, info->sheetContentWidth());
        EXPECT_LE(f->y + f->height, info->sheetContentHeight());
    }
}

}  // namespace
