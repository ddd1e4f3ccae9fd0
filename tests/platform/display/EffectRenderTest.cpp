// Particles and captures drawn by the real renderer in headless GL.
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Capture.h"
#include "platform/display/Display.h"
#include "platform/display/Emitter.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

// The renderer is made once for the suite, while each test gets a new Display and Runtime. A test
// builds objects, calls frame() to draw and store the pixels, then probes them with at(), which
// needs an earlier frame() because pixels_ starts empty.
class EffectRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // release() gives up the unique_ptr's ownership, so TearDownTestSuite has to delete the
        // renderer.
        renderer_ = Renderer::create({.headless = true, .windowWidth = 1024, .windowHeight = 768}, &error).release();
        ASSERT_NE(renderer_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so nothing draws
        // through a null renderer.
        ASSERT_NE(renderer_, nullptr);
        display_ = std::make_unique<Display>(DisplayOptions{.renderer = renderer_});
    }
    void TearDown() override { display_.reset(); }
    void frame() {
        renderer_->beginFrame({0, 0, 0, 1});
        display_->draw(*renderer_);
        pixels_ = renderer_->readPixels(0, 0, 1024, 768);
        renderer_->endFrame();
    }
    std::array<int, 3> at(int x, int y) const {
        // Rows are 1024 pixels of 4 bytes, so at(430, 320) starts at byte (320 * 1024 + 430) * 4 =
        // 1312440. The alpha byte is dropped.
        const auto* p = &pixels_[(static_cast<std::size_t>(y) * 1024 + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static Renderer* renderer_;
    Runtime runtime_{{.manualClock = true}};
    std::unique_ptr<Display> display_;
    std::vector<std::uint8_t> pixels_;
};
Renderer* EffectRender::renderer_ = nullptr;

TEST_F(EffectRender, AllParticlesOfAnEmitterDrawInOneBatch) {
    EmitterParams p;
    p.maxParticles = 300;
    p.emissionRate = 300;
    p.particleLifespan = 5;
    p.speed = 40;
    p.angleVariance = 180;
    p.startParticleSize = p.finishParticleSize = 12;
    p.startColor = {1, 0.5f, 0, 1};
    p.finishColor = {1, 0.5f, 0, 1};
    auto e = Emitter::create(p);
    e->x = 500;
    e->y = 400;
    e->start();
    // 1.5 seconds at 300 per second would emit 450, so the count of 300 shows the cap, and a
    // lifespan of 5 seconds means none has died yet.
    runtime_.advance(1500);
    ASSERT_EQ(e->liveCount(), 300u);
    frame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
    EXPECT_EQ(renderer_->lastFrameStats().quads, 300);
    // Something orange near the source.
    bool lit = false;
    for (int y = 380; y < 420 && !lit; ++y)
        for (int x = 480; x < 520 && !lit; ++x) lit = at(x, y)[0] > 100 && at(x, y)[2] < 50;
    EXPECT_TRUE(lit);
    // Paused particles stay where they are; removal empties it.
    e->pause();
    const auto before = e->particles().front().x;
    runtime_.advance(500);
    EXPECT_EQ(e->particles().front().x, before);
    e->removeSelf();
    EXPECT_EQ(e->liveCount(), 0u);
}

TEST_F(EffectRender, ACaptureShowsItsSourceOnceWithoutMovingIt) {
    auto source = Rect::create(60, 40);
    source->setFillColor(0, 1, 0);
    source->x = 100;
    source->y = 100;
    source->rotation = 30;
    auto copy = Capture::create(source);
    EXPECT_EQ(copy->width(), 60);
    EXPECT_EQ(copy->height(), 40);
    copy->x = 400;
    copy->y = 300;
    frame();
    EXPECT_TRUE(copy->isCaptured());
    EXPECT_EQ(source->x, 100);
    EXPECT_EQ(source->rotation, 30);
    // The centre of the 60 x 40 copy placed at (400, 300): 400 + 30, 300 + 20.
    auto c = at(430, 320);
    EXPECT_GT(c[1], 240);
    EXPECT_LT(c[0], 10);
    // Later changes of the source do not reach the picture.
    source->setFillColor(1, 0, 0);
    frame();
    // A copy that followed its source would now read red here.
    c = at(430, 320);
    EXPECT_GT(c[1], 240);
    EXPECT_LT(c[0], 10);
}

}  // namespace
