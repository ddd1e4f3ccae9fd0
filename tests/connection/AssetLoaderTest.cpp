// The asset loader's choice of directory and the display factory's reports.
#include <gtest/gtest.h>

#include "core/AssetLoader.h"
#include "core/Display.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"

using nlohmann::json;

namespace {

// A path is looked up in the mapping by its short form, without the leading "game/assets". The
// cases cover a mapped file, an unmapped one and entries that must not be followed.
TEST(AssetLoader, MappedAssetsComeFromTheCachesDirectoryOthersFromTheResources) {
    // The arguments are the resource directory, the caches directory and the mapping from short
    // path to file name in the caches. The last three entries are deliberately unusable: one
    // climbs out of the directory, one is absolute and one is no text.
    core::AssetLoader loader({"/res", "/caches",
                              {{"/img/combat/background/background.jpg", "bundle_17_bg.jpg"},
                               {"/img/escape.png", "../../etc/passwd"},
                               {"/img/absolute.png", "/etc/passwd"},
                               {"/img/notText.png", 5}}});
    struct Case {
        std::string fullPath, expected;
    };
    // An entry that is no text counts as unmapped and falls back to the resources. A target or a
    // request that would leave its directory resolves to an empty path instead, with no fallback.
    const std::vector<Case> cases = {
        {"game/assets/img/combat/background/background.jpg", "/caches/bundle_17_bg.jpg"},
        {"game/assets/img/ui/button.png", "/res/game/assets/img/ui/button.png"},
        {"game/assets/img/notText.png", "/res/game/assets/img/notText.png"},
        {"game/assets/img/escape.png", ""},
        {"game/assets/img/absolute.png", ""},
        {"game/assets/../../secret", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(loader.resolve(c.fullPath), std::filesystem::path(c.expected)) << c.fullPath;
    EXPECT_EQ(core::AssetLoader::shortPath("game/assets/img/a.png"), "/img/a.png");

    auto image = loader.newImageRect("game/assets/img/combat/background/background.jpg", 1367, 768);
    EXPECT_EQ(image->filePath(), "/caches/bundle_17_bg.jpg");
    EXPECT_EQ(image->width(), 1367);
    EXPECT_EQ(loader.newMask("game/assets/img/ui/button.png"), "/res/game/assets/img/ui/button.png");
    // Only the texture's file name is resolved; other emitter settings such as maxParticles pass
    // through unchanged.
    const json emitter = loader.newEmitter({{"textureFileName", "game/assets/img/combat/background/background.jpg"},
                                            {"maxParticles", 20}});
    EXPECT_EQ(emitter, json({{"textureFileName", "/caches/bundle_17_bg.jpg"}, {"maxParticles", 20}}));
    EXPECT_EQ(loader.loadSound("game/assets/audio/click.mp3"), nullptr);  // no audio service: silent
}

TEST(AssetLoader, EmptyMappingLoadsEverythingFromTheResources) {
    // The mapping is left out, so even the background that the test above finds in the caches
    // resolves under "/res".
    core::AssetLoader loader({"/res", "/caches"});
    for (const char* p : {"game/assets/img/combat/background/background.jpg", "game/assets/audio/music.mp3"})
        EXPECT_EQ(loader.resolve(p), std::filesystem::path("/res") / p);
}

TEST(Display, ReportsWhatIsMadeAndRemovedButNotPartsOfAClassInstance) {
    std::vector<std::pair<std::string, core::Display::Object>> made;
    std::vector<core::Display::Object> removed;
    // Made before the callbacks are set, so it must not appear in the list of made objects.
    auto group = core::Display::make<platform::Group>("newGroup");  // no callbacks: nothing to tell
    core::Display::allocateCallback = [&](const std::string& op, const core::Display::Object& o) { made.emplace_back(op, o); };
    core::Display::deallocateCallback = [&](const core::Display::Object& o) { removed.push_back(o); };

    auto rect = core::Display::make<platform::Rect>("newRect", 10, 20);
    group->insert(rect);
    {
        // While this guard lives, new objects count as parts of a class instance and are not
        // reported. The group made inside the block is therefore missing from the expected count
        // of 1, and leaving the block restores reporting.
        core::Display::ClassConstruction building;
        EXPECT_FALSE(core::Display::isADisplayObject());
        core::Display::make<platform::Group>("newGroup");
    }
    EXPECT_TRUE(core::Display::isADisplayObject());
    core::Display::remove(rect);
    // Removing null is accepted and reports nothing, so the count of removed objects stays at 1.
    core::Display::remove(nullptr);

    // The callbacks are shared by the whole program and capture this test's local lists by
    // reference. They are reset before the first ASSERT, which could leave the test early and let
    // them dangle.
    core::Display::allocateCallback = nullptr;
    core::Display::deallocateCallback = nullptr;
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].first, "newRect");
    EXPECT_EQ(made[0].second, rect);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], rect);
    EXPECT_TRUE(rect->isRemoved());
    // Removing the rectangle also took it out of the group it had been inserted into.
    EXPECT_EQ(group->numChildren(), 0);
}

}  // namespace
