/*
 * Checks that suspending the application marks live snapshots as needing to be drawn again, and
 * that the next frame draws them. The fixture builds a headless renderer, a display on top of it
 * and a suspend handler, which it installs as the global one before snapshots are created.
 */
#include <memory>
#include <string>

#include "../RuntimeFixture.h"
#include "support/GlContext.h"
#include "core/SuspendResumeHandler.h"
#include "core/helper/displayObjectHelper.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/render/Renderer.h"

namespace {

class SnapshotRedrawTest : public coretest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        std::string error;
        renderer = platform::Renderer::create({.headless = true, .windowWidth = 256, .windowHeight = 192}, &error);
        if (!renderer) ORV_NO_GL_CONTEXT(error);
        display = std::make_unique<platform::Display>(platform::DisplayOptions{.renderer = renderer.get()});
        handler = core::SuspendResumeHandler::create({}, [] {}, nullptr);
        core::suspendResumeHandler() = handler;
    }
    void TearDown() override {
        // The global pointer is cleared first so that it does not keep the handler alive. The
        // display goes before the renderer because it holds a raw pointer to it.
        core::suspendResumeHandler() = nullptr;
        handler.reset();
        display.reset();
        renderer.reset();
        RuntimeTest::TearDown();
    }
    std::unique_ptr<platform::Renderer> renderer;
    std::unique_ptr<platform::Display> display;
    std::shared_ptr<core::SuspendResumeHandler> handler;
};

TEST_F(SnapshotRedrawTest, SuspendMarksLiveSnapshotsForDrawingAgain) {
    auto kept = core::helper::displayObjectHelper::createSnapshot(40, 40);
    auto removed = core::helper::displayObjectHelper::createSnapshot(40, 40);
    kept->group()->insert(platform::Rect::create(10, 10));
    display->renderFrame();
    ASSERT_FALSE(kept->isInvalid());
    // The local pointer keeps the removed snapshot in memory, so the suspend has to cope with one
    // that is off the display but not destroyed.
    removed->removeSelf();
    handler->onSuspend();
    EXPECT_TRUE(kept->isInvalid());
    display->renderFrame();
    EXPECT_FALSE(kept->isInvalid());
}

}  // namespace
