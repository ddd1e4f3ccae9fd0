// The campaign map's configuration: the shipped file, the zoom scaling, the set index offset, the
// detail level switch and the refusal of unusable documents.
#include <gtest/gtest.h>

#include "game/view/ViewFixture.h"
#include "game/view/component/campaign/CampaignConfig.h"

namespace {

using game::view::component::campaign::CampaignConfig;

// Checks how a campaign configuration is accepted, adjusted and refused. The tests build it from
// the default source, from a named file and from JSON text through fromText. An accepted document
// then answers for zooms, battle sets, tile names and the detail level. A refused one stays
// queryable but holds no data, and leaves one message in the fixture's report list.
class CampaignConfigTest : public gameviewtest::ViewTest {};

const char* MINIMAL = R"({
  "mapImage": {"width": 2000, "height": 1536, "tilesX": 3, "tilesY": 2, "path": "p/"},
  "zoom": {"min": 1, "max": 4, "default": 2, "lodSwitch": 3},
  "flagImages": {"far": {"active": {"path": "a"}, "tutorial": {"path": "t"}, "easy": {"path": "e"},
                         "medium": {"path": "m"}, "hard": {"path": "h"}},
                 "near": {"active": {"path": "a"}, "tutorial": {"path": "t"}, "easy": {"path": "e"},
                          "medium": {"path": "m"}, "hard": {"path": "h"}}},
  "battleSets": [{"x": 1, "y": 2}, {"x": 10, "y": 20}]
})";

TEST_F(CampaignConfigTest, ShippedFileHoldsTheTutorialSetAndFortySetsWithUsableZooms) {
    CampaignConfig config;
    ASSERT_TRUE(config.isValid()) << config.getError();
    for (int set = 0; set <= 40; ++set) EXPECT_NE(config.getBattleSet(set), nullptr) << set;
    EXPECT_EQ(config.getBattleSet(41), nullptr);
    // Indexes outside the list, negative ones included, give a null pointer, so callers have to
    // test the result before reading it.
    EXPECT_EQ(config.getBattleSet(-1), nullptr);
    const auto z = config.getZoomLevels();
    EXPECT_LT(z.min, z.def);
    EXPECT_LE(z.def, z.max);
    EXPECT_TRUE(reports.empty());
}

TEST_F(CampaignConfigTest, ZoomsAreScaledByDesignHeightOverMapHeightAndSetsAreOffsetByOne) {
    auto config = CampaignConfig::fromText(MINIMAL, "fixture");
    ASSERT_TRUE(config.isValid()) << config.getError();
    const auto z = config.getZoomLevels();
    // The map is 1536 high against a design height of 768, a factor of 0.5: the default 2 becomes
    // 1 and the switch 3 becomes 1.5.
    EXPECT_DOUBLE_EQ(z.min, 0.5);
    EXPECT_DOUBLE_EQ(z.max, 2);
    EXPECT_DOUBLE_EQ(z.def, 1);
    EXPECT_DOUBLE_EQ(z.lodSwitch, 1.5);
    // The scaled values also replace those in the stored document, so raw JSON and getZoomLevels()
    // agree.
    EXPECT_DOUBLE_EQ(config.getZoomLevels().min, config.config["zoom"]["min"].get<double>());
    ASSERT_NE(config.getBattleSet(0), nullptr);
    EXPECT_EQ((*config.getBattleSet(0))["x"], 1);
    EXPECT_EQ((*config.getBattleSet(1))["x"], 10);
    EXPECT_EQ(config.getBattleSet(2), nullptr);
    EXPECT_EQ(config.tileFile(0, 0), "p/LOD00/background_0.jpg");
    EXPECT_EQ(config.tileFile(2, 35), "p/LOD02/background_35.jpg");
}

TEST_F(CampaignConfigTest, DetailLevelTwoOnlyAboveTheSwitch) {
    auto config = CampaignConfig::fromText(MINIMAL, "fixture");
    // The fixture's switch is 1.5 after scaling and the comparison is strict, so exactly 1.5 still
    // gives level 1.
    const struct {
        double zoom;
        int level;
    } cases[] = {{0.5, 1}, {1.49, 1}, {1.5, 1}, {1.5001, 2}, {2, 2}};
    for (const auto& c : cases) EXPECT_EQ(config.getLodLevelFromZoom(c.zoom), c.level) << c.zoom;
}

TEST_F(CampaignConfigTest, UnusableDocumentsAreRefusedAndReported) {
    // Parses the fixture anew on each call, so a case carries just its own change.
    auto edit = [](auto change) {
        auto doc = nlohmann::json::parse(MINIMAL);
        change(doc);
        return doc.dump();
    };
    // Well-formed JSON, but 40 arrays deep and without an object at the top.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // A minimum of 2 equals the fixture's default, which is refused because the minimum has to lie
    // strictly below it.
    const std::string cases[] = {
        "not json",
        "[1, 2]",
        deep,
        edit([](auto& d) { d.erase("mapImage"); }),
        edit([](auto& d) { d["mapImage"]["height"] = 0; }),
        edit([](auto& d) { d["mapImage"]["tilesX"] = 1.5; }),
        edit([](auto& d) { d["mapImage"]["tilesY"] = 5000; }),
        edit([](auto& d) { d["zoom"]["default"] = "x"; }),
        edit([](auto& d) { d["zoom"]["min"] = 2; }),
        edit([](auto& d) { d["flagImages"]["near"].erase("hard"); }),
        edit([](auto& d) { d["battleSets"] = {{{"x", 1}}}; }),
    };
    for (const auto& text : cases) {
        // Cleared per case, so the count of one below belongs to this document alone.
        reports.clear();
        auto config = CampaignConfig::fromText(text, "fixture");
        EXPECT_FALSE(config.isValid()) << text;
        EXPECT_EQ(config.getBattleSet(0), nullptr) << text;
        EXPECT_TRUE(config.getMapConfig().is_null()) << text;
        ASSERT_EQ(reports.size(), 1u) << text;
        // Searching backwards from position 0 can match just at the start, which makes this a
        // prefix test.
        EXPECT_EQ(reports[0].rfind("error reading campaign: ", 0), 0u) << reports[0];
    }
}

TEST_F(CampaignConfigTest, AMissingFileIsReported) {
    CampaignConfig config("game/config/no-such-campaign.json");
    EXPECT_FALSE(config.isValid());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("error reading campaign: ", 0), 0u);
}

}  // namespace
