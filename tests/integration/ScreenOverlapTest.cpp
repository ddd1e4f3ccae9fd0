// Every screen of the development list "dev.screens", opened over the devserver's state at 1365 by
// 768 and at 1024 by 768: no text, number or button covers another one it does not belong to, and
// none lies partly outside the design area, but for the intended overlaps listed below. The
// findings of each width are written to build/overlaps/<width>.txt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/view/scene/dev/Overlaps.h"
#include "game/view/scene/dev/Screens.h"
#include "platform/display/Text.h"
#include "support/ClientRoad.h"
#include "support/GlContext.h"

namespace {

using game::view::scene::dev::OverlapFinding;
using game::view::scene::dev::Screens;

struct Intended {
    const char* screen;  // an entry label of the list, or "" for every screen
    const char* first;   // parts of the two labels, in either order ("" matches anything)
    const char* second;
};

// Overlaps the screens mean to draw.
const std::vector<Intended> INTENDED = {
    // The list opens the hero selection without the deck manager's params; coming from the deck
    // manager, the screen hides its navigation bar, which the continue button then stands over.
    {"scene scrollListVertical.heroSelection", "\"Continue\"", "button.Navigation"},
};

bool intended(const std::string& screen, const OverlapFinding& f) {
    for (const auto& i : INTENDED) {
        if (*i.screen && screen != i.screen) continue;
        auto has = [](const std::string& label, const char* part) { return label.find(part) != std::string::npos; };
        if ((has(f.first, i.first) && has(f.second, i.second)) || (has(f.first, i.second) && has(f.second, i.first))) return true;
    }
    return false;
}

class ScreenOverlap : public testsupport::ClientRoad, public ::testing::WithParamInterface<int> {
protected:
    ScreenOverlap() : ClientRoad("overlap") {
        drawn = true;
        windowWidth = GetParam();
    }
    void SetUp() override {
        ClientRoad::SetUp();
        config.startScene = Screens::SCENE_NAME;
        writeIdentifier("device-o");
        startServer();
        server->lobby().addAccount("device-o", {{8, "Bea", "de", "w1"}});
        try {
            startClient();
        } catch (const std::exception& e) {
            ORV_NO_GL_CONTEXT(e.what());
        }
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() == "game.dev.screens"; }, 8000, 10)) << scene();
    }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
};

TEST_P(ScreenOverlap, NoScreenDrawsOneTextOrButtonOverAnotherOrPastTheDesignArea) {
    auto list = std::dynamic_pointer_cast<Screens>(game()->view->getScene(Screens::SCENE_NAME));
    ASSERT_NE(list, nullptr);
    const auto& display = engine->display();
    EXPECT_NEAR(display.contentWidth(), GetParam(), 1);
    const std::string dir = std::string(ORV_BINARY_DIR) + "/overlaps/";
    std::filesystem::create_directories(dir);
    std::ofstream record(dir + std::to_string(GetParam()) + ".txt");
    std::vector<std::string> faults;
    for (const auto& entry : list->entries()) {
        try {
            list->open(entry);
            engine->runtime().advance(1500);
            std::string ignored;
            engine->saveScreenshot(dir + std::to_string(GetParam()) + "-" + entry.name + ".png", &ignored);
            for (const auto& f : game::view::scene::dev::findOverlaps(display.stage(), display.contentWidth(), display.contentHeight())) {
                const bool meant = intended(entry.label(), f);
                record << entry.label() << ": " << f.describe() << (meant ? " (intended)" : "") << "\n";
                if (!meant) faults.push_back(entry.label() + ": " + f.describe());
            }
            if (entry.kind == Screens::Entry::Kind::Scene) game()->view->redirect(Screens::SCENE_NAME, {.time = 0});
            else game()->view->hideOverlay({.time = 0});
        } catch (const std::exception& e) {
            ADD_FAILURE() << entry.label() << ": " << e.what();
        }
        engine->runtime().advance(300);
    }
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " overlaps at " << GetParam() << " wide:" << all;
}

INSTANTIATE_TEST_SUITE_P(Widths, ScreenOverlap, ::testing::Values(1365, 1024));

}  // namespace
