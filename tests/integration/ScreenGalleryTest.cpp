// Every scene and overlay class of the game, as the class registry knows them, opened from the
// development list "dev.screens" over the devserver's state and rendered headless to
// build/screens/<name>.png: each must draw something and show no raw translation key ("*key*").
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <set>

#include "core/ClassRegistry.h"
#include "core/application/layer/OverlayLayerManager.h"
#include "core/application/view/Manager.h"
#include "core/application/view/Scene.h"
#include "game/Application.h"
#include "core/widget/scrollListVertical/Row.h"
#include "game/view/scene/dev/Screens.h"
#include "platform/display/Group.h"
#include "platform/display/Text.h"
#include "support/ClientRoad.h"
#include "support/DevSceneShot.h"

namespace {

// Opens every entry of the development list in one running client, saves a picture of each and
// checks both the picture and the display tree. The class registry is compared with the list
// first, so that a class missing from the list is noticed; then the list itself is walked. Since
// one client serves the whole run, each pass goes back to the list or closes its overlay before
// the next begins.
constexpr const char* SCENE_PACKAGE = "game.view.scene.";

// "game.view.scene.scrollListVertical.card.Upgrade" to "scrollListVertical.card.upgrade".
std::string sceneNameOf(const std::string& classPath) {
    // The path must start with the package. Only the first letter of the last part is lowered:
    // "City" has no dot and becomes "city". The cast to unsigned char is needed because tolower()
    // is undefined for negative values.
    std::string name = classPath.substr(std::string(SCENE_PACKAGE).size());
    const auto dot = name.rfind('.');
    const auto first = dot == std::string::npos ? 0 : dot + 1;
    if (first < name.size()) name[first] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[first])));
    return name;
}

// A hidden object is skipped with all its children, as its text is not on the screen. A text needs
// more than two characters to count, so "*" and "**" pass.
void rawKeys(const platform::DisplayObjectPtr& object, std::vector<std::string>& out) {
    if (!object || !object->isVisible) return;
    if (auto t = std::dynamic_pointer_cast<platform::Text>(object)) {
        const auto& s = t->text();
        if (s.size() > 2 && s.front() == '*' && s.back() == '*') out.push_back(s);
    }
    if (auto g = std::dynamic_pointer_cast<platform::Group>(object))
        for (const auto& child : g->children()) rawKeys(child, out);
}

class ScreenGallery : public testsupport::ClientRoad {
protected:
    ScreenGallery() : ClientRoad("gallery") { drawn = true; }
    void SetUp() override {
        ClientRoad::SetUp();
        // The start scene is read from the configuration, so it is set before startClient().
        config.startScene = game::view::scene::dev::Screens::SCENE_NAME;
        writeIdentifier("device-g");
        startServer();
        server->lobby().addAccount("device-g", {{8, "Bea", "de", 696}});
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() != "game.main"; }, 8000, 10)) << scene();
    }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    void advance(double ms) { engine->runtime().advance(ms); }

    // Renders the screen shown now and checks it.
    void look(const std::string& name, bool hasContent = true) {
        // Gives the screen a second to finish its entrance before the picture is taken.
        advance(1000);
        const std::string dir = std::string(ORV_BINARY_DIR) + "/screens/";
        std::filesystem::create_directories(dir);
        const std::string png = dir + name + ".png";
        std::string error;
        ASSERT_TRUE(engine->saveScreenshot(png, &error)) << error;
        // The picture is read back from the saved file, so the check covers the very PNG that is
        // left for viewing.
        testsupport::SurfacePtr surface(IMG_Load(png.c_str()), SDL_FreeSurface);
        ASSERT_TRUE(surface);
        // Every 12th pixel in both directions is reduced to 8 levels per channel and packed into
        // one number: (255, 128, 0) gives 7 * 64 + 4 * 8 + 0 = 480. Small differences in colour
        // therefore do not count as new shades.
        std::set<int> shades;
        for (int y = 0; y < surface->h; y += 12)
            for (int x = 0; x < surface->w; x += 12) {
                const auto p = testsupport::pixelAt(surface.get(), x, y);
                shades.insert((p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32);
            }
        if (hasContent) {
            EXPECT_GT(shades.size(), 4u) << name << " is blank";
        }
        std::vector<std::string> keys;
        // The search starts at the stage, so it covers an open overlay together with the scene
        // below it.
        rawKeys(engine->display().stage(), keys);
        // front() is evaluated only when the check fails, and then the list has an entry.
        EXPECT_TRUE(keys.empty()) << name << " shows " << keys.front();
    }
};

TEST_F(ScreenGallery, EverySceneAndOverlayOpensFromTheScreensListAndDrawsWithoutRawKeys) {
    using game::view::scene::dev::Screens;
    // The list comes up in place of the first screen.
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.dev.screens"; }, 8000, 10)) << scene();
    auto list = std::dynamic_pointer_cast<Screens>(game()->view->getScene("dev.screens"));
    ASSERT_NE(list, nullptr);
    look("dev.screens");

    // Every scene and overlay class of the registry is on the list.
    auto& registry = core::ClassRegistry::instance();
    const std::string overlays = core::application::layer::OverlayLayerManager::OVERLAY_PACKAGE;
    std::set<std::string> listed;
    for (const auto& e : list->entries()) listed.insert(e.label());
    for (const auto& n : registry.names()) {
        // Test sources can register classes of their own, such as "HelpFixture", and these do not
        // belong on the list.
        if (n.find("Fixture") != std::string::npos) continue;
        // The package prefix alone is not enough: canBuild() keeps only what can be built as a
        // scene. The dev scenes and "main" are left out.
        if (n.rfind(SCENE_PACKAGE, 0) == 0 && n.find(".dev.") == std::string::npos && registry.canBuild<core::application::view::Scene>(n) &&
            sceneNameOf(n) != "main") {
            EXPECT_EQ(listed.count("scene " + sceneNameOf(n)), 1u) << n;
        }
        if (n.rfind(overlays, 0) == 0 && registry.canBuild<core::application::layer::Overlay>(n)) {
            // Overlay names keep their capital letter, as in "overlay general.Error", while scene
            // names go through sceneNameOf().
            EXPECT_EQ(listed.count("overlay " + n.substr(overlays.size())), 1u) << n;
        }
    }

    // A tap on the first tile opens its screen.
    {
        // A copy, so the entry stays usable while the scene changes. The first tile of the first
        // row is taken to belong to it.
        const auto first = list->entries().front();
        ASSERT_FALSE(list->list()->getRows().empty());
        const auto items = list->list()->getRows().front()->getItems();
        ASSERT_FALSE(items.empty());
        const auto box = items.front()->contentBounds();
        engine->display().input().injectTouch("began", (box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
        engine->display().input().injectTouch("ended", (box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
        ASSERT_EQ(first.kind, Screens::Entry::Kind::Scene);
        EXPECT_TRUE(pumpUntil([&] { return scene() == "game." + first.name; })) << scene();
        game()->view->redirect(Screens::SCENE_NAME, {.time = 0});
        advance(300);
    }

    // The shared pointer keeps the list scene and its entries alive while other screens are shown.
    for (const auto& entry : list->entries()) {
        SCOPED_TRACE(entry.label());
        // An exception is recorded as a failure of this entry, and the remaining screens still get
        // their turn.
        try {
            list->open(entry);
            if (entry.kind == Screens::Entry::Kind::Scene) {
                look("scene." + entry.name, entry.name != "intro" && entry.name != "empty");  // no content of their own
                game()->view->redirect(Screens::SCENE_NAME, {.time = 0});
            } else {
                look("overlay." + entry.name);
                game()->view->hideOverlay({.time = 0});
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << entry.label() << ": " << e.what();
        }
        advance(300);
    }
}

}  // namespace
