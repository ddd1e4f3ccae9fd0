// The display tree drawn by the real renderer in headless GL, checked by reading pixels back.
#include <gtest/gtest.h>

#include "support/GlContext.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/Capture.h"
#include "platform/display/Display.h"
#include "platform/display/Emitter.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/ImageSheet.h"
#include "platform/display/Shapes.h"
#include "platform/display/Snapshot.h"
#include "platform/display/Text.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

struct Rgb {
    int r, g, b;
};

::testing::AssertionResult near(const Rgb& got, const Rgb& want, int tol = 3) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    std::ostringstream os;
    os << "got (" << got.r << "," << got.g << "," << got.b << "), want (" << want.r << "," << want.g << "," << want.b << ")";
    return ::testing::AssertionFailure() << os.str();
}

const Rgb BLACK{0, 0, 0}, RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, WHITE{255, 255, 255};

// Test images are written per process: test cases run as parallel processes.
std::string fixture(const std::string& name) {
    static const std::string dir =
        (std::filesystem::temp_directory_path() / ("orv-display-" + std::to_string(::getpid()))).string();
    return dir + "/" + name;
}

// Writes a w x h PNG whose pixel colour comes from fn(x, y) as RGBA.
void writePng(const std::string& name, int w, int h, const std::function<std::array<std::uint8_t, 4>(int, int)>& fn) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto c = fn(x, y);
            std::copy(c.begin(), c.end(), px.begin() + (static_cast<std::size_t>(y) * w + x) * 4);
        }
    ASSERT_TRUE(savePng(fixture(name), w, h, px)) << name;
}

// ramp.png, 256 x 4: red grows with the texture's u (red = u * 255).
void writeRamp() {
    writePng("ramp.png", 256, 4, [](int x, int) {
        return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x), 0, 0, 255};
    });
}

class DisplayRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::filesystem::create_directories(fixture(""));
        writePng("red.png", 8, 8, [](int, int) { return std::array<std::uint8_t, 4>{255, 0, 0, 255}; });
        writePng("white.png", 8, 8, [](int, int) { return std::array<std::uint8_t, 4>{255, 255, 255, 255}; });
        // Opaque on the left half, transparent on the right.
        writePng("halfmask.png", 8, 8, [](int x, int) {
            return x < 4 ? std::array<std::uint8_t, 4>{255, 255, 255, 255} : std::array<std::uint8_t, 4>{0, 0, 0, 0};
        });
        // Two frames side by side: red, then blue.
        writePng("sheet.png", 16, 8, [](int x, int) {
            return x < 8 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 255, 255};
        });
        std::string error;
        renderer_ = Renderer::create({.headless = true, .windowWidth = 1024, .windowHeight = 768}, &error).release();
        if (!renderer_) ORV_NO_GL_CONTEXT(error);  // every test then fails (or skips) in SetUp
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(fixture(""));
        delete renderer_;
        renderer_ = nullptr;
    }
    void SetUp() override {
        if (!renderer_) ORV_NO_GL_CONTEXT("the renderer could not be made");
        display_ = std::make_unique<Display>(DisplayOptions{.renderer = renderer_});
    }
    void TearDown() override { display_.reset(); }

    // Draws one frame and keeps its pixels.
    void frame() {
        renderer_->beginFrame({0, 0, 0, 1});
        display_->draw(*renderer_);
        pixels_ = renderer_->readPixels(0, 0, 1024, 768);
        renderer_->endFrame();
    }
    Rgb at(int x, int y) const {
        const auto* p = &pixels_[(static_cast<std::size_t>(y) * 1024 + x) * 4];
        return {p[0], p[1], p[2]};
    }

    static Renderer* renderer_;
    Runtime runtime_{{.manualClock = true}};
    std::unique_ptr<Display> display_;
    std::vector<std::uint8_t> pixels_;
};
Renderer* DisplayRender::renderer_ = nullptr;

TEST_F(DisplayRender, AnImageFillsItsBoxAndAMissingFileShowsAPlaceholderOfItsSize) {
    EXPECT_EQ(display_->contentWidth(), 1024);
    auto img = Image::create(fixture("red.png"), 100, 100);
    img->x = img->y = 10;
    auto missing = Image::create(fixture("nothing-here.png"), 120, 60);
    missing->x = missing->y = 300;
    frame();
    EXPECT_TRUE(near(at(15, 15), RED));
    EXPECT_TRUE(near(at(105, 105), RED));
    EXPECT_TRUE(near(at(115, 50), BLACK));
    EXPECT_FALSE(img->isPlaceholder());
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_FALSE(near(at(302, 302), BLACK, 20));  // the coloured box
    EXPECT_FALSE(near(at(417, 357), BLACK, 20));
    EXPECT_TRUE(near(at(423, 330), BLACK));
    EXPECT_TRUE(near(at(360, 363), BLACK));
}

TEST_F(DisplayRender, TintAndAlphaMultiplyDownTheTree) {
    auto g = Group::create();
    g->alpha = 0.5;
    auto r = Rect::create(50, 50);
    r->alpha = 0.5;
    g->insert(r);
    auto tinted = Image::create(fixture("white.png"), 50, 50);
    tinted->x = 100;
    tinted->setFillColor(0, 1, 0);
    frame();
    EXPECT_TRUE(near(at(25, 25), {64, 64, 64}));
    EXPECT_TRUE(near(at(125, 25), GREEN));
}

TEST_F(DisplayRender, ShapesCoverTheirOutlineAndBlendModesCombineColours) {
    auto rounded = Rect::create(100, 100, 30);
    rounded->setFillColor(0, 1, 0);
    auto circle = Circle::create(50);
    circle->x = 200;
    circle->setFillColor(0, 0, 1);
    auto red = Rect::create(100, 100);
    red->x = 400;
    red->setFillColor(1, 0, 0);
    auto added = Rect::create(100, 100);
    added->x = 450;
    added->setFillColor(0, 0, 1);
    added->blendMode = *blendModeFromName("add");
    frame();
    EXPECT_TRUE(near(at(50, 50), GREEN));
    EXPECT_TRUE(near(at(3, 3), BLACK));   // cut off by the rounded corner
    EXPECT_TRUE(near(at(50, 2), GREEN));  // the straight edge between the corners
    EXPECT_TRUE(near(at(250, 50), BLUE));
    EXPECT_TRUE(near(at(208, 8), BLACK));  // outside the circle, inside its box
    EXPECT_TRUE(near(at(425, 50), RED));
    EXPECT_TRUE(near(at(475, 50), {255, 0, 255}));
    EXPECT_TRUE(near(at(525, 50), BLUE));
    EXPECT_EQ(blendModeFromName("overlay"), std::nullopt);
}

TEST_F(DisplayRender, SheetFramesShowTheirPartOfThePictureInOneDrawCall) {
    SheetOptions o;
    o.frames = {{0, 0, 8, 8}, {8, 0, 8, 8}, {0, 0, 8, 8, 8, 0, 16, 8}};  // the third: trimmed into the right half
    o.sheetContentWidth = 16;
    o.sheetContentHeight = 8;
    auto sheet = ImageSheet::create(fixture("sheet.png"), o);
    for (int i = 0; i < 10; ++i) {
        auto img = Image::create(sheet, 1 + i % 2, 40, 40);
        img->x = 50.0 * i;
    }
    frame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
    EXPECT_TRUE(near(at(20, 20), RED));
    EXPECT_TRUE(near(at(70, 20), BLUE));
    EXPECT_TRUE(near(at(45, 20), BLACK));

    auto trimmed = Image::create(sheet, 3);
    EXPECT_EQ(trimmed->width(), 16);  // the untrimmed size
    trimmed->x = 0;
    trimmed->y = 100;
    trimmed->xScale = trimmed->yScale = 10;  // 160 x 80
    frame();
    EXPECT_TRUE(near(at(40, 140), BLACK));
    EXPECT_TRUE(near(at(120, 140), RED));
}

TEST_F(DisplayRender, ChangesOfAnAncestorMoveAndFadeTheDrawnBoxesInTheNextFrame) {
    SheetOptions o;
    o.frames = {{0, 0, 8, 8}, {8, 0, 8, 8}};
    o.sheetContentWidth = 16;
    o.sheetContentHeight = 8;
    auto outer = Group::create();
    auto inner = Group::create();
    outer->insert(inner);
    auto blue = Image::create(ImageSheet::create(fixture("sheet.png"), o), 2, 40, 40);
    auto red = Image::create(fixture("red.png"), 40, 40);
    auto green = Rect::create(40, 40);
    green->setFillColor(0, 1, 0);
    inner->insert(blue);
    inner->insert(red);
    inner->insert(green);
    red->y = 50;
    green->y = 100;
    outer->x = outer->y = 100;
    struct Step {
        const char* what;
        std::function<void()> change;
        int x, y;  // a pixel inside the blue box; the red and green boxes lie 50 and 100 points below (times the scale)
        int scale;
        Rgb blueSeen, redSeen, greenSeen;
    };
    const Rgb HALF_BLUE{0, 0, 128}, HALF_RED{128, 0, 0}, HALF_GREEN{0, 128, 0};
    const std::vector<Step> steps = {
        {"as built", [] {}, 120, 120, 1, BLUE, RED, GREEN},
        {"the outer group moved", [&] { outer->x = 300; }, 320, 120, 1, BLUE, RED, GREEN},
        {"the inner group scaled", [&] { inner->xScale = inner->yScale = 2; }, 350, 150, 2, BLUE, RED, GREEN},
        {"the outer group faded", [&] { outer->alpha = 0.5; }, 350, 150, 2, HALF_BLUE, HALF_RED, HALF_GREEN},
        {"the inner group hidden", [&] { inner->isVisible = false; }, 350, 150, 2, BLACK, BLACK, BLACK},
        {"shown again, moved back", [&] { inner->isVisible = true; outer->alpha = 1; outer->x = 100; },
         150, 150, 2, BLUE, RED, GREEN},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        frame();
        EXPECT_TRUE(near(at(step.x, step.y), step.blueSeen, 4));
        EXPECT_TRUE(near(at(step.x, step.y + 50 * step.scale), step.redSeen, 4));
        EXPECT_TRUE(near(at(step.x, step.y + 100 * step.scale), step.greenSeen, 4));
    }
    EXPECT_TRUE(near(at(320, 120), BLACK));  // nothing left where the boxes were two steps ago
}

TEST_F(DisplayRender, AMaskHidesWhatItsTransparentPartCoversAndMovesWithItsOffset) {
    auto img = Image::create(fixture("white.png"), 100, 100);
    img->x = img->y = 100;
    img->setMask(fixture("halfmask.png"));
    img->maskScaleX = img->maskScaleY = 100.0 / 8;  // the 8-point mask over the whole image
    frame();
    EXPECT_TRUE(near(at(110, 150), WHITE));
    EXPECT_TRUE(near(at(140, 150), WHITE));
    EXPECT_TRUE(near(at(160, 150), BLACK));
    EXPECT_TRUE(near(at(190, 150), BLACK));
    img->maskX = -25;
    frame();
    EXPECT_TRUE(near(at(110, 150), WHITE));
    EXPECT_TRUE(near(at(140, 150), BLACK));
    img->clearMask();
    frame();
    EXPECT_TRUE(near(at(190, 150), WHITE));
}

TEST_F(DisplayRender, ASnapshotRedrawsWhenItsContentChangesAndItsCanvasWithoutClearing) {
    auto snap = Snapshot::create(100, 100);
    snap->x = snap->y = 200;
    auto r = Rect::create(50, 50);
    r->setFillColor(0, 1, 0);
    snap->group()->insert(r);
    frame();
    EXPECT_TRUE(near(at(210, 210), GREEN));
    EXPECT_TRUE(near(at(270, 270), BLACK));
    frame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1) << "unchanged: the texture is shown as it is";

    // Changes inside raise the snapshot's dirty flag: a setter, a transition, a new child, and a
    // change inside a snapshot nested in it.
    r->setFillColor(1, 0, 0);
    frame();
    EXPECT_TRUE(near(at(210, 210), RED));
    TransitionParams move;
    move.properties = {{"x", 50}};
    move.time = 100;
    runtime_.transitions().to(r, move);
    runtime_.advance(200);
    frame();
    EXPECT_TRUE(near(at(210, 210), BLACK));
    EXPECT_TRUE(near(at(270, 210), RED));
    auto inner = Snapshot::create(20, 20);
    auto innerRect = Rect::create(20, 20);
    innerRect->setFillColor(0, 0, 1);
    inner->group()->insert(innerRect);
    snap->group()->insert(inner);
    frame();
    EXPECT_TRUE(near(at(210, 210), BLUE));
    innerRect->setFillColor(0, 1, 0);
    frame();
    EXPECT_TRUE(near(at(210, 210), GREEN));
    inner->removeSelf();
    r->x = 0;
    snap->invalidate();  // plain field writes are not seen: the writer invalidates
    frame();
    EXPECT_TRUE(near(at(210, 210), RED));

    auto dot = Rect::create(20, 20);
    dot->x = dot->y = 70;
    dot->setFillColor(0, 0, 1);
    snap->canvas()->insert(dot);
    snap->invalidateCanvas();
    frame();
    EXPECT_TRUE(near(at(280, 280), BLUE));
    EXPECT_TRUE(near(at(210, 210), RED));  // kept: the canvas draws without clearing
    EXPECT_EQ(snap->canvas()->numChildren(), 0);
    EXPECT_TRUE(dot->isRemoved());
    frame();
    EXPECT_TRUE(near(at(280, 280), BLUE));

    snap->invalidate();  // a full redraw starts from the group alone
    frame();
    EXPECT_TRUE(near(at(280, 280), BLACK));
}

TEST_F(DisplayRender, AContainerClipsWhatItHolds) {
    auto c = Container::create(50, 50);
    c->x = c->y = 300;
    auto r = Rect::create(200, 200);
    r->anchorX = r->anchorY = 0.5;
    r->setFillColor(0, 1, 0);
    c->insert(r);
    frame();
    EXPECT_TRUE(near(at(302, 302), GREEN));
    EXPECT_TRUE(near(at(347, 347), GREEN));
    EXPECT_TRUE(near(at(355, 325), BLACK));
    EXPECT_TRUE(near(at(295, 325), BLACK));
    EXPECT_TRUE(near(at(325, 355), BLACK));
    c->setWidth(100);  // the clip follows the width
    frame();
    EXPECT_TRUE(near(at(390, 325), GREEN));
}

TEST_F(DisplayRender, AClipOnHalfPointsCoversThePixelsAShapeThereCovers) {
    // A container's child filling its box and a plain shape of the same box beside it, both on
    // half points: the clipped child reaches exactly the pixels the shape does, with no seam.
    for (const double pos : {100.5, 101.25, 101.75}) {
        display_ = std::make_unique<Display>(DisplayOptions{.renderer = renderer_});
        auto plain = Rect::create(50, 50);
        plain->x = plain->y = pos;
        plain->setFillColor(0, 1, 0);
        auto box = Container::create(50, 50);
        box->x = pos + 200;
        box->y = pos;
        auto inside = Rect::create(50, 50);
        inside->anchorX = inside->anchorY = 0.5;
        inside->setFillColor(0, 1, 0);
        box->insert(inside);
        auto below = Container::create(50, 50);
        below->x = pos;
        below->y = pos + 200;
        auto under = Rect::create(50, 50);
        under->anchorX = under->anchorY = 0.5;
        under->setFillColor(0, 1, 0);
        below->insert(under);
        frame();
        for (int d = -2; d <= 52; ++d) {
            const int x = static_cast<int>(pos) + d, y = static_cast<int>(pos) + 25;
            EXPECT_TRUE(near(at(x + 200, y), at(x, y))) << "column " << x << " at " << pos;
            EXPECT_TRUE(near(at(y, x + 200), at(y, x))) << "row " << x << " at " << pos;
        }
    }
}

TEST_F(DisplayRender, EachCornerOffsetMovesItsOwnCorner) {
    // Corners: 1 top-left, 2 bottom-left, 3 bottom-right, 4 top-right. Each moves 50 points
    // outwards; the probe just outside the undistorted box near that corner turns red, the probes
    // near the other corners stay black.
    struct Case { const char* corner; double QuadPath::*field; double offset; int probe; };
    const Case cases[] = {{"1", &QuadPath::x1, -50, 0}, {"2", &QuadPath::x2, -50, 1},
                          {"3", &QuadPath::x3, 50, 2}, {"4", &QuadPath::x4, 50, 3}};
    const Point probes[] = {{480, 105}, {480, 195}, {620, 195}, {620, 105}};
    auto img = Image::create(fixture("red.png"), 100, 100);
    img->x = 500;
    img->y = 100;
    frame();
    for (const Point& p : probes) EXPECT_TRUE(near(at(int(p.x), int(p.y)), BLACK));
    for (const Case& c : cases) {
        img->path = {};
        img->path.*c.field = c.offset;
        frame();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(near(at(int(probes[i].x), int(probes[i].y)), i == c.probe ? RED : BLACK))
                << "corner " << c.corner << ", probe " << i;
        EXPECT_TRUE(near(at(550, 150), RED)) << "corner " << c.corner;
    }
}

TEST_F(DisplayRender, ADesaturateFilterTurnsColourGreyAndItsParameterTweens) {
    auto img = Image::create(fixture("red.png"), 100, 100);
    img->setFilter(Filter{"filter.desaturate", {{"intensity", 0}}});
    frame();
    EXPECT_TRUE(near(at(50, 50), RED));
    TransitionParams p;
    p.properties = {{"fill.effect.intensity", 1}};
    p.time = 100;
    runtime_.transitions().to(img, p);
    runtime_.advance(200);
    frame();
    const Rgb grey = at(50, 50);
    EXPECT_GT(grey.r, 10);
    EXPECT_LT(grey.r, 200);
    EXPECT_NEAR(grey.r, grey.g, 3);
    EXPECT_NEAR(grey.g, grey.b, 3);
}

TEST_F(DisplayRender, TextIsMeasuredAndDrawnInItsBox) {
    auto t = Text::create({.text = "Hello", .fontSize = 40});
    t->x = 10;
    t->y = 400;
    EXPECT_GT(t->width(), 40);
    EXPECT_GT(t->height(), 30);
    frame();
    int lit = 0;
    for (int y = 400; y < 400 + int(t->height()); ++y)
        for (int x = 10; x < 10 + int(t->width()); ++x)
            if (at(x, y).r > 128) ++lit;
    EXPECT_GT(lit, 50);
    for (int x = 12 + int(t->width()); x < 300; ++x) EXPECT_TRUE(near(at(x, 420), BLACK)) << x;
}

TEST_F(DisplayRender, AllParticlesOfAnEmitterDrawInOneBatch) {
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
    runtime_.advance(1500);
    ASSERT_EQ(e->liveCount(), 300u);
    frame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
    EXPECT_EQ(renderer_->lastFrameStats().quads, 300);
    // Something orange near the source.
    bool lit = false;
    for (int y = 380; y < 420 && !lit; ++y)
        for (int x = 480; x < 520 && !lit; ++x) lit = at(x, y).r > 100 && at(x, y).b < 50;
    EXPECT_TRUE(lit);
    // Paused particles stay where they are; removal empties it.
    e->pause();
    const auto before = e->particles().front().x;
    runtime_.advance(500);
    EXPECT_EQ(e->particles().front().x, before);
    e->removeSelf();
    EXPECT_EQ(e->liveCount(), 0u);
}

TEST_F(DisplayRender, ACaptureShowsItsSourceOnceWithoutMovingIt) {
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
    EXPECT_TRUE(near(at(430, 320), GREEN));
    // Later changes of the source do not reach the picture.
    source->setFillColor(1, 0, 0);
    frame();
    EXPECT_TRUE(near(at(430, 320), GREEN));
}

}  // namespace

namespace {

// An object whose drawing always fails.
class Broken : public Rect {
public:
    Broken() : Rect(10, 10) {}
    int draws = 0;

protected:
    void drawSelf(RenderContext&, const Matrix&, double) override {
        ++draws;
        throw std::runtime_error("cannot draw");
    }
};

}  // namespace

TEST_F(DisplayRender, APictureBeyondTheTextureLimitIsScaledDownAndAFailingObjectIsSkippedAlone) {
    // 17000 x 2 is wider than the GL maximum of this context; the left half red, the right blue.
    writePng("wide.png", 17000, 2, [](int x, int) {
        return x < 8500 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 255, 255};
    });
    std::vector<std::string> reports;
    runtime_.events().addEventListener(event::UNHANDLED_ERROR, [&](const Event& e) {
        reports.push_back(e.data["errorMessage"].get<std::string>());
        return true;
    });
    auto wide = Image::create(fixture("wide.png"), 400, 40);
    wide->x = wide->y = 10;
    auto broken = makeDisplayObject<Broken>();
    auto after = Rect::create(50, 50);
    after->x = after->y = 300;
    after->setFillColor(0, 1, 0);
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_FALSE(wide->isPlaceholder());
        EXPECT_TRUE(near(at(100, 30), RED)) << "frame " << i;
        EXPECT_TRUE(near(at(300, 30), BLUE)) << "frame " << i;
        EXPECT_TRUE(near(at(325, 325), GREEN)) << "frame " << i;  // drawn after the failing object
    }
    EXPECT_EQ(broken->draws, 3);
    EXPECT_EQ(reports, std::vector<std::string>{"cannot draw"});  // reported once
}

TEST_F(DisplayRender, WhatATreeChangeTakesOutWhileItDrawsLivesUntilTheFrameIsDrawn) {
    // A snapshot empties its canvas while it draws, which runs the "finalize" listeners of what the
    // canvas held. Here one takes the snapshot's group out of the tree, and nothing else holds them.
    std::weak_ptr<DisplayObject> group, snapshot;
    bool aliveAfterRemoval = false;
    {
        auto holder = Group::create();
        auto snap = Snapshot::create(40, 40);
        holder->insert(snap);
        auto dot = Rect::create(40, 40);
        snap->canvas()->insert(dot);
        snap->invalidateCanvas();
        group = holder;
        snapshot = snap;
        dot->addEventListener("finalize", [&](const DisplayEvent&) {
            if (auto g = group.lock()) g->removeSelf();
            aliveAfterRemoval = !group.expired() && !snapshot.expired();
            return false;
        });
    }
    auto after = Rect::create(50, 50);
    after->x = after->y = 300;
    after->setFillColor(0, 1, 0);
    frame();
    EXPECT_TRUE(aliveAfterRemoval) << "the snapshot and its group are still being drawn";
    EXPECT_TRUE(group.expired() && snapshot.expired()) << "released once the frame is drawn";
    EXPECT_TRUE(near(at(325, 325), GREEN));  // the rest of the frame is drawn
    EXPECT_EQ(display_->stage()->numChildren(), 1);
}

TEST_F(DisplayRender, DoubleResolutionMasksAndSheetsAreSizedInPoints) {
    writePng("square.png", 16, 16, [](int, int) { return std::array<std::uint8_t, 4>{255, 255, 255, 255}; });
    writePng("square@2x.png", 32, 32, [](int, int) { return std::array<std::uint8_t, 4>{255, 255, 255, 255}; });
    writePng("pair@2x.png", 32, 16, [](int x, int) {
        return x < 16 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 255, 255};
    });
    writePng("pair.png", 16, 8, [](int x, int) {
        return x < 8 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 255, 255};
    });
    renderer_->setDesignSize(512, 384);  // two window pixels per point: the "@2x" files are chosen
    ASSERT_EQ(display_->contentScale(), 2);
    // A white image of 100 points, masked by the 16-point square at its centre (60, 60).
    auto img = Image::create(fixture("white.png"), 100, 100);
    img->x = img->y = 10;
    img->setMask(fixture("square.png"));
    // Frame 2 of a sheet in points (8 x 8 each) whose picture is the "@2x" one.
    SheetOptions so;
    so.frames = {{0, 0, 8, 8}, {8, 0, 8, 8}};
    auto blue = Image::create(ImageSheet::create(fixture("pair.png"), so), 2, 40, 40);
    blue->x = 200;
    blue->y = 10;
    frame();
    renderer_->setDesignSize(1024, 768);
    EXPECT_TRUE(near(at(120, 120), WHITE));
    EXPECT_TRUE(near(at(106, 120), WHITE));  // 53 points: inside the 16-point square
    EXPECT_TRUE(near(at(96, 120), BLACK));   // 48 points: outside it (a 32-point mask would show it)
    EXPECT_TRUE(near(at(144, 144), BLACK));
    EXPECT_TRUE(near(at(410, 30), BLUE));
    EXPECT_TRUE(near(at(470, 90), BLUE));
}

TEST_F(DisplayRender, ADistortedQuadIsDrawnInPerspectiveAlongItsDiagonal) {
    writeRamp();
    auto img = Image::create(fixture("ramp.png"), 200, 200);
    img->x = 300;
    img->y = 100;
    img->path.x1 = 60;   // top-left in
    img->path.x4 = -60;  // top-right in: a trapezoid 80 wide at the top, 200 at the bottom
    frame();
    // Corners tl (360, 100), tr (440, 100), br (500, 300), bl (300, 300). The projective image of
    // the square maps its diagonal s = t onto the quad's diagonal tl -> br; a point there at
    // height y has s solving y = 100 + 200 * t(s) with the mapping's weight.
    const double x0 = 360, y0 = 100, x1 = 440, y1 = 100, x2 = 500, y2 = 300, x3 = 300, y3 = 300;
    const double dx1 = x1 - x2, dx2 = x3 - x2, dx3 = x0 - x1 + x2 - x3;
    const double dy1 = y1 - y2, dy2 = y3 - y2, dy3 = y0 - y1 + y2 - y3;
    const double det = dx1 * dy2 - dx2 * dy1;
    const double g = (dx3 * dy2 - dx2 * dy3) / det, h = (dx1 * dy3 - dx3 * dy1) / det;
    const double a = x1 - x0 + g * x1, b = x3 - x0 + h * x3, d = y1 - y0 + g * y1, e = y3 - y0 + h * y3;
    for (double s : {0.15, 0.3, 0.5, 0.7, 0.85}) {
        const double w = g * s + h * s + 1;
        const double px = (a * s + b * s + x0) / w, py = (d * s + e * s + y0) / w;
        const Rgb got = at(static_cast<int>(px), static_cast<int>(py));
        EXPECT_NEAR(got.r, s * 255, 10) << "s " << s << " at (" << px << ", " << py << ")";
    }
}

TEST_F(DisplayRender, UndistortedBoxesBeforeAndAfterADistortedOneShareItsBatchAndKeepTheirTexture) {
    writeRamp();
    auto before = Image::create(fixture("ramp.png"), 256, 20);
    before->x = 20;
    before->y = 400;
    auto tilted = Image::create(fixture("ramp.png"), 200, 200);
    tilted->x = 300;
    tilted->y = 100;
    tilted->path.x1 = 60;
    tilted->path.x4 = -60;
    auto after = Image::create(fixture("ramp.png"), 256, 20);
    after->x = 20;
    after->y = 500;
    frame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
    for (int u : {16, 64, 128, 200, 240}) {
        EXPECT_NEAR(at(20 + u, 410).r, u, 4) << "before, u " << u;
        EXPECT_NEAR(at(20 + u, 510).r, u, 4) << "after, u " << u;
    }
    EXPECT_NEAR(at(400, 299).r, 128, 12) << "the distorted box's bottom edge, halfway";
}

TEST_F(DisplayRender, TextPicturesPlaceholdersAndShapesBatchTogetherAndKeepTheirOwnPixels) {
    auto background = Rect::create(1024, 768);
    background->setFillColor(0, 0, 0.5f);
    auto red = Image::create(fixture("red.png"), 40, 40);
    red->x = red->y = 10;
    TextOptions t;
    t.text = "Batched";
    t.fontSize = 30;
    auto text = Text::create(t);
    text->x = 100;
    text->y = 10;
    auto missing = Image::create(fixture("not-there.png"), 80, 40);
    missing->x = 300;
    missing->y = 10;
    auto redBlue = Image::create(fixture("sheet.png"), 40, 40);  // another picture, another part of the page
    redBlue->x = 60;
    redBlue->y = 10;
    auto round = Rect::create(40, 40, 8);
    round->x = 400;
    round->y = 10;
    round->setFillColor(0, 1, 0);
    // The pictures and the text are made before the first frame draws from the page: that frame
    // makes nothing late and draws in one call, as the next one does.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n == 1 ? "the first frame" : "the second frame");
        frame();
        EXPECT_EQ(renderer_->lastFrameStats().lateParts, 0);
        EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
        EXPECT_TRUE(near(at(30, 30), RED));
        EXPECT_TRUE(near(at(420, 30), GREEN));
        EXPECT_TRUE(near(at(600, 300), {0, 0, 128}));
        int lit = 0;
        for (int y = 10; y < 45; ++y)
            for (int x = 100; x < 220; ++x)
                if (at(x, y).r > 200 && at(x, y).g > 200) ++lit;
        EXPECT_GT(lit, 100) << "the text's glyphs";
    }

    // A blur reads neighbouring texels: it sees the picture alone, not its neighbours on the page.
    red->setFilter(Filter{"blur.gaussian", {{"horizontal.blurSize", 16}, {"vertical.blurSize", 16}}});
    frame();
    EXPECT_TRUE(near(at(30, 30), RED, 20));
    EXPECT_TRUE(near(at(12, 12), RED, 60)) << "its edge blurs with nothing but itself";
}
