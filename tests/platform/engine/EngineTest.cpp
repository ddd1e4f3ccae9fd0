/*
 * Runs whole engines without a visible window and checks how their parts work together: window
 * events, drawing, screenshots, audio and texture memory. Each test gets its own data directory
 * from the fixture and builds its engine in the test body, so the engine is gone before the
 * directory is deleted. The clock is manual, so events are handled and frames drawn when a test
 * advances the runtime. The tests watch SDL's state, the renderer's statistics or the saved
 * picture to see what a frame did.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/Shapes.h"
#include "platform/engine/Engine.h"
#include "support/Wav.h"

namespace {

// The window has exactly the size of the 16:9 design area, so the scale is 1 and a content
// coordinate is also a pixel of the screenshot. The dummy audio driver lets the device open on a
// machine without sound.
platform::EngineOptions headlessOptions(const std::filesystem::path& root) {
    platform::EngineOptions o;
    o.headless = true;
    o.manualClock = true;
    o.windowWidth = 1365;
    o.windowHeight = 768;
    o.dataRoot = root;
    o.audioDriver = "dummy";
    return o;
}

struct EngineTest : ::testing::Test {
    // The process id and the test name together keep tests that run at the same time out of each
    // other's directories.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("orv-engine-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(root); }
    void TearDown() override { std::filesystem::remove_all(root); }
};

// The desktop window's events as the application sees them: a minimise and the restore after it
// are a suspend and a resume, a restore from maximised is nothing, and closing the window exits.
TEST_F(EngineTest, WindowEventsBecomeSuspendResumeAndExit) {
    platform::Engine engine(headlessOptions(root));
    std::vector<std::string> seen;
    engine.runtime().events().addEventListener(platform::event::SYSTEM, [&](const platform::Event& e) {
        seen.push_back(e.data.value("type", ""));
        return false;
    });
    // The events wait in SDL's queue until the one frame at the end takes them, so a whole group
    // is handled within a single frame.
    auto window = [&](std::initializer_list<SDL_WindowEventID> ids) {
        for (auto id : ids) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = id;
            SDL_PushEvent(&e);
        }
        engine.runtime().advanceFrames(1);
    };
    struct Case {
        const char* what;
        std::initializer_list<SDL_WindowEventID> events;
        std::vector<std::string> seen;
    };
    // The cases share one engine and depend on their order. The third leaves the window minimised,
    // so the fourth starts suspended and yields one resume; the same two events yield nothing in
    // the first case, where the window was not minimised.
    const Case cases[] = {
        {"maximise, then restore", {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED}, {}},
        {"minimise, then restore", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {"applicationSuspend", "applicationResume"}},
        {"minimise twice", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED}, {"applicationSuspend"}},
        {"back to maximised", {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED}, {"applicationResume"}},
    };
    for (const auto& c : cases) {
        seen.clear();
        window(c.events);
        EXPECT_EQ(seen, c.seen) << c.what;
    }

    seen.clear();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A second quit in the same frame must not announce the exit twice.
    SDL_PushEvent(&quit);
    engine.runtime().advanceFrames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"applicationExit"});
    EXPECT_TRUE(engine.runtime().quitting());
}

TEST_F(EngineTest, ComposesTheLayersOnTheDesignArea) {
    platform::Engine engine(headlessOptions(root));
    // The static accessors must lead to this engine's own objects, not to copies or to those of an
    // earlier engine.
    EXPECT_EQ(&platform::Engine::current(), &engine);
    EXPECT_EQ(engine.display().contentWidth(), 1365);
    EXPECT_EQ(engine.display().contentHeight(), 768);
    EXPECT_EQ(&platform::SceneManager::current(), &engine.scenes());
    EXPECT_EQ(engine.files().dataRoot(), root);
}

TEST_F(EngineTest, FramesRenderTheStageAndTheScreenshotHoldsIt) {
    platform::Engine engine(headlessOptions(root));
    auto rect = platform::Rect::create(100, 100);
    rect->setFillColor(1, 0, 0);
    rect->x = 200;
    rect->y = 300;
    engine.display().stage()->insert(rect);
    engine.runtime().advanceFrames(2);
    EXPECT_GT(engine.renderer()->lastFrameStats().drawCalls, 0);

    const auto shot = (root / "shot.png").string();
    std::string error;
    ASSERT_TRUE(engine.saveScreenshot(shot, &error)) << error;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    // On a little-endian machine this format puts the bytes in memory as red, green, blue, alpha,
    // which is the order pixel() reads.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    // The conversion made a new surface, so the loaded one can go; s is freed at the end of the
    // test.
    SDL_FreeSurface(loaded);
    ASSERT_EQ(s->w, 1365);
    auto pixel = [&](int x, int y) {
        // Rows are stepped by pitch, which is in bytes and may include padding, so width times 4
        // would not do.
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The rectangle covers x 200 to 300 and y 300 to 400: (250, 350) lies inside it, and (150,
    // 350) is to its left, on the black background.
    EXPECT_EQ(pixel(250, 350), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(150, 350), (std::array<int, 3>{0, 0, 0}));
    SDL_FreeSurface(s);
}

// With presenting off the loop runs on (timers, transitions, enterFrame) and no frame draws; a
// screenshot still draws the whole stage, and presenting on again draws the next frame.
TEST_F(EngineTest, FramesLeftUnpresentedRunTheLoopWithoutDrawingAndTheScreenshotStillDraws) {
    platform::Engine engine(headlessOptions(root));
    auto first = platform::Rect::create(100, 100);
    engine.display().stage()->insert(first);
    engine.runtime().advanceFrames(1);
    // The count for a frame with one rectangle, against which the later frames are compared.
    const int oneRect = engine.renderer()->lastFrameStats().quads;
    ASSERT_GT(oneRect, 0);

    engine.setPresenting(false);
    auto second = platform::Rect::create(100, 100);
    second->x = 400;
    engine.display().stage()->insert(second);
    int frames = 0;
    engine.runtime().events().addEventListener("enterFrame", [&](const platform::Event&) {
        ++frames;
        return false;
    });
    bool fired = false;
    engine.runtime().timers().performWithDelay(50, [&](const platform::TimerEvent&) { fired = true; });
    // Three frames are about 100 ms, enough for the 50 ms timer.
    engine.runtime().advanceFrames(3);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(fired);
    // The statistics stay those of the last frame drawn, so an unchanged count means that nothing
    // was drawn since.
    EXPECT_EQ(engine.renderer()->lastFrameStats().quads, oneRect) << "no frame drew the second rectangle";

    std::string error;
    ASSERT_TRUE(engine.saveScreenshot((root / "unpresented.png").string(), &error)) << error;
    EXPECT_GT(engine.renderer()->lastFrameStats().quads, oneRect) << "the screenshot drew both";
    engine.setPresenting(true);
    // Taken away before the next frame so that its count must fall back to one rectangle; the
    // screenshot's count, left standing, would fail the check.
    second->removeSelf();
    engine.runtime().advanceFrames(1);
    EXPECT_EQ(engine.renderer()->lastFrameStats().quads, oneRect) << "a presented frame draws again";
}

TEST_F(EngineTest, ScreenshotToAnUnwritablePathFailsWithItsReason) {
    platform::Engine engine(headlessOptions(root));
    std::string error;
    // Missing directories are not created, and the message names the file so that the caller can
    // tell which one failed.
    EXPECT_FALSE(engine.saveScreenshot((root / "missing" / "dir" / "shot.png").string(), &error));
    EXPECT_NE(error.find("shot.png"), std::string::npos);
}

// Opening the audio device does not delay the first frame: it opens right after it, or at the
// first sound loaded before it.
TEST_F(EngineTest, TheAudioDeviceOpensAfterTheFirstFrameOrAtTheFirstLoad) {
    // A precondition for the checks below: audio left open by an earlier test in this process
    // would make them meaningless.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    {
        // In a block of its own, so that the engine is destroyed and its audio closed before the
        // second engine starts.
        platform::Engine engine(headlessOptions(root));
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "not before the first frame";
        engine.runtime().advanceFrames(1);
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_TRUE(engine.audio().isOpen()) << engine.audio().openError();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closed with the engine";
    ASSERT_TRUE(testsupport::writeWav(root / "blip.wav", 40));
    platform::Engine engine(headlessOptions(root));
    // No frame has run on this engine, so it is the load that has to open the device.
    auto blip = engine.audio().loadSound(root / "blip.wav");
    ASSERT_NE(blip, nullptr) << engine.audio().openError();
    // The sound is played on channel 1, and the return value is the channel used.
    EXPECT_EQ(engine.audio().play(1, blip), 1);
}

// The first frame draws from a small atlas page; every engine's renderer gets its full-size page
// once that frame is out, the second engine of a process as well as the first.
TEST_F(EngineTest, EachEnginesRendererGetsItsFullAtlasPageAfterItsFirstFrame) {
    // Each engine is destroyed at the end of its pass, so the second starts in a process where one
    // has already come and gone.
    for (int i = 0; i < 2; ++i) {
        platform::Engine engine(headlessOptions(root));
        const std::size_t before = engine.memory().textureMemory();
        // 4u << 20 is 4 MiB. The memory before the first frame must be below that, and the frame
        // must add at least as much again.
        EXPECT_LT(before, 4u << 20) << "engine " << i << ": a small first page";
        engine.runtime().advanceFrames(1);
        EXPECT_GE(engine.memory().textureMemory(), before + (4u << 20)) << "engine " << i << ": the full page";
    }
}

TEST_F(EngineTest, LogicOnlyEngineHasNoRenderer) {
    auto o = headlessOptions(root);
    // Headless alone still has a renderer, as the tests above use it; this option leaves it out.
    o.graphics = false;
    platform::Engine engine(o);
    EXPECT_EQ(engine.renderer(), nullptr);
    std::string error;
    EXPECT_FALSE(engine.saveScreenshot((root / "x.png").string(), &error));
    // Nothing is checked after this: the frames just have to run through with no renderer to call.
    engine.runtime().advance(100);  // frames without drawing
}

}  // namespace
