// The overlay background "captureScreen", drawn headless by the real renderer: a blurred picture of
// the screen below, not a dimmed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "support/DevSceneShot.h"

namespace {

using testsupport::pixelAt;

// A screen black on the right and white on the left of x = EDGE: one sharp vertical edge.
class EdgeScene : public core::application::view::Scene {
public:
    static constexpr int EDGE = 400;
    EdgeScene() : Scene("game", "testEdge") {}

protected:
    void onCreate(const platform::SceneEvent& event) override {
        Scene::onCreate(event);
        const auto& display = platform::Display::current();
        auto black = platform::Rect::create(display.contentWidth(), display.contentHeight());
        black->setFillColor(0, 0, 0, 1);
        view()->insert(black);
        auto white = platform::Rect::create(EDGE, display.contentHeight());
        white->setFillColor(1, 1, 1, 1);
        view()->insert(white);
    }
};

double grey(const testsupport::Pixel& p) { return (p.r + p.g + p.b) / 3.0; }

TEST(BlurredBackground, TheCapturedScreenIsBlurredAcrossAnEdgeAndNotDimmed) {
    core::ClassRegistry::instance().registerFactory<core::application::view::Scene>(
        "test.EdgeScene", std::function<std::shared_ptr<core::application::view::Scene>()>(
                              [] { return std::make_shared<EdgeScene>(); }));
    testsupport::DevSceneRun run;
    auto app = game::Application::create();
    core::gameApplication() = app;
    run.show("test.EdgeScene");
    run.runtime().advanceFrames(2);
    auto before = run.shot(std::string(ORV_BINARY_DIR) + "/blur_before.png");
    ASSERT_TRUE(before);
    ASSERT_EQ(grey(pixelAt(before.get(), EdgeScene::EDGE - 1, 60)), 255);
    ASSERT_EQ(grey(pixelAt(before.get(), EdgeScene::EDGE, 60)), 0);

    // The info box over it; its box stands in the middle, the band at y 60 shows only the
    // background.
    core::application::layer::OverlayOptions o;
    o.params = {{"title", "Memory"}, {"description", {{"texture", "212 MB"}}}, {"backgroundImage", "captureScreen"},
                {"backgroundShow", 0}};
    app->view->showOverlay("infoBox.InfoBox", o);
    run.runtime().advance(600);
    run.runtime().advanceFrames(2);
    auto after = run.shot(std::string(ORV_BINARY_DIR) + "/blur_after.png");
    ASSERT_TRUE(after);

    // Far from the edge the colours stay (a dimmed screen would darken the white side).
    EXPECT_GT(grey(pixelAt(after.get(), 100, 60)), 240);
    EXPECT_LT(grey(pixelAt(after.get(), 900, 60)), 15);
    // Across the edge the step is spread over many pixels, falling steadily.
    int ramp = 0;
    double last = 256;
    for (int x = EdgeScene::EDGE - 40; x < EdgeScene::EDGE + 40; ++x) {
        const double g = grey(pixelAt(after.get(), x, 60));
        EXPECT_LE(g, last + 2) << x;
        last = g;
        if (g > 25 && g < 230) ++ramp;
    }
    EXPECT_GE(ramp, 12) << "the edge is not blurred";
    // Halfway grey at the edge itself.
    const double atEdge = (grey(pixelAt(after.get(), EdgeScene::EDGE - 1, 60)) + grey(pixelAt(after.get(), EdgeScene::EDGE, 60))) / 2;
    EXPECT_NEAR(atEdge, 127, 40);

    app->view->hideOverlay({.time = 0});
    run.runtime().advance(600);
    app->view->removeAllScenes();
    core::gameApplication() = nullptr;
    core::ClassRegistry::instance().unregister("test.EdgeScene");
}

}  // namespace
