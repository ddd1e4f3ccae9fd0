/*
 * Draws small scenes with a real GL renderer, reads the pixels back and compares them with values
 * worked out by hand. The fixture makes a fresh renderer for a test; the test draws between
 * beginFrame() and endFrame() and then looks at the window, at a render target or at the frame's
 * counters. The counters matter as much as the pixels, because they show whether draws were joined
 * into batches and whether textures were released. Text measuring is also tested without a
 * renderer. Filters are registered through a static function and not on one renderer, so the tests
 * give theirs names of their own.
 */
#include "platform/render/Filters.h"
#include "platform/render/Fonts.h"
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/GlContext.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace platform {
namespace {

// Files of this test program, apart from those of another run at the same time.
std::string tempDir() {
    // The initialiser runs on the first call, so the directory is created once and later calls
    // return the same path.
    static const std::string dir = [] {
        const auto d = std::filesystem::path(::testing::TempDir()) / ("orv-renderer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

const std::string FONT = std::string(ORV_FONT_DIR) + "/DejaVuSans.ttf";

// Channels run from 0 to 255 but are plain ints, so that expectations such as x * 80 can be
// written in braces without narrowing casts.
struct Rgba {
    int r, g, b, a;
};

std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// Channel-wise comparison with a tolerance for rounding on the way through the GPU.
::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tol = 2) {
    // With the default tolerance a wanted 76 accepts 74 to 78; a tolerance of 0 asks for the exact
    // value. All four channels have to pass.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol &&
        std::abs(got.a - want.a) <= tol)
        return ::testing::AssertionSuccess();
    std::ostringstream os;
    os << "got " << got << ", want " << want;
    return ::testing::AssertionFailure() << os.str();
}

// Four bytes per pixel in R, G, B, A order, rows from the top and without gaps between them.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    Rgba at(int x, int y) const {
        // In an image 64 wide, at(3, 2) starts at byte (2 * 64 + 3) * 4 = 524. There is no range
        // check, so callers must stay inside the image.
        const auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Corners run from the top left by way of the top right, with y growing downwards. The default
// texture coordinates span the whole texture, and the default colour leaves its texels unchanged.
std::array<Vertex, 4> rect(float x, float y, float w, float h, Color c = {}, float u0 = 0, float v0 = 0, float u1 = 1,
                           float v1 = 1) {
    return {Vertex{x, y, u0, v0, c}, Vertex{x + w, y, u1, v0, c}, Vertex{x + w, y + h, u1, v1, c},
            Vertex{x, y + h, u0, v1, c}};
}

// The colour is stored as given, with straight alpha; multiplying by alpha is left to the
// renderer.
std::vector<std::uint8_t> solid(int w, int h, Rgba c) {
    std::vector<std::uint8_t> v(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < v.size(); i += 4) {
        v[i] = static_cast<std::uint8_t>(c.r);
        v[i + 1] = static_cast<std::uint8_t>(c.g);
        v[i + 2] = static_cast<std::uint8_t>(c.b);
        v[i + 3] = static_cast<std::uint8_t>(c.a);
    }
    return v;
}

// Holds the renderer as a member, so textures and targets kept in a test's local variables are
// released before it is destroyed.
class RendererTest : public ::testing::Test {
protected:
    // Kept apart from SetUp() so that LetterboxTest can open windows of other sizes. Without a GL
    // context r stays null and the macro deals with the reason.
    void open(int w, int h) {
        std::string error;
        r = Renderer::create({true, w, h, "test"}, &error);
        if (!r) ORV_NO_GL_CONTEXT(error);
    }
    void SetUp() override { open(64, 64); }

    Image frame() {
        // The size is taken from the renderer, so helpers keep working when a test opens another
        // window size.
        Image img{r->windowWidth(), r->windowHeight(), {}};
        img.px = r->readPixels(0, 0, img.w, img.h);
        return img;
    }
    Image target(const RenderTargetPtr& t) { return {t->width(), t->height(), r->readTarget(t)}; }

    std::unique_ptr<Renderer> r;
};

TEST_F(RendererTest, SolidQuadChangesExactlyThePixelsItCovers) {
    r->beginFrame({0, 0, 0, 1});
    r->drawQuad(nullptr, rect(10, 20, 16, 8, {1, 0, 0, 1}));
    r->endFrame();
    Image img = frame();
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // Edges are half open: 10 + 16 = 26 and 20 + 8 = 28 are the first column and row
            // outside. With tolerance 0, a spill or a blended edge of one pixel fails.
            bool inside = x >= 10 && x < 26 && y >= 20 && y < 28;
            ASSERT_TRUE(near(img.at(x, y), inside ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 255}, 0)) << x << "," << y;
        }
    EXPECT_EQ(r->lastFrameStats().drawCalls, 1);
    EXPECT_EQ(r->lastFrameStats().quads, 1);
}

TEST_F(RendererTest, TextureDrawsItsTexelsPremultipliedAndTinted) {
    // 4x4 texels drawn 1:1, so that every pixel samples one texel centre.
    std::vector<std::uint8_t> px;
    // Red encodes the column and green the row, so a flipped or transposed texture would show up
    // as wrong colours.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            px.push_back(static_cast<std::uint8_t>(x * 80));
            px.push_back(static_cast<std::uint8_t>(y * 80));
            px.push_back(200);
            px.push_back(x == 3 && y == 3 ? 128 : 255);
        }
    auto tex = r->createTexture(4, 4, px.data());
    ASSERT_EQ(tex->width(), 4);
    r->beginFrame({0, 0, 0, 1});
    r->drawQuad(tex, rect(8, 8, 4, 4));
    // Tinting multiplies channel by channel: green in row 2 goes from 160 to 80.
    r->drawQuad(tex, rect(20, 8, 4, 4, {1, 0.5f, 1, 1}));  // tint halves green
    r->endFrame();
    Image img = frame();
    // The bottom row is left out because its last texel is the half-transparent one, which is
    // checked by itself below.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_TRUE(near(img.at(8 + x, 8 + y), {x * 80, y * 80, 200, 255})) << x << "," << y;
            EXPECT_TRUE(near(img.at(20 + x, 8 + y), {x * 80, y * 40, 200, 255})) << x << "," << y;
        }
    // Half-transparent texel (240, 240, 200, 128) over black: colour times alpha.
    EXPECT_TRUE(near(img.at(11, 11), {120, 120, 100, 255}));
}

TEST_F(RendererTest, BatchesBreakOnTextureFilterBlendAndMask) {
    auto a = r->createTexture(2, 2, solid(2, 2, {255, 0, 0, 255}).data());
    auto b = r->createTexture(2, 2, solid(2, 2, {0, 255, 0, 255}).data());
    Filter desat{"filter.desaturate", {{"intensity", 1}}};
    Filter desatHalf{"filter.desaturate", {{"intensity", 0.5f}}};
    // The first three numbers give u and the last three v from a point; 1/64 maps the window's
    // 0..64 onto the mask's 0..1.
    Mask mask{a, {1.0f / 64, 0, 0, 0, 1.0f / 64, 0}};
    struct Case {
        const char* name;
        std::function<void(int i)> draw;
        int drawCalls;
    };
    // Each case issues 100 draws and states how many draw calls they may cost. Alternating
    // textures break at each draw, giving 100. Add at i = 0, 10, ... 90 makes ten single draws,
    // each followed by a run of nine Normal ones: 20. The copied filter is gone when its lambda
    // returns, so equal filters have to be recognised by value, not by address.
    const Case cases[] = {
        {"one texture", [&](int) { r->drawQuad(a, rect(0, 0, 4, 4)); }, 1},
        {"solid shapes", [&](int) { r->drawQuad(nullptr, rect(0, 0, 4, 4)); }, 1},
        {"alternating textures", [&](int i) { r->drawQuad(i % 2 ? a : b, rect(0, 0, 4, 4)); }, 100},
        {"filter from the middle", [&](int i) { r->drawQuad(a, rect(0, 0, 4, 4), BlendMode::Normal, i < 50 ? nullptr : &desat); }, 2},
        {"filter parameters change", [&](int i) { r->drawQuad(a, rect(0, 0, 4, 4), BlendMode::Normal, i < 50 ? &desat : &desatHalf); }, 2},
        {"equal filters batch", [&](int) { Filter f = desat; r->drawQuad(a, rect(0, 0, 4, 4), BlendMode::Normal, &f); }, 1},
        {"blend mode changes", [&](int i) { r->drawQuad(a, rect(0, 0, 4, 4), i % 10 ? BlendMode::Normal : BlendMode::Add); }, 20},
        {"mask from the middle", [&](int i) { r->drawQuad(a, rect(0, 0, 4, 4), BlendMode::Normal, nullptr, i < 50 ? nullptr : &mask); }, 2},
        {"triangles with quads", [&](int i) {
             // Triangles and quads with the same state share a batch; even values of i draw a
             // triangle and odd ones a quad.
             if (i % 2) r->drawQuad(a, rect(0, 0, 4, 4));
             else r->drawTriangles(a, {Vertex{0, 0}, Vertex{4, 0}, Vertex{0, 4}});
         }, 1},
    };
    for (const auto& c : cases) {
        r->beginFrame();
        for (int i = 0; i < 100; ++i) c.draw(i);
        r->endFrame();
        EXPECT_EQ(r->lastFrameStats().drawCalls, c.drawCalls) << c.name;
    }
    // The quad counter counts what was asked for, so it stays at 100 where the draw calls fall to
    // 1.
    r->beginFrame();
    for (int i = 0; i < 100; ++i) r->drawQuad(a, rect(0, 0, 4, 4));
    r->endFrame();
    EXPECT_EQ(r->lastFrameStats().quads, 100);
}

TEST_F(RendererTest, ClipsIntersectAndLimitThePixels) {
    r->beginFrame({0, 0, 0, 1});
    // Covers 8..40 on both axes.
    r->pushClip({8, 8, 32, 32});
    r->pushClip({24, 0, 64, 20});  // intersected: 24..40 x 8..20
    r->drawQuad(nullptr, rect(0, 0, 64, 64, {0, 1, 0, 1}));
    r->popClip();
    r->drawQuad(nullptr, rect(0, 40, 64, 4, {0, 0, 1, 1}));  // only the outer clip: rows 40..44 outside
    r->popClip();
    r->drawQuad(nullptr, rect(0, 60, 64, 4, {1, 0, 0, 1}));  // unclipped
    r->endFrame();
    Image img = frame();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // No pixel is expected to be blue: that quad starts at row 40, the first row outside
            // the outer clip.
            Rgba want{0, 0, 0, 255};
            if (x >= 24 && x < 40 && y >= 8 && y < 20) want = {0, 255, 0, 255};
            if (y >= 60) want = {255, 0, 0, 255};
            ASSERT_TRUE(near(img.at(x, y), want, 0)) << x << "," << y;
        }
    // Both clips are popped already, so one more pop has to throw rather than disturb the stack.
    EXPECT_THROW(r->popClip(), std::logic_error);

    // A frame that ends with a clip still pushed is an error, and the next frame starts unclipped.
    r->beginFrame({0, 0, 0, 1});
    r->pushClip({0, 0, 1, 1});
    // The error must also clean up. Otherwise the 1 x 1 clip would leak into the next frame and
    // the check at (40, 40) would find black.
    EXPECT_THROW(r->endFrame(), std::logic_error);
    r->beginFrame({0, 0, 0, 1});
    r->drawQuad(nullptr, rect(0, 0, 64, 64, {0, 1, 0, 1}));
    r->endFrame();
    EXPECT_TRUE(near(frame().at(40, 40), {0, 255, 0, 255}, 0));
}

TEST_F(RendererTest, RenderTargetGetsTheDrawingUprightAndItsTextureDraws) {
    auto t = r->createTarget(32, 32);
    // Taken after the target was created, so its own texture is part of the base value.
    auto before = r->textureMemory();
    r->beginFrame({0, 0, 0, 1});
    r->drawQuad(nullptr, rect(0, 0, 64, 64, {0, 0, 1, 1}));
    // Points 100..116 map onto the 32 target pixels: scale 2.
    r->pushTarget(t, 100, 100, 16, 16);
    r->drawQuad(nullptr, rect(100, 100, 8, 4, {1, 0, 0, 1}));  // top-left: 16 x 8 pixels
    // (108 - 100) * 2 = 16, so the green quad reaches just the target's lower right quarter,
    // 16..32 on both axes.
    r->pushClip({108, 108, 8, 8});                             // the clip maps through the target too
    r->drawQuad(nullptr, rect(100, 100, 16, 16, {0, 1, 0, 1}));
    r->popClip();
    r->popTarget();
    // Drawn at 32 x 32 points in a window of scale 1, one target pixel falls on one window pixel
    // and the loop can compare both at the same coordinates.
    r->drawQuad(t->texture(), rect(0, 0, 32, 32));
    r->endFrame();

    Image tgt = target(t);
    Image win = frame();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // What nobody draws stays fully transparent, since pushTarget() was given no
            // background here.
            Rgba want{0, 0, 0, 0};
            if (x < 16 && y < 8) want = {255, 0, 0, 255};
            if (x >= 16 && y >= 16) want = {0, 255, 0, 255};
            ASSERT_TRUE(near(tgt.at(x, y), want, 0)) << "target " << x << "," << y;
            Rgba onWindow = want.a ? want : Rgba{0, 0, 255, 255};  // transparent parts show the blue below
            ASSERT_TRUE(near(win.at(x, y), onWindow, 0)) << "window " << x << "," << y;
        }
    EXPECT_EQ(r->textureMemory(), before) << "drawing allocates no textures";
    EXPECT_THROW(r->popTarget(), std::logic_error);
}

TEST_F(RendererTest, NestedTargetsRestoreTheOuterOne) {
    auto outer = r->createTarget(16, 16);
    auto inner = r->createTarget(8, 8);
    r->beginFrame();
    // The last two arguments fill the target before drawing: blue for the outer one and red for
    // the inner one.
    r->pushTarget(outer, 0, 0, 16, 16, true, {0, 0, 1, 1});
    r->pushTarget(inner, 0, 0, 8, 8, true, {1, 0, 0, 1});
    r->popTarget();
    // Has to land in the outer target, although the inner one was active just before; its texture
    // is already drawn from in the same frame.
    r->drawQuad(inner->texture(), rect(8, 8, 8, 8));
    r->drawQuad(nullptr, rect(0, 0, 4, 4, {0, 1, 0, 1}));
    r->popTarget();
    r->endFrame();
    Image img = target(outer);
    // Three spots tell the layers apart: the inner target's red, the quad drawn after the pop, and
    // the outer background, which the nested push must not have wiped.
    EXPECT_TRUE(near(img.at(12, 12), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(img.at(1, 1), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(near(img.at(12, 2), {0, 0, 255, 255}, 0));
}

TEST_F(RendererTest, MaskRedChannelHidesAndOutsideTheMaskNothingShows) {
    // 16x16 mask: left half white, right half black, placed over points 16..32.
    std::vector<std::uint8_t> m;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t v = x < 8 ? 255 : 0;
            m.insert(m.end(), {v, v, v, 255});
        }
    // u = x / 16 - 1, so point 16 gives 0, point 24 gives 0.5, where white turns to black, and
    // point 32 gives 1. v follows y in the same way.
    Mask mask{r->createTexture(16, 16, m.data()), {1.0f / 16, 0, -1, 0, 1.0f / 16, -1}};
    r->beginFrame({0, 0, 0, 1});
    r->drawQuad(nullptr, rect(8, 8, 32, 32, {1, 1, 1, 1}), BlendMode::Normal, nullptr, &mask);
    r->endFrame();
    Image img = frame();
    // At (18, 20) u is 0.125 and the mask is white; at (26, 20) u is 0.625 and it is black.
    EXPECT_TRUE(near(img.at(18, 20), {255, 255, 255, 255}));
    EXPECT_TRUE(near(img.at(22, 28), {255, 255, 255, 255}));
    EXPECT_TRUE(near(img.at(26, 20), {0, 0, 0, 255}));
    EXPECT_TRUE(near(img.at(30, 28), {0, 0, 0, 255}));
    // Inside the quad but outside the mask texture.
    EXPECT_TRUE(near(img.at(10, 20), {0, 0, 0, 255}));
    // y = 36 gives v = 1.25. The mask's edge texels must not be stretched outwards, or this point
    // would be white.
    EXPECT_TRUE(near(img.at(20, 36), {0, 0, 0, 255}));
}

// Draws one 8x8 quad of `texel` with `filter` over black and returns its centre pixel.
Rgba filtered(Renderer& r, Rgba texel, const Filter& filter) {
    // The texture has one colour throughout, so neither filtering between texels nor the exact
    // sample position can change the result.
    auto tex = r.createTexture(2, 2, solid(2, 2, texel).data());
    r.beginFrame({0, 0, 0, 1});
    r.drawQuad(tex, rect(0, 0, 8, 8), BlendMode::Normal, &filter);
    r.endFrame();
    auto px = r.readPixels(4, 4, 1, 1);
    return {px[0], px[1], px[2], px[3]};
}

TEST_F(RendererTest, ColourFiltersFollowTheirFormulas) {
    // Twenty numbers, five for each output channel: the factors for r, g, b and a, then an offset.
    // m6 and m9 thus lie in green's row and m18 is alpha's own factor. For the texel (200, 100,
    // 0), green becomes 0.5 * 100 + 0.25 * 255 = 113.75, which rounds to 114.
    std::map<std::string, float> swapRedBlue;
    for (int i = 0; i < 20; ++i) swapRedBlue["m" + std::to_string(i)] = 0;
    swapRedBlue["m2"] = 1;    // r = b
    swapRedBlue["m6"] = 0.5;  // g = 0.5 g + 0.25
    swapRedBlue["m9"] = 0.25;
    swapRedBlue["m10"] = 1;   // b = r
    swapRedBlue["m18"] = 1;
    struct Case {
        Rgba texel;
        Filter filter;
        Rgba want;
    };
    // Half strength mixes source and result: desaturated red is (255 + 76) / 2 = 166, and monotone
    // green is (255 + 75) / 2 = 165. Empty parameters mean the defaults, which are full intensity
    // for desaturate and the identity for the colour matrix.
    const Case cases[] = {
        // luminance of pure red: 0.299 * 255 = 76
        {{255, 0, 0, 255}, {"filter.desaturate", {{"intensity", 1}}}, {76, 76, 76, 255}},
        {{255, 0, 0, 255}, {"filter.desaturate", {{"intensity", 0.5f}}}, {166, 38, 38, 255}},
        {{255, 0, 0, 255}, {"filter.desaturate", {}}, {76, 76, 76, 255}},
        {{255, 0, 0, 255}, {"filter.desaturate", {{"intensity", 0}}}, {255, 0, 0, 255}},
        {{200, 100, 0, 255}, {"filter.colorMatrix", swapRedBlue}, {0, 114, 200, 255}},
        {{200, 100, 0, 255}, {"filter.colorMatrix", {}}, {200, 100, 0, 255}},
        // monotone: luminance of (0, 255, 0) is 150, times (1, 0.5, 0) at full strength
        {{0, 255, 0, 255}, {"filter.monotone", {{"r", 1}, {"g", 0.5f}, {"b", 0}, {"a", 1}}}, {150, 75, 0, 255}},
        {{0, 255, 0, 255}, {"filter.monotone", {{"r", 1}, {"g", 0.5f}, {"b", 0}, {"a", 0.5f}}}, {75, 165, 0, 255}},
    };
    for (const auto& c : cases) EXPECT_TRUE(near(filtered(*r, c.texel, c.filter), c.want)) << c.filter.name;
}

TEST_F(RendererTest, RegisteredFilterGetsItsParametersAndTheTime) {
    // The names in the list become variables that the shader body can read, here amount.
    Renderer::registerFilter("filter.test.paramsAndTime",
                             "vec4 filterMain(sampler2D tex, vec2 uv, float time) {\n"
                             "    return vec4(amount, fract(time), texture2D(tex, uv).b, 1.0);\n}\n",
                             {"amount"});
    r->setTime(2.5f);
    // 0.25 * 255 gives 64 and fract(2.5) = 0.5 gives 128; blue comes from the texture.
    EXPECT_TRUE(near(filtered(*r, {0, 0, 255, 255}, {"filter.test.paramsAndTime", {{"amount", 0.25f}}}),
                     {64, 128, 255, 255}));
    // Registering again replaces the body (the compiled program too).
    Renderer::registerFilter("filter.test.paramsAndTime",
                             "vec4 filterMain(sampler2D tex, vec2 uv, float time) { return vec4(0.0, 0.0, amount, 1.0); }",
                             {"amount"});
    // The filter has been drawn with already, so a program cached under its name would still
    // return the old colours here.
    EXPECT_TRUE(near(filtered(*r, {0, 0, 255, 255}, {"filter.test.paramsAndTime", {{"amount", 0.5f}}}),
                     {0, 0, 128, 255}));
    // The same body again (a screen opened a second time) keeps the definition and its program.
    const auto before = findFilter("filter.test.paramsAndTime");
    Renderer::registerFilter("filter.test.paramsAndTime",
                             "vec4 filterMain(sampler2D tex, vec2 uv, float time) { return vec4(0.0, 0.0, amount, 1.0); }",
                             {"amount"});
    // Same name, body and parameters: compiling again would be wasted, so the lookup has to return
    // the identical definition.
    EXPECT_EQ(findFilter("filter.test.paramsAndTime"), before);
    // Body and parameter name both change, so the old definition and its parameter list must go.
    Renderer::registerFilter("filter.test.paramsAndTime",
                             "vec4 filterMain(sampler2D tex, vec2 uv, float time) { return vec4(0.0, 0.0, strength, 1.0); }",
                             {"strength"});
    EXPECT_NE(findFilter("filter.test.paramsAndTime"), before);
    EXPECT_TRUE(near(filtered(*r, {0, 0, 255, 255}, {"filter.test.paramsAndTime", {{"strength", 1.0f}}}),
                     {0, 0, 255, 255}));
}

TEST_F(RendererTest, FilterErrorsAreClear) {
    // Registering does not compile, so this call passes and the mistake surfaces at the first draw
    // with the filter.
    Renderer::registerFilter("filter.test.broken",
                             "vec4 filterMain(sampler2D tex, vec2 uv, float time) { return undefinedThing; }", {});
    Filter broken{"filter.test.broken", {}};
    try {
        r->drawQuad(nullptr, rect(0, 0, 4, 4), BlendMode::Normal, &broken);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The message has to name the filter and carry the shader compiler's own text, or the
        // author of a filter could not find the mistake.
        EXPECT_NE(std::string(e.what()).find("filter.test.broken"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("undefinedThing"), std::string::npos) << e.what();
    }
    Filter unknown{"filter.none.such", {}};
    // An unknown name is a caller's error, hence invalid_argument and not the runtime_error of a
    // failed compilation.
    EXPECT_THROW(r->drawQuad(nullptr, rect(0, 0, 4, 4), BlendMode::Normal, &unknown), std::invalid_argument);
    // Parameter names end up as identifiers in the shader, so one with spaces is refused at
    // registration.
    EXPECT_THROW(Renderer::registerFilter("filter.test.badParam", "vec4 filterMain(sampler2D t, vec2 uv, float time) "
                                          "{ return vec4(1.0); }", {"not a name"}),
                 std::invalid_argument);
    // The renderer goes on drawing after the errors.
    r->beginFrame({0, 0, 0, 1});
    r->drawQuad(nullptr, rect(0, 0, 4, 4, {1, 0, 0, 1}));
    r->endFrame();
    EXPECT_TRUE(near(frame().at(1, 1), {255, 0, 0, 255}, 0));
}

// A 64x16 texture, left half white and right half black, drawn 1:1 at the window's top-left.
Image drawEdge(Renderer& r, const Filter* filter) {
    // The edge lies between columns 31 and 32, which are the two columns the blur tests look at.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t v = x < 32 ? 255 : 0;
            px.insert(px.end(), {v, v, v, 255});
        }
    auto tex = r.createTexture(64, 16, px.data());
    r.beginFrame({0, 0, 0, 1});
    r.drawQuad(tex, rect(0, 0, 64, 16), BlendMode::Normal, filter);
    r.endFrame();
    return {64, 16, r.readPixels(0, 0, 64, 16)};
}

TEST_F(RendererTest, BlurSpreadsASharpEdgeAlongItsAxis) {
    // The reference without a filter shows that drawing itself leaves the edge sharp, so any
    // softness below comes from the blur.
    Image sharp = drawEdge(*r, nullptr);
    EXPECT_EQ(sharp.at(31, 8).r, 255);
    EXPECT_EQ(sharp.at(32, 8).r, 0);

    Filter blur{"blur.gaussian", {{"horizontal.blurSize", 16}, {"horizontal.sigma", 4}, {"vertical.blurSize", 0}}};
    Image img = drawEdge(*r, &blur);
    // The dark side has to gain light and the bright side to lose it; a blur that merely shifted
    // the picture would fail one of the two.
    EXPECT_GT(img.at(32, 8).r, 40);
    EXPECT_LT(img.at(31, 8).r, 215);
    // Brightness may not rise from left to right, which rules out ripples and gaps between the
    // kernel's samples.
    for (int x = 24; x < 40; ++x) EXPECT_GE(img.at(x, 8).r, img.at(x + 1, 8).r) << x;
    // Columns 4 and 60 are 28 pixels from the edge, beyond the reach of a kernel of size 16.
    EXPECT_EQ(img.at(4, 8).r, 255);
    EXPECT_EQ(img.at(60, 8).r, 0);

    // A vertical blur leaves a vertical edge sharp; the camel-case names work too.
    Filter vertical{"blur.gaussian", {{"horizontalBlurSize", 0}, {"verticalBlurSize", 16}, {"verticalSigma", 4}}};
    // Each column has one colour from top to bottom, so blurring along it changes nothing.
    Image v = drawEdge(*r, &vertical);
    EXPECT_EQ(v.at(31, 8).r, 255);
    EXPECT_EQ(v.at(32, 8).r, 0);
    // Reads the counters of the frame drawn inside drawEdge(), the latest one. The horizontal size
    // of 0 does not save its pass.
    EXPECT_EQ(r->lastFrameStats().drawCalls, 2) << "two passes";
}

TEST_F(RendererTest, BloomAddsAGlowOfTheBrightPartsOnly) {
    // Left: white (above the levels' white point), right: grey 0.5 (below the black point).
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            // The right half is 128 of 255, so any value clearly above 128 there has to come from
            // the glow.
            std::uint8_t v = x < 32 ? 255 : 128;
            px.insert(px.end(), {v, v, v, 255});
        }
    auto tex = r->createTexture(64, 16, px.data());
    // A horizontal kernel alone blurs at the source's size; the default kernel at a quarter of it.
    const Filter blooms[] = {
        {"filter.bloom", {{"blur.horizontal.blurSize", 16}, {"blur.horizontal.sigma", 4}, {"blur.vertical.blurSize", 0}}},
        {"filter.bloom", {}},
    };
    for (const auto& bloom : blooms) {
        // Both blooms share a name, so the trace tells them apart by whether they have parameters.
        SCOPED_TRACE(bloom.params.empty() ? "default kernel" : "horizontal kernel");
        r->beginFrame({0, 0, 0, 1});
        r->drawQuad(tex, rect(0, 0, 64, 16), BlendMode::Normal, &bloom);
        r->endFrame();
        Image img{64, 16, r->readPixels(0, 0, 64, 16)};
        // At column 60 the grey is out of reach and too dark to glow by itself, so it must stay
        // exactly 128.
        EXPECT_EQ(img.at(60, 8).r, 128) << "grey far from the white part stays";
        EXPECT_GT(img.at(33, 8).r, 160) << "the glow spills into the grey part";
        EXPECT_EQ(img.at(4, 8).r, 255);
        // Rows 2 and 13 lie equally far from the top and bottom of the 16 rows, so a kernel
        // shifted by a fraction of a pixel would make them differ.
        EXPECT_EQ(img.at(33, 2).r, img.at(33, 13).r) << "the glow is even along the edge";
    }
}

TEST_F(RendererTest, BlendModes) {
    struct Case {
        BlendMode mode;
        Color top;
        Rgba want;
    };
    // Over a background of (1, 0.5, 0).
    const Case cases[] = {
        {BlendMode::Normal, {0, 0, 1, 0.5f}, {128, 64, 128, 255}},
        {BlendMode::Add, {0, 0.5f, 1, 1}, {255, 255, 255, 255}},
        {BlendMode::Multiply, {0.5f, 0.5f, 0.5f, 1}, {128, 64, 0, 255}},
        {BlendMode::Screen, {0.5f, 0.5f, 0.5f, 1}, {255, 191, 128, 255}},
    };
    for (const auto& c : cases) {
        r->beginFrame({1, 0.5f, 0, 1});
        r->drawQuad(nullptr, rect(0, 0, 8, 8, c.top), c.mode);
        r->endFrame();
        EXPECT_TRUE(near(frame().at(4, 4), c.want)) << static_cast<int>(c.mode);
    }
}

TEST_F(RendererTest, TexturesAreCachedByPathAndAccounted) {
    // Later checks are differences from this value, as the renderer may own textures before the
    // test makes any.
    auto base = r->textureMemory();
    {
        // Passing no pixels is allowed and reserves 16 * 8 * 4 = 512 bytes. They are given back
        // when the last pointer goes at the end of the block.
        auto t = r->createTexture(16, 8, nullptr);
        EXPECT_EQ(t->bytes(), 16u * 8 * 4);
        EXPECT_EQ(r->textureMemory(), base + 16 * 8 * 4);
    }
    EXPECT_EQ(r->textureMemory(), base);

    std::string path = tempDir() + "/h3_cached.png";
    auto rgba = solid(4, 2, {255, 0, 0, 128});
    ASSERT_TRUE(savePng(path, 4, 2, rgba));
    auto a = r->loadTexture(path);
    ASSERT_TRUE(a);
    // The same path gives the same object while someone holds it.
    EXPECT_EQ(a, r->loadTexture(path));
    EXPECT_EQ(a->width(), 4);
    EXPECT_TRUE(a->atlasRect());  // a small picture shares an atlas page that is already there
    EXPECT_EQ(r->textureMemory(), base);
    // A mask has a texture of its own, as has a picture too large for the atlas.
    auto asMask = r->loadTexture(path, TextureUse::Mask);
    ASSERT_TRUE(asMask);
    EXPECT_NE(asMask, a);
    EXPECT_FALSE(asMask->atlasRect());
    // 4 * 2 * 4 = 32 bytes. The use is thus part of what the cache looks up, as the path alone
    // would have returned the atlas picture.
    EXPECT_EQ(r->textureMemory(), base + 32);
    // Has to free the 32 bytes at once: the next check adds just the wide picture's 2400 to the
    // base, so the cache may not keep textures alive.
    asMask.reset();
    const std::string wide = tempDir() + "/h3_wide.png";
    ASSERT_TRUE(savePng(wide, 300, 2, solid(300, 2, {0, 0, 255, 255})));
    auto w = r->loadTexture(wide);
    ASSERT_TRUE(w);
    EXPECT_EQ(r->textureMemory(), base + 300 * 2 * 4);
    w.reset();
    std::filesystem::remove(wide);
    a.reset();
    EXPECT_EQ(r->textureMemory(), base);
    // A missing file is reported by a null pointer and not by an exception.
    EXPECT_EQ(r->loadTexture(tempDir() + "/h3_missing.png"), nullptr);

    // Loaded textures are premultiplied: (255, 0, 0, 128) over black gives 128 red.
    auto b = r->loadTexture(path);
    r->beginFrame({0, 0, 0, 1});
    r->drawQuad(b, rect(0, 0, 8, 8));
    r->endFrame();
    EXPECT_TRUE(near(frame().at(4, 4), {128, 0, 0, 255}));
    std::filesystem::remove(path);

    // JPEG loads too (mask images are JPEGs).
    std::string jpg = tempDir() + "/h3_grey.jpg";
    auto grey = solid(16, 16, {200, 200, 200, 255});
    // The surface uses the memory of grey without copying it, so grey must stay alive until the
    // file is saved. The pitch is 16 * 4 = 64 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(grey.data(), 16, 16, 32, 64, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SaveJPG(s, jpg.c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    auto j = r->loadTexture(jpg);
    ASSERT_TRUE(j);
    r->beginFrame({0, 0, 0, 1});
    r->drawQuad(j, rect(0, 0, 16, 16));
    r->endFrame();
    // A wider tolerance, because JPEG does not keep exact values.
    EXPECT_TRUE(near(frame().at(8, 8), {200, 200, 200, 255}, 4));
    std::filesystem::remove(jpg);
}

// A write into an atlas page that the frame has drawn from would make the driver finish those
// draws first: a picture loaded then draws from a texture of its own, and joins its page when the
// next frame begins.
TEST_F(RendererTest, APictureLoadedAfterItsPageWasDrawnFromDrawsAtOnceAndJoinsThePageNextFrame) {
    const std::string dir = tempDir();
    // Writes a one-colour picture and returns its path. Different colours show whether each
    // picture ends up with its own pixels.
    auto picture = [&](const std::string& name, Rgba c) {
        const std::string path = dir + "/" + name + ".png";
        EXPECT_TRUE(savePng(path, 8, 8, solid(8, 8, c)));
        return path;
    };
    const auto red = picture("pend_red", {255, 0, 0, 255}), green = picture("pend_green", {0, 255, 0, 255}),
               blue = picture("pend_blue", {0, 0, 255, 255}), yellow = picture("pend_yellow", {255, 255, 0, 255});
    auto a = r->loadTexture(red);
    // The atlas page exists and holds this picture before the frame begins, which is what the next
    // steps depend on.
    ASSERT_TRUE(a && a->atlasRect());

    r->beginFrame({0, 0, 0, 1});
    // From this draw on the page is in use by the frame, so the pictures loaded next cannot be
    // written into it.
    r->drawQuad(a, rect(0, 0, 8, 8));
    auto b = r->loadTexture(green);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->atlasRect()) << "a texture of its own while the page is drawn from";
    r->drawQuad(b, rect(8, 0, 8, 8));
    auto gone = r->loadTexture(blue);
    // The yellow picture loaded next may be given the place set free here, so the blue pixels must
    // not be written over it later.
    gone.reset();  // its place goes back before its pixels reach the page
    auto d = r->loadTexture(yellow);
    r->drawQuad(d, rect(16, 0, 8, 8));
    r->endFrame();
    // Green, blue and yellow count; blue does so although it was dropped again.
    EXPECT_EQ(r->lastFrameStats().lateParts, 3);
    EXPECT_TRUE(near(frame().at(4, 4), {255, 0, 0, 255}));
    EXPECT_TRUE(near(frame().at(12, 4), {0, 255, 0, 255}));
    EXPECT_TRUE(near(frame().at(20, 4), {255, 255, 0, 255}));

    r->beginFrame({0, 0, 0, 1});
    // The pointers held since the last frame are the same objects and now refer to the page, so
    // callers need not load again.
    EXPECT_TRUE(b->atlasRect() && d->atlasRect()) << "in the page from the next frame on";
    r->drawQuad(a, rect(0, 0, 8, 8));
    r->drawQuad(b, rect(8, 0, 8, 8));
    r->drawQuad(d, rect(16, 0, 8, 8));
    r->endFrame();
    // One page and one state for all three quads, where the frame before had textures of their own
    // in between.
    EXPECT_EQ(r->lastFrameStats().drawCalls, 1);
    EXPECT_EQ(r->lastFrameStats().lateParts, 0);
    EXPECT_TRUE(near(frame().at(4, 4), {255, 0, 0, 255}));
    EXPECT_TRUE(near(frame().at(12, 4), {0, 255, 0, 255}));
    EXPECT_TRUE(near(frame().at(20, 4), {255, 255, 0, 255}));
    for (const auto& p : {red, green, blue, yellow}) std::filesystem::remove(p);
}

// A picture decoded ahead becomes a texture when a frame begins: drawn after its page was drawn
// from, it is in the page already. One never asked for goes after its frames; a missing file
// loads as nothing.
TEST_F(RendererTest, APrefetchedPictureIsInItsPageBeforeTheFrameDrawsFromIt) {
    const std::string dir = ::testing::TempDir();
    const std::string red = dir + "/pre_red.png", green = dir + "/pre_green.png", wide = dir + "/pre_wide.png",
                      missing = dir + "/pre_missing.png";
    ASSERT_TRUE(savePng(red, 8, 8, solid(8, 8, {255, 0, 0, 255})));
    ASSERT_TRUE(savePng(green, 8, 8, solid(8, 8, {0, 255, 0, 255})));
    ASSERT_TRUE(savePng(wide, 300, 2, solid(300, 2, {0, 0, 255, 255})));
    // Runs empty frames until the condition holds, because a decoded picture is taken over when a
    // frame begins. Waiting without frames would not get any further. The real-time limit keeps a
    // failure from hanging.
    auto frames = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) {
            r->beginFrame({0, 0, 0, 1});
            r->endFrame();
        }
        return done();
    };
    auto a = r->loadTexture(red);
    ASSERT_TRUE(a && a->atlasRect());
    r->prefetchTexture(green);
    r->prefetchTexture(missing);
    // The missing file counts as prefetched too: the attempt is finished and its result is that
    // there is nothing.
    ASSERT_TRUE(frames([&] { return r->isPrefetched(green) && r->isPrefetched(missing); }));

    r->beginFrame({0, 0, 0, 1});
    // Puts the page in use, the state in which an ordinary load would get a texture of its own.
    r->drawQuad(a, rect(0, 0, 8, 8));
    auto b = r->loadTexture(green);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->atlasRect()) << "in the page although the page was drawn from";
    EXPECT_EQ(b, r->loadTexture(green)) << "cached like any loaded picture";
    r->drawQuad(b, rect(8, 0, 8, 8));
    r->endFrame();
    EXPECT_EQ(r->lastFrameStats().lateParts, 0);
    EXPECT_EQ(r->lastFrameStats().drawCalls, 1);
    EXPECT_TRUE(near(frame().at(4, 4), {255, 0, 0, 255}));
    EXPECT_TRUE(near(frame().at(12, 4), {0, 255, 0, 255}));
    // The first loadTexture() takes the picture over, after which the caller's pointer owns it and
    // the frame limit no longer applies.
    EXPECT_FALSE(r->isPrefetched(green)) << "handed over";
    EXPECT_FALSE(r->loadTexture(missing));

    // Kept for its frames only: a picture too wide for the atlas has its own bytes to show it.
    const auto base = r->textureMemory();
    // The second argument is the number of frames that the picture is kept while nobody asks for
    // it.
    r->prefetchTexture(wide, 3);
    ASSERT_TRUE(frames([&] { return r->isPrefetched(wide); }));
    // 300 * 2 * 4 = 2400 bytes, visible because the picture is too wide for the atlas and gets its
    // own texture.
    EXPECT_EQ(r->textureMemory(), base + 300 * 2 * 4);
    // Three frames pass without a load, which uses up the limit.
    for (int i = 0; i < 3; ++i) {
        r->beginFrame({0, 0, 0, 1});
        r->endFrame();
    }
    EXPECT_FALSE(r->isPrefetched(wide));
    EXPECT_EQ(r->textureMemory(), base);
    auto w = r->loadTexture(wide);
    ASSERT_TRUE(w) << "loads as usual once dropped";
    EXPECT_EQ(w->width(), 300);
    for (const auto& p : {red, green, wide}) std::filesystem::remove(p);
}

TEST_F(RendererTest, SavePngRoundTripsThePixels) {
    r->beginFrame({0, 0, 0, 1});
    // Different colours on the left, on the right and in a small square make swapped channels or
    // flipped rows visible.
    r->drawQuad(nullptr, rect(0, 0, 32, 64, {1, 0.5f, 0, 1}));
    r->drawQuad(nullptr, rect(16, 16, 8, 8, {0, 0, 1, 1}));
    r->endFrame();
    Image img = frame();
    std::string path = tempDir() + "/h3_capture.png";
    ASSERT_TRUE(savePng(path, img.w, img.h, img.px));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader may return another pixel format, so the picture is converted to the byte order of
    // img.px before the bytes are compared.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(s->w, img.w);
    ASSERT_EQ(s->h, img.h);
    // Row by row, because the surface's pitch can be larger than width * 4.
    for (int y = 0; y < s->h; ++y)
        ASSERT_EQ(0, std::memcmp(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, &img.px[y * img.w * 4], img.w * 4))
            << "row " << y;
    SDL_FreeSurface(s);
    // Saved again over itself, the file is replaced whole and nothing is left beside it.
    const std::filesystem::path dir = std::filesystem::path(tempDir()) / "h3_capture_dir";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(savePng((dir / "shot.png").string(), img.w, img.h, img.px));
    // The second picture is smaller, so leftovers of the first would show in the size read back.
    ASSERT_TRUE(savePng((dir / "shot.png").string(), 4, 2, solid(4, 2, {0, 255, 0, 255})));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
    // The listing would also reveal a temporary file that was left in the directory.
    EXPECT_EQ(left, std::vector<std::string>{"shot.png"});
    SDL_Surface* replaced = IMG_Load((dir / "shot.png").string().c_str());
    ASSERT_NE(replaced, nullptr) << IMG_GetError();
    EXPECT_EQ(replaced->w, 4);
    SDL_FreeSurface(replaced);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(path);
    EXPECT_FALSE(savePng(tempDir() + "/no/such/dir/x.png", img.w, img.h, img.px));
    // 10 x 10 pixels need 400 bytes and the buffer has 8, so saving must refuse instead of reading
    // past its end. The path was removed above, which makes the check after it meaningful.
    EXPECT_FALSE(savePng(path, 10, 10, std::vector<std::uint8_t>(8)));
    EXPECT_FALSE(std::filesystem::exists(path)) << "a failed save leaves no file";
}

TEST_F(RendererTest, ReadPixelsOutsideTheWindowReadsZero) {
    r->beginFrame({1, 1, 1, 1});
    r->endFrame();
    // Columns 62 and 63 lie in the window, 64 and 65 beyond it. The result still has 4 * 4 = 16
    // bytes, and byte 8 starts the first outside pixel.
    auto px = r->readPixels(62, 0, 4, 1);
    ASSERT_EQ(px.size(), 16u);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[4], 255);
    EXPECT_EQ(px[8], 0);
    EXPECT_EQ(px[15], 0);
}

TEST_F(RendererTest, TriangleVertexCountMustBeWhole) {
    // Four vertices are one triangle and one left over. The count is checked at the call, even
    // outside a frame.
    EXPECT_THROW(r->drawTriangles(nullptr, {Vertex{}, Vertex{}, Vertex{}, Vertex{}}), std::invalid_argument);
}

class LetterboxTest : public RendererTest {
protected:
    // Replaces the base version, so no 64 x 64 window is opened; each case opens its own size.
    void SetUp() override {}
};

TEST_F(LetterboxTest, DesignAreaIsScaledAndCentredWithBlackBars) {
    struct Case {
        int ww, wh;
        float dw, dh;
        float scale;
        int x0, y0, x1, y1;  // design area in window pixels, end exclusive
    };
    // The scale is the smaller of the two ratios. For 1365 x 768 and 1024 x 768 it is min(1.33, 1)
    // = 1; the bars share 341 pixels, 170.5 rounds to 171, and 171 + 1024 = 1195. For 400 x 600
    // and 200 x 200 it is min(2, 3) = 2, which leaves (600 - 400) / 2 = 100 above and below.
    const Case cases[] = {
        {1365, 768, 1024, 768, 1, 171, 0, 1195, 768},  // bars at the sides
        {400, 600, 200, 200, 2, 0, 100, 400, 500},     // bars above and below
        {1365, 768, 512, 384, 2, 171, 0, 1195, 768},
    };
    for (const auto& c : cases) {
        open(c.ww, c.wh);
        // Leaves the test when no context could be made, as the rest would use a null renderer.
        if (!r) return;
        r->setDesignSize(c.dw, c.dh);
        EXPECT_FLOAT_EQ(r->contentScale(), c.scale);
        r->beginFrame({1, 1, 1, 1});
        // Reaches 50 design units past each side, so the bars stay black just if drawing is cut at
        // the design area.
        r->drawQuad(nullptr, rect(-50, -50, c.dw + 100, c.dh + 100, {0, 1, 0, 1}));  // overflows the design area
        r->drawQuad(nullptr, rect(0, 0, 10, 10, {1, 0, 0, 1}));
        r->endFrame();
        Image img = frame();
        int midY = (c.y0 + c.y1) / 2, midX = (c.x0 + c.x1) / 2;
        // Looks one pixel left of the area when there is a bar. When x0 is 0 the subtraction
        // yields 0, and the area's own first column has to be green.
        EXPECT_TRUE(near(img.at(c.x0 - (c.x0 > 0), midY), c.x0 > 0 ? Rgba{0, 0, 0, 255} : Rgba{0, 255, 0, 255}, 0));
        EXPECT_TRUE(near(img.at(c.x0, midY), {0, 255, 0, 255}, 0));
        EXPECT_TRUE(near(img.at(c.x1 - 1, midY), {0, 255, 0, 255}, 0));
        if (c.x1 < c.ww) { EXPECT_TRUE(near(img.at(c.x1, midY), {0, 0, 0, 255}, 0)); }
        if (c.y0 > 0) { EXPECT_TRUE(near(img.at(midX, c.y0 - 1), {0, 0, 0, 255}, 0)); }
        if (c.y1 < c.wh) { EXPECT_TRUE(near(img.at(midX, c.y1), {0, 0, 0, 255}, 0)); }
        // The design origin lands at the area's corner, scaled.
        int redEnd = static_cast<int>(10 * c.scale);
        EXPECT_TRUE(near(img.at(c.x0, c.y0), {255, 0, 0, 255}, 0));
        EXPECT_TRUE(near(img.at(c.x0 + redEnd - 1, c.y0 + redEnd - 1), {255, 0, 0, 255}, 0));
        EXPECT_TRUE(near(img.at(c.x0 + redEnd, c.y0 + redEnd), {0, 255, 0, 255}, 0));
        // Destroys this renderer before the next case opens its own, so two never exist together.
        r.reset();
    }
}

// The first frame draws from a small atlas page; the full-size page made after it takes what a
// busy screen makes from then on, so that its texts and shapes still draw in one call.
TEST_F(RendererTest, ABusyScreensTextsMadeAfterTheFirstFrameDrawWithItsShapesInOneCall) {
    auto first = r->renderText("Connecting.", FONT, 24, 0, "left");
    r->beginFrame();
    // A shape without a texture and a text can share a draw call only if both sample the same
    // page.
    r->drawQuad(nullptr, rect(0, 0, 4, 4));
    r->drawQuad(first, rect(0, 0, static_cast<float>(first->width()), static_cast<float>(first->height())));
    r->endFrame();
    EXPECT_EQ(r->lastFrameStats().drawCalls, 1);
    const std::size_t before = r->textureMemory();
    r->afterFirstFrame();
    EXPECT_GT(r->textureMemory(), before) << "a full-size page";
    // More text than the first page holds.
    std::vector<TexturePtr> texts;
    std::size_t pixels = 0;
    // Goes on until the texts cover 2 * 512 * 512 = 524,288 pixels. Each text is different, so
    // none can be served by an earlier one.
    for (int i = 0; pixels < 2 * 512 * 512; ++i) {
        texts.push_back(r->renderText("Line " + std::to_string(i) + " of a busy screen", FONT, 32, 0, "left"));
        pixels += static_cast<std::size_t>(texts.back()->width()) * texts.back()->height();
    }
    r->beginFrame();
    for (const auto& t : texts) {
        // Alternating shapes with texts is the hard case: with the white for shapes on one page
        // and the texts on another, the batch would break at each draw.
        r->drawQuad(nullptr, rect(0, 0, 4, 4));
        r->drawQuad(t, rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())));
    }
    r->endFrame();
    EXPECT_EQ(r->lastFrameStats().drawCalls, 1) << texts.size() << " texts";
}

TEST_F(RendererTest, TextRendersAndMeasuresAlike) {
    auto one = r->renderText("Hello", FONT, 20, 0, "left");
    ASSERT_TRUE(one);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // Layout code can measure first and rely on the rendered size being equal.
    EXPECT_EQ((TextSize{one->width(), one->height()}), measureText("Hello", FONT, 20));
    const std::string longText = "the quick brown fox jumps over the lazy dog again and again";
    auto wrapped = r->renderText(longText, FONT, 20, 120, "right");
    TextSize m = measureText(longText, FONT, 20, 120);
    EXPECT_EQ((TextSize{wrapped->width(), wrapped->height()}), m);
    EXPECT_LE(m.w, 120);
    // At least three lines, which shows that the limit of 120 wraps the text rather than cutting
    // it off.
    EXPECT_GE(m.h, 3 * one->height());
    // Empty text yields no texture, so callers have to expect null, although measuring it still
    // gives a line height.
    EXPECT_EQ(r->renderText("", FONT, 20, 0, "left"), nullptr);

    // Draw the one-line text tinted red: glyph pixels are red, with coverage in every channel's place.
    r->beginFrame({0, 0, 0, 1});
    r->drawQuad(one, rect(0, 0, static_cast<float>(one->width()), static_cast<float>(one->height()), {1, 0, 0, 1}));
    r->endFrame();
    Image img = frame();
    int lit = 0;
    // Relies on the word at size 20 fitting into the 64 x 64 window, as at() does not check its
    // range.
    for (int y = 0; y < one->height(); ++y)
        for (int x = 0; x < one->width(); ++x) {
            Rgba p = img.at(x, y);
            // Any green would mean that the tint did not reach the glyph's edges or that the
            // background was not black.
            EXPECT_EQ(p.g, 0);
            // Counts pixels covered by more than half, so faint edges alone cannot pass for text.
            if (p.r > 128) ++lit;
        }
    EXPECT_GT(lit, 40);
}

TEST_F(RendererTest, WrappedTextAlignsItsLines) {
    // The short last line lies at the left, centre or right of the widest line.
    auto firstLitColumnOfLastRow = [&](const std::string& align) {
        auto t = r->renderText("wide wide wide\nab", FONT, 20, 400, align);
        // A target of the text's own size is used because the text may be wider than the window.
        // It starts transparent, so alpha alone tells the coverage.
        auto target = r->createTarget(t->width(), t->height());
        r->beginFrame();
        r->pushTarget(target, 0, 0, static_cast<float>(t->width()), static_cast<float>(t->height()));
        r->drawQuad(t, rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())));
        r->popTarget();
        r->endFrame();
        Image img = target.get() ? Image{t->width(), t->height(), r->readTarget(target)} : Image{};
        int first = -1;
        // The last line fills the bottom rows, as many as a single line measures, so the search
        // leaves out the wide first line.
        for (int y = img.h - measureText("ab", FONT, 20).h; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (img.at(x, y).a > 128 && (first < 0 || x < first)) first = x;
        return std::pair{first, img.w};
    };
    auto [left, w] = firstLitColumnOfLastRow("left");
    auto [center, w2] = firstLitColumnOfLastRow("center");
    auto [right, w3] = firstLitColumnOfLastRow("right");
    EXPECT_LT(left, 4);
    // A centred short line begins before the middle but well away from the left edge, hence the
    // range from a quarter to a half of the width.
    EXPECT_GT(center, w / 4);
    EXPECT_LT(center, w / 2);
    EXPECT_GT(right, w / 2);
}

TEST(FontsTest, MeasureNeedsNoRendererAndRejectsMissingFonts) {
    // No fixture is used, so the font code has to open the font without a window or GL context.
    TextSize a = measureText("Hello", FONT, 20);
    TextSize b = measureText("Hello Hello", FONT, 20);
    EXPECT_GT(a.w, 20);
    EXPECT_GT(b.w, a.w);
    EXPECT_EQ(a.h, b.h);
    // Empty text has no width but the full height of a line, so an empty label keeps its place in
    // a layout.
    TextSize empty = measureText("", FONT, 20);
    EXPECT_EQ(empty.w, 0);
    EXPECT_EQ(empty.h, a.h);
    TextSize twoLines = measureText("Hello\nHello", FONT, 20);
    EXPECT_EQ(twoLines.w, a.w);
    EXPECT_GT(twoLines.h, a.h);
    // A font that cannot be opened is a runtime_error, while a size of 0 is the caller's mistake
    // and an invalid_argument.
    EXPECT_THROW(measureText("x", "/no/such/font.ttf", 20), std::runtime_error);
    EXPECT_THROW(measureText("x", FONT, 0), std::invalid_argument);
}

}  // namespace
}  // namespace platform
