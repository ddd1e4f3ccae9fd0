// The lobby's "main" scene on screen through the real start-up path, rendered headless.
#include <filesystem>

#include <gtest/gtest.h>

#include "support/GlContext.h"

#include "HttpServer.h"
#include "Startup.h"
#include "support/ClientRoad.h"

namespace {

TEST(StartupRender, ShowsTheLobbyMainScene) {
    devserver::HttpServer server;
    ASSERT_TRUE(server.start());
    // The process id in the name keeps test processes running at the same time out of each other's
    // data directory.
    const auto dataRoot = std::filesystem::temp_directory_path() / ("orv-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataRoot);
    std::unique_ptr<platform::Engine> engine;
    try {
        // Only the engine's construction stands inside the try, so an exception from the start-up
        // further down still fails the test and is not taken for a missing GL context.
        engine = std::make_unique<platform::Engine>(platform::EngineOptions{.graphics = true,
                                                                            .headless = true,
                                                                            .manualClock = true,
                                                                            .windowWidth = 1024,
                                                                            .windowHeight = 768,
                                                                            .resourceDir = ORV_RESOURCE_DIR,
                                                                            .dataRoot = dataRoot,
                                                                            .audioDriver = "dummy"});
    } catch (const std::exception& e) {
        ORV_NO_GL_CONTEXT(e.what());
    }
    GameConfig config;
    config.environment = "live";
    config.version = "1.00.0";
    // With the lobby URL given up front the start-up makes no look-up request, so the scene does
    // not depend on an answer within the 100 ms below.
    config.lobbyUrl = server.lobbyUrl();
    // A short run: the road (version check, configuration, login) has not moved on from "main".
    auto startup = startClient(*engine, config);
    engine->runtime().advance(100);
    ASSERT_EQ(engine->scenes().getSceneName("current"), "lobby.main");

    auto* renderer = engine->renderer();
    renderer->beginFrame();
    engine->display().draw(*renderer);
    const auto pixel = renderer->readPixels(renderer->windowWidth() / 2, renderer->windowHeight() / 4, 1, 1);
    renderer->endFrame();
    // One RGBA pixel is four bytes; a shorter result has to stop the test here, before the
    // channels are indexed.
    ASSERT_EQ(pixel.size(), 4u);
    // The lobby's background colour (0.12, 0.16, 0.24).
    EXPECT_NEAR(pixel[0], 31, 2);
    // Channels are bytes: 0.16 * 255 = 40.8, so 41 is expected, and the margin of 2 absorbs
    // rounding in the renderer.
    EXPECT_NEAR(pixel[1], 41, 2);
    EXPECT_NEAR(pixel[2], 61, 2);

    // The start-up goes before the engine it runs on, and the directory last, once the engine no
    // longer uses it.
    testsupport::dropStartup(startup);
    engine.reset();
    std::filesystem::remove_all(dataRoot);
}

}  // namespace
