// Frame cost of 2,000 sprites from one sheet through the renderer (the batcher alone), through the
// display tree (2,000 sheet images on the stage drawn by Display::draw), and through a minimal
// hand-written GLES2 loop drawing the same quads (one buffer, one draw), and through SDL's own 2D
// renderer on the same GLES2 driver (SDL_RenderCopy with its batching). All upload the vertices
// every frame and wait for the GPU (glFinish), so the ratios show the renderer's and the display
// tree's own overhead.
// Argument: the drawn sprite size in pixels (large sprites are fill-bound on a software rasteriser).
#include "platform/display/Display.h"
#include "platform/display/Image.h"
#include "platform/render/Renderer.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The 2,000 sprites make 8,000 vertices, which fits the 16-bit indices of the hand-written loop;
// that index type ends at 16,384 sprites.
constexpr int SPRITES = 2000;
constexpr int SHEET = 512;
// The literals 8 and 64 in the functions below are the frames per row (512 / 64) and in total, so
// a new sheet or frame size has to change them too.
constexpr int FRAME = 64;  // 8 x 8 frames of 64 x 64
// The vertex shader of the hand-written loop divides by 512 and 384, the halves of this size, and
// must change with it.
constexpr int WINDOW_W = 1024, WINDOW_H = 768;

// Position in window pixels and a frame counted from 0 to 63, row by row through the sheet.
struct Sprite {
    float x, y;
    int frame;
};

// Made on the first call and then shared by the benchmarks here, so they draw in one GL context.
// If creation throws, the static stays uninitialised and the next call tries again.
platform::Renderer& renderer() {
    static std::unique_ptr<platform::Renderer> r = [] {
        std::string error;
        auto made = platform::Renderer::create({true, WINDOW_W, WINDOW_H, "bench"}, &error);
        if (!made) throw std::runtime_error("no headless GL context: " + error);
        return made;
    }();
    return *r;
}

// The sheet's pixels: 64 frames with a transparent margin, colours from the position.
std::vector<std::uint8_t> sheetPixels() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(SHEET) * SHEET * 4);
    for (int y = 0; y < SHEET; ++y)
        for (int x = 0; x < SHEET; ++x) {
            auto* p = &px[(static_cast<std::size_t>(y) * SHEET + x) * 4];
            // Red and green keep only the low eight bits of the position: column 300 gives 44.
            // Blue grows by 16 a frame step and peaks at (7 + 7) * 16 = 224, so it does not wrap.
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>((x / FRAME + y / FRAME) * 16);
            // The first five columns and rows of a frame are transparent, which leaves 59 x 59
            // opaque pixels and gives blending both cases.
            p[3] = (x % FRAME > 4 && y % FRAME > 4) ? 255 : 0;
        }
    return px;
}

// The upload happens once, outside the timed loops. The call to renderer() inside the initialiser
// makes the context exist first, and also means that this static reference is released before the
// renderer at exit.
platform::TexturePtr sheet() {
    static platform::TexturePtr tex = [] {
        const auto px = sheetPixels();
        return renderer().createTexture(SHEET, SHEET, px.data());
    }();
    return tex;
}

// The fixed seed gives the same list for the same size on each call, so the benchmarks draw
// identical quads and their times can be compared.
std::vector<Sprite> sprites(float size) {
    std::mt19937 rng(7);
    // The upper ends keep a sprite wholly inside the window, so none is clipped: at size 64, x
    // stays within 960 and y within 704. A size above the window height would turn the range
    // around.
    std::uniform_real_distribution<float> xs(0, WINDOW_W - size), ys(0, WINDOW_H - size);
    std::vector<Sprite> out;
    for (int i = 0; i < SPRITES; ++i) out.push_back({xs(rng), ys(rng), i % 64});
    return out;
}

// Texture coordinates of a frame, each 0.125 of the sheet wide and high. Frame 10 is column 2, row
// 1: u from 0.25 to 0.375, v from 0.125 to 0.25.
void frameUv(int frame, float& u0, float& v0, float& u1, float& v1) {
    const float f = static_cast<float>(FRAME) / SHEET;
    u0 = (frame % 8) * f;
    v0 = (frame / 8) * f;
    u1 = u0 + f;
    v1 = v0 + f;
}

void BM_RendererSprites(benchmark::State& state) {
    auto& r = renderer();
    auto tex = sheet();
    const float size = static_cast<float>(state.range(0));
    auto list = sprites(size);
    int calls = 0;
    for (auto _ : state) {
        r.beginFrame();
        for (const auto& s : list) {
            float u0, v0, u1, v1;
            frameUv(s.frame, u0, v0, u1, v1);
            // Corners run top left, top right, bottom right, bottom left, each paired with the
            // same corner of the frame.
            r.drawQuad(tex, {platform::Vertex{s.x, s.y, u0, v0}, platform::Vertex{s.x + size, s.y, u1, v0},
                             platform::Vertex{s.x + size, s.y + size, u1, v1},
                             platform::Vertex{s.x, s.y + size, u0, v1}});
        }
        r.endFrame();
        glFinish();
        calls = r.lastFrameStats().drawCalls;
    }
    state.counters["drawCalls"] = calls;
    state.counters["quads"] = r.lastFrameStats().quads;
}
BENCHMARK(BM_RendererSprites)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

// The same sprites as sheet images on a stage, drawn by the display tree.
void BM_DisplayTreeSprites(benchmark::State& state) {
    auto& r = renderer();
    const float size = static_cast<float>(state.range(0));
    // The image sheet is created from a file name, so the generated pixels go through a PNG in the
    // temporary directory before the timing starts.
    const std::string file = (std::filesystem::temp_directory_path() / "orv-bench-render-sheet.png").string();
    if (!platform::savePng(file, SHEET, SHEET, sheetPixels())) throw std::runtime_error("cannot write " + file);
    platform::SheetOptions so;
    for (int f = 0; f < 64; ++f)
        so.frames.push_back({double((f % 8) * FRAME), double((f / 8) * FRAME), double(FRAME), double(FRAME)});
    auto sheetOf = platform::ImageSheet::create(file, so);
    // The display has to exist before the images: nothing below inserts them, since a new image
    // lies on the stage by itself, and the stage holds it after the local pointer ends.
    platform::Display display({&r});
    for (const auto& s : sprites(size)) {
        // Sheet frames count from 1 here, so frame 0 becomes 1 and frame 63 becomes 64.
        auto image = platform::Image::create(sheetOf, s.frame + 1, size, size);
        image->x = s.x;
        image->y = s.y;
    }
    for (auto _ : state) {
        r.beginFrame();
        display.draw(r);
        r.endFrame();
        glFinish();
    }
    state.counters["drawCalls"] = r.lastFrameStats().drawCalls;
    state.counters["quads"] = r.lastFrameStats().quads;
}
BENCHMARK(BM_DisplayTreeSprites)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    // glCompileShader returns nothing, so a failure shows only in the compile status.
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) throw std::runtime_error("bench shader does not compile");
    return s;
}

void BM_HandWrittenGl(benchmark::State& state) {
    renderer();  // the context
    auto tex = sheet();
    const float size = static_cast<float>(state.range(0));
    auto list = sprites(size);

    GLuint prog = glCreateProgram();
    // Maps window pixels to clip space with y pointing down: x 0 and 1024 become -1 and 1, y 0 and
    // 768 become 1 and -1.
    glAttachShader(prog, compile(GL_VERTEX_SHADER, R"(attribute vec2 a_pos; attribute vec2 a_uv; attribute vec4 a_color;
varying vec2 v_uv; varying vec4 v_color;
void main() { gl_Position = vec4(a_pos.x / 512.0 - 1.0, 1.0 - a_pos.y / 384.0, 0.0, 1.0); v_uv = a_uv; v_color = a_color; })"));
    glAttachShader(prog, compile(GL_FRAGMENT_SHADER, R"(precision mediump float; varying vec2 v_uv; varying vec4 v_color;
uniform sampler2D u_tex; void main() { gl_FragColor = texture2D(u_tex, v_uv) * v_color; })"));
    // Locations take effect at linking, so they are bound before glLinkProgram; 0, 1 and 2 are the
    // numbers the attribute pointers use below.
    glBindAttribLocation(prog, 0, "a_pos");
    glBindAttribLocation(prog, 1, "a_uv");
    glBindAttribLocation(prog, 2, "a_color");
    glLinkProgram(prog);

    // One vertex is 20 bytes: position at 0, texture coordinates at 8, colour at 16. The attribute
    // offsets below rely on this layout.
    struct V {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    std::vector<V> verts;
    verts.reserve(SPRITES * 4);
    std::vector<std::uint16_t> idx;
    for (int i = 0; i < SPRITES; ++i) {
        auto b = static_cast<std::uint16_t>(i * 4);
        // Two triangles share the diagonal from the first to the third corner: sprite 1 gives 4,
        // 5, 6 and 4, 6, 7. The sums are ints, so the braces need the casts.
        idx.insert(idx.end(), {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2), b,
                               static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)});
    }
    GLuint vbo = 0, ibo = 0;
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);

    for (auto _ : state) {
        // The context is shared with the renderer, so each frame sets the state it needs. An
        // enabled scissor test, for one, would also limit the clear.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, WINDOW_W, WINDOW_H);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        verts.clear();
        for (const auto& s : list) {
            float u0, v0, u1, v1;
            frameUv(s.frame, u0, v0, u1, v1);
            verts.push_back({s.x, s.y, u0, v0, 255, 255, 255, 255});
            verts.push_back({s.x + size, s.y, u1, v0, 255, 255, 255, 255});
            verts.push_back({s.x + size, s.y + size, u1, v1, 255, 255, 255, 255});
            verts.push_back({s.x, s.y + size, u0, v1, 255, 255, 255, 255});
        }
        glUseProgram(prog);
        // The sampler uniform is never set and so keeps its initial value 0, which is this texture
        // unit.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex->glId());
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The attribute pointers record the buffer bound at the time of the call, so this one is
        // bound before them.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(8));
        // GL_TRUE scales the bytes to 0..1, so 255 becomes 1 and the white vertex colour leaves
        // the texel unchanged.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(16));
        for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    state.counters["drawCalls"] = 1;
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteProgram(prog);
}
BENCHMARK(BM_HandWrittenGl)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

// The same sprites through SDL's own 2D renderer on the GLES2 driver, with its batching: one
// SDL_RenderCopy a sprite into a window of its own, then SDL_RenderFlush and glFinish on its
// context. Our context is made current again after each frame.
void BM_SdlRendererSprites(benchmark::State& state) {
    // Called first so that there is a current window and context to save on the next lines.
    renderer();
    SDL_Window* ourWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext ourContext = SDL_GL_GetCurrentContext();
    // SDL reads these hints when it creates the renderer, so they come before that call.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window = SDL_CreateWindow("bench-sdl", 0, 0, WINDOW_W, WINDOW_H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    // The driver hint is only a wish, and SDL may choose another driver. The name is checked so
    // that a different backend is never timed as GLES2.
    if (!sdl || SDL_GetRendererInfo(sdl, &info) != 0 || std::string(info.name) != "opengles2") {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        SDL_GL_MakeCurrent(ourWindow, ourContext);
        state.SkipWithError("no SDL renderer on the GLES2 driver");
        return;
    }
    const auto px = sheetPixels();
    // This format names a packed 32-bit value; on a little-endian machine its bytes lie as red,
    // green, blue, alpha, the order sheetPixels writes.
    SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, SHEET, SHEET);
    SDL_UpdateTexture(tex, nullptr, px.data(), SHEET * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const float size = static_cast<float>(state.range(0));
    auto list = sprites(size);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const auto& s : list) {
            const SDL_Rect src{(s.frame % 8) * FRAME, (s.frame / 8) * FRAME, FRAME, FRAME};
            const SDL_FRect dst{s.x, s.y, size, size};
            SDL_RenderCopyF(sdl, tex, &src, &dst);
        }
        // Batching only queues the copies. The flush hands them to GL, so that glFinish waits for
        // this frame's drawing.
        SDL_RenderFlush(sdl);
        glFinish();
    }
    // The texture belongs to the renderer and the renderer to the window, hence this order. The
    // saved context is made current last, once after the loop, because later GL calls need it.
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_GL_MakeCurrent(ourWindow, ourContext);
}
BENCHMARK(BM_SdlRendererSprites)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
