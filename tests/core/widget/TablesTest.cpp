// The colour and text-style tables as the program ships them, and their fallbacks.
#include <gtest/gtest.h>

#include "core/ProgrammingError.h"
#include "core/helper/colorHelper.h"
#include "core/helper/textHelper.h"
#include "core/widget/WidgetFixture.h"

namespace color = core::helper::colorHelper;
namespace text = core::helper::textHelper;

namespace {

// Reads the colour and text-style tables through the helper functions the program uses, on an
// engine started over the real resource directory, so a name dropped from the shipped tables fails
// here. The tests go from the names the tables must hold, through single lookups with their
// fallbacks, to text configurations merged from a preset and custom values. Fallback results are
// compared with other table entries where one exists, so a changed colour or size value alone does
// not break them.
class TablesTest : public widgettest::EngineTest {};

TEST_F(TablesTest, ShippedTablesHoldEveryNameTheProgramUses) {
    for (const char* name : {"black", "beige", "darkGrey", "white", "red", "lightGreen", "lightRed", "blue", "yellow", "green"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(color::isHexColor(color::getColor(name)));
        // getColor hands an unknown name back unchanged, so a result equal to the name means the
        // entry is missing.
        EXPECT_NE(color::getColor(name), name);
    }
    const auto& sizes = text::getConfig().at("size");
    for (const char* name : {"text", "header1", "header2", "header3", "header4", "info", "input", "scaling", "scaling_header1",
                             "scaling_header2", "scaling_header3", "bigCardValues", "compactCardValues", "combatEffectNumber"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(sizes.contains(name));
    }
    // Sizes used for texts without a box must not be fitted (they would come out at size 1).
    for (const char* name : {"text", "header1", "header2", "header3", "header4", "info", "bigCardValues"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(sizes.at(name).contains("fixed"));
    }
    const auto& fonts = text::getConfig().at("font");
    for (const char* type : {"default", "number", "info", "text"}) EXPECT_TRUE(fonts.contains(type)) << type;
}

TEST_F(TablesTest, ColourLookupsAndFallbacks) {
    struct Case {
        std::optional<std::string> in;
        std::string out;
    } cases[] = {
        {"white", color::getTable().at("white").get<std::string>()},
        {"f9f3e9", "f9f3e9"},   // not a name: passes through
        {"notAColour", "notAColour"},
        {std::nullopt, color::getTable().at("red").get<std::string>()},  // no value: the table's red
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.value_or("<none>"));
        EXPECT_EQ(color::getColor(c.in), c.out);
    }

    // Each pair of hex digits becomes a channel divided by 255: ff is 1.0, 99 is 153 / 255 = 0.6
    // and 08 is 8 / 255. Alpha is 1 unless it is passed.
    const auto rgba = color::getRGBAColor("ff9908");
    EXPECT_DOUBLE_EQ(rgba.r, 1.0);
    EXPECT_DOUBLE_EQ(rgba.g, 153 / 255.0);
    EXPECT_DOUBLE_EQ(rgba.b, 8 / 255.0);
    EXPECT_DOUBLE_EQ(rgba.a, 1.0);
    EXPECT_DOUBLE_EQ(color::getRGBAColor("ff9908", 0.5).a, 0.5);
    // getColor lets a bad name through, so it is this conversion that raises; five digits are one
    // short of three pairs.
    EXPECT_THROW(color::getRGBAColor("notAColour"), core::ProgrammingError);
    EXPECT_THROW(color::getRGBAColor("12345"), core::ProgrammingError);
}

TEST_F(TablesTest, SizeAndFontFallbacks) {
    const auto textEntry = text::getSize("text");
    EXPECT_EQ(text::getSize("noSuchSize"), textEntry);
    // A number is not taken as a size in points: like null, it names no entry.
    EXPECT_EQ(text::getSize(30), textEntry);
    EXPECT_EQ(text::getSize(nullptr), textEntry);
    EXPECT_NE(text::getSize("header1"), textEntry);

    EXPECT_EQ(text::getFont("noSuchFont"), text::getFont("default"));
    EXPECT_EQ(text::getFont(nullptr), text::getFont("default"));
    EXPECT_NE(text::getFont("number"), text::getFont("default"));
}

TEST_F(TablesTest, TextConfigMergesCustomValuesOverThePreset) {
    const auto info = text::getTextConfig("info", {{"fontColor", "white"}, {"width", 200}});
    // Given values win over the preset, and keys left out, such as fontType and fontSize, keep the
    // preset's.
    EXPECT_EQ(info.at("fontColor"), "white");
    EXPECT_EQ(info.at("width"), 200);
    EXPECT_EQ(info.at("fontType"), "info");
    EXPECT_EQ(info.at("fontSize"), "info");
    // A name that is no preset gives "warning".
    EXPECT_EQ(text::getTextConfig("noSuchPreset"), text::getTextConfig("warning"));
    EXPECT_EQ(text::getTextConfig("noSuchPreset").at("fontColor"), "red");
}

}  // namespace
