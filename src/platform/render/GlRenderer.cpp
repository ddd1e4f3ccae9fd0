// The GLES2 implementation of Renderer.
#include "platform/runtime/TracedError.h"
#include "platform/render/Filters.h"
#include "platform/render/Fonts.h"
#include "platform/render/Images.h"
#include "platform/render/Renderer.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <stdexcept>
#include <unordered_map>

namespace platform {
namespace {

struct GlShared {
    bool alive = true;  // false once the context is gone: GL objects are then not deleted
    std::size_t textureBytes = 0;
};

class GlTexture final : public Texture {
public:
    GlTexture(std::shared_ptr<GlShared> shared, GLuint id, int w, int h)
        : shared_(std::move(shared)), id_(id), w_(w), h_(h), bytes_(static_cast<std::size_t>(w) * h * 4) {
        shared_->textureBytes += bytes_;
    }
    ~GlTexture() override {
        shared_->textureBytes -= bytes_;
        if (shared_->alive) glDeleteTextures(1, &id_);
    }
    int width() const override { return w_; }
    int height() const override { return h_; }
    std::uint32_t glId() const override { return id_; }
    std::size_t bytes() const override { return bytes_; }

private:
    std::shared_ptr<GlShared> shared_;
    GLuint id_;
    int w_, h_;
    std::size_t bytes_;
};

class GlTarget final : public RenderTarget {
public:
    GlTarget(std::shared_ptr<GlShared> shared, GLuint fbo, TexturePtr tex)
        : shared_(std::move(shared)), fbo_(fbo), tex_(std::move(tex)) {}
    ~GlTarget() override {
        if (shared_->alive) glDeleteFramebuffers(1, &fbo_);
    }
    TexturePtr texture() const override { return tex_; }
    int width() const override { return tex_->width(); }
    int height() const override { return tex_->height(); }
    GLuint fbo() const { return fbo_; }

private:
    std::shared_ptr<GlShared> shared_;
    GLuint fbo_;
    TexturePtr tex_;
};

// An atlas page: one texture shared by many small pictures and texts, packed on shelves (rows of
// one height). A freed part leaves a hole in its shelf that a part of the same shelf height may
// take; a page whose parts are all gone starts empty again. Every page keeps a white block for
// untextured shapes, so that they batch with what the page holds. A page is as large as the
// driver allows up to ATLAS_PAGE: one page holds what a busy screen shows (the combat screen's
// cards, numbers and widgets), so its drawing is not split between pages. The first page, made
// with the renderer, is smaller: it holds what the first frame shows, since clearing a full page
// (16 MiB) would delay that frame; the full one follows it (afterFirstFrame).
constexpr int ATLAS_PAGE = 2048;            // pixels
constexpr int FIRST_ATLAS_PAGE = 512;
constexpr int ATLAS_MAX_PICTURE = 256;      // larger pictures get a texture of their own
constexpr int ATLAS_MAX_TEXT_W = 512, ATLAS_MAX_TEXT_H = 256;
constexpr int ATLAS_WHITE = 4;
constexpr int MAX_QUADS = 65536 / 4;         // a batch holds at most 65535 vertices

class AtlasPage {
public:
    AtlasPage(TexturePtr texture, int size) : texture_(std::move(texture)), size_(size) {}
    const TexturePtr& texture() const { return texture_; }
    int size() const { return size_; }

    // A place for a part of w x h pixels (its border included); false when the page is full.
    bool allocate(int w, int h, int& ox, int& oy) {
        Shelf* best = nullptr;
        for (Shelf& s : shelves_) {
            if (h > s.h || s.h > h + h / 2 + 4) continue;
            for (auto it = s.holes.begin(); it != s.holes.end(); ++it) {
                if (it->second < w) continue;
                ox = it->first;
                oy = s.y;
                it->first += w;
                it->second -= w;
                if (it->second == 0) s.holes.erase(it);
                ++live_;
                return true;
            }
            if (s.end + w <= size_ && (!best || s.h < best->h)) best = &s;
        }
        if (best) {
            ox = best->end;
            oy = best->y;
            best->end += w;
            ++live_;
            return true;
        }
        if (w > size_ || nextY_ + h > size_) return false;
        shelves_.push_back({nextY_, h, w, {}});
        ox = 0;
        oy = nextY_;
        nextY_ += h;
        ++live_;
        return true;
    }

    void release(int x, int y, int w) {
        for (Shelf& s : shelves_) {
            if (s.y != y) continue;
            if (x + w == s.end) {
                s.end = x;
                for (bool merged = true; merged;) {  // holes that now end the shelf go too
                    merged = false;
                    for (auto it = s.holes.begin(); it != s.holes.end(); ++it)
                        if (it->first + it->second == s.end) {
                            s.end = it->first;
                            s.holes.erase(it);
                            merged = true;
                            break;
                        }
                }
            } else {
                s.holes.push_back({x, w});
            }
            break;
        }
        if (--live_ == 0) {
            shelves_.clear();
            nextY_ = 0;
        }
    }

    // The white block's texture coordinates.
    std::array<float, 4> white{};
    // Drawn from since the frame began: a write into the page now would make the driver finish
    // the draws so far first.
    bool drawn = false;

private:
    struct Shelf {
        int y, h, end;
        std::vector<std::pair<int, int>> holes;  // x, width
    };
    TexturePtr texture_;
    int size_;
    std::vector<Shelf> shelves_;
    int nextY_ = 0;
    int live_ = 0;
};

// A part of an atlas page; x, y, w, h without its one-pixel border. A part made while its page was
// drawn from in the frame draws from a texture of its own until the next frame writes it into
// the page.
class AtlasPart final : public Texture {
public:
    AtlasPart(std::shared_ptr<AtlasPage> page, int x, int y, int w, int h, TexturePtr own = nullptr)
        : page_(std::move(page)), own_(std::move(own)), x_(x), y_(y), w_(w), h_(h) {
        const float s = 1.0f / page_->size();
        rect_ = {x * s, y * s, (x + w) * s, (y + h) * s};
    }
    ~AtlasPart() override { page_->release(x_ - 1, y_ - 1, w_ + 2); }
    int width() const override { return w_; }
    int height() const override { return h_; }
    std::uint32_t glId() const override { return own_ ? own_->glId() : page_->texture()->glId(); }
    std::size_t bytes() const override { return static_cast<std::size_t>(w_) * h_ * 4; }
    const std::array<float, 4>* atlasRect() const override { return own_ ? nullptr : &rect_; }
    AtlasPage* page() const { return page_.get(); }
    void settle() { own_.reset(); }  // its pixels are in the page now

private:
    std::shared_ptr<AtlasPage> page_;
    TexturePtr own_;
    int x_, y_, w_, h_;
    std::array<float, 4> rect_;
};

// Premultiplied RGBA scaled down by area averaging so that neither side exceeds `maxSide`.
ImageData scaledToFit(const ImageData& img, int maxSide) {
    const double f = std::max(img.width, img.height) / static_cast<double>(maxSide);
    ImageData out;
    out.width = std::clamp(static_cast<int>(img.width / f), 1, maxSide);
    out.height = std::clamp(static_cast<int>(img.height / f), 1, maxSide);
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const double fx = static_cast<double>(img.width) / out.width, fy = static_cast<double>(img.height) / out.height;
    for (int y = 0; y < out.height; ++y) {
        const int y0 = static_cast<int>(y * fy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * fy));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = static_cast<int>(x * fx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * fx));
            unsigned long sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1 && sy < img.height; ++sy)
                for (int sx = x0; sx < x1 && sx < img.width; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += img.rgba[(static_cast<std::size_t>(sy) * img.width + sx) * 4 + c];
            const unsigned long n = static_cast<unsigned long>(std::min(y1, img.height) - y0) *
                                    static_cast<unsigned long>(std::min(x1, img.width) - x0);
            for (int c = 0; c < 4; ++c)
                out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] = static_cast<std::uint8_t>(sum[c] / n);
        }
    }
    return out;
}

// (u, v) are the texture coordinates times q; q itself goes in a stream of its own, written for
// projective batches only.
struct GpuVertex {
    float x, y, u, v;
    std::uint32_t rgba;  // premultiplied colour bytes r, g, b, a in memory order
};
static_assert(sizeof(GpuVertex) == 20);

// The vertices of a batch. Appending leaves the new vertices for the caller to write.
class VertexStore {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const GpuVertex* data() const { return data_.get(); }
    void clear() { size_ = 0; }
    [[gnu::always_inline]] GpuVertex* append(std::size_t n) {
        if (size_ + n > capacity_) grow(size_ + n);
        GpuVertex* out = data_.get() + size_;
        size_ += n;
        return out;
    }

private:
    void grow(std::size_t need) {
        const std::size_t capacity = std::max({need, 2 * capacity_, std::size_t{4096}});
        auto data = std::make_unique_for_overwrite<GpuVertex[]>(capacity);
        if (size_) std::memcpy(data.get(), data_.get(), size_ * sizeof(GpuVertex));
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<GpuVertex[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

struct Program {
    GLuint id = 0;
    GLint uProj = -1, uMask0 = -1, uMask1 = -1, uTime = -1, uTexel = -1, uDir = -1, uPassSize = -1, uPassSigma = -1;
    std::vector<GLint> params;
    unsigned generation = 0;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;  // pixels, y from the top of the content
};

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A drawing surface: the window or a pushed target, with its point-to-pixel mapping
// (px = x * sx + ox, py = y * sy + oy, py from the top) and its own clip stack.
struct Level {
    RenderTargetPtr target;
    GLuint fbo = 0;
    int pw = 0, ph = 0;
    float sx = 1, sy = 1, ox = 0, oy = 0;
    bool window = true;
    PixelRect base;
    std::vector<PixelRect> clips;

    PixelRect scissor() const { return clips.empty() ? base : clips.back(); }
    std::array<float, 4> proj() const {
        float ax = 2 * sx / pw, bx = 2 * ox / pw - 1;
        if (window) return {ax, -2 * sy / ph, bx, 1 - 2 * oy / ph};
        return {ax, 2 * sy / ph, bx, 2 * oy / ph - 1};
    }
};

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

GLuint compileShader(GLenum type, const std::string& src, const std::string& what) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        throw std::runtime_error("shader " + what + " does not compile: " + log.c_str());
    }
    return s;
}

// Decodes pictures on one thread of its own, in the order they were asked for. One long-lived
// thread keeps the decoded pixels in one heap arena: a thread per picture gave the allocator an
// arena per thread, each keeping freed pixels resident, and the process grew with every screen.
class DecodeThread {
public:
    using Result = std::optional<ImageData>;
    ~DecodeThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }
    std::future<Result> decode(std::string path) {
        std::packaged_task<Result()> task([path = std::move(path)] { return loadImage(path, true); });
        auto decoded = task.get_future();
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
        return decoded;
    }

private:
    // Runs until stopped, after the pictures still asked for.
    void run() {
        for (;;) {
            std::packaged_task<Result()> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (queue_.empty()) break;
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            task();
        }
        SDL_TLSCleanup();  // SDL's per-thread error text of a failed load
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<Result()>> queue_;
    bool stop_ = false;
    std::thread thread_;
};

class GlRenderer final : public Renderer {
public:
    GlRenderer(SDL_Window* window, SDL_GLContext ctx, bool headless) : window_(window), ctx_(ctx), headless_(headless) {
        GLint fb = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
        windowFbo_ = boundFbo_ = static_cast<GLuint>(fb);
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        waitForScenes_ = renderer && std::strstr(renderer, "llvmpipe");
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
        SDL_GL_GetDrawableSize(window_, &ww_, &wh_);
        designW_ = static_cast<float>(ww_);
        designH_ = static_cast<float>(wh_);

        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glGenBuffers(1, &quadVbo_);
        glGenBuffers(1, &quadIbo_);
        glGenBuffers(1, &qVbo_);
        const GpuVertex unit[4] = {{0, 0, 0, 0, 0xffffffffu}, {1, 0, 1, 0, 0xffffffffu}, {1, 1, 1, 1, 0xffffffffu},
                                   {0, 1, 0, 1, 0xffffffffu}};
        // The indices of consecutive quads (0 1 2, 0 2 3, 4 5 6, ...): batches of quads alone draw
        // with them, the unit quad with the first six.
        std::vector<std::uint16_t> quadIdx;
        quadIdx.reserve(6 * MAX_QUADS);
        for (int q = 0; q < MAX_QUADS; ++q) {
            const auto b = static_cast<std::uint16_t>(4 * q);
            quadIdx.insert(quadIdx.end(), {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2), b,
                                           static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)});
        }
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIdx.size() * sizeof(std::uint16_t)),
                     quadIdx.data(), GL_STATIC_DRAW);
        for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
        glVertexAttrib1f(3, 1);  // q of draws without a q stream
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);

        newPage(FIRST_ATLAS_PAGE);
        plain_ = findFilter("");
        levels_.push_back({});
        updateWindowLevel();
        indices_.reserve(6 * 4096);
    }

    ~GlRenderer() override {
        prefetched_.clear();
        batch_ = {};
        scratch_.clear();
        levels_.clear();
        copies_.clear();
        pendingParts_.clear();
        pages_.clear();
        for (auto& [k, p] : programs_) glDeleteProgram(p.id);
        GLuint bufs[4] = {vbo_, ibo_, quadVbo_, quadIbo_};
        glDeleteBuffers(4, bufs);
        shared_->alive = false;
        SDL_GL_DeleteContext(ctx_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void setDesignSize(float width, float height) override {
        if (!(width > 0 && height > 0)) throw std::invalid_argument("design size must be positive");
        flush();
        designW_ = width;
        designH_ = height;
        updateWindowLevel();
    }
    int windowWidth() const override { return ww_; }
    int windowHeight() const override { return wh_; }
    float contentScale() const override { return scale_; }
    void setTime(float seconds) override { time_ = seconds; }

    void beginFrame(const Color& clear) override {
        writePendingParts();
        makePrefetched();
        frame_ = {};
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (w != ww_ || h != wh_) {
            ww_ = w;
            wh_ = h;
        }
        levels_.resize(1);
        levels_[0].clips.clear();
        updateWindowLevel();
        bindLevel(levels_[0]);
        const PixelRect& d = levels_[0].base;
        glDisable(GL_SCISSOR_TEST);
        if (d.x > 0 || d.y > 0 || d.w < ww_ || d.h < wh_) {  // letterbox bars
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glEnable(GL_SCISSOR_TEST);
            glScissor(d.x, wh_ - d.y - d.h, d.w, d.h);
        }
        glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void endFrame() override {
        flush();
        bool unbalanced = levels_.size() != 1 || !levels_[0].clips.empty();
        if (unbalanced) {
            levels_.resize(1);
            levels_[0].clips.clear();
            bindLevel(levels_[0]);
        }
        last_ = frame_;
        frame_ = {};
        if (waitForScenes_) glFinish();
        else if (headless_) glFlush();
        if (!headless_) SDL_GL_SwapWindow(window_);
        if (unbalanced) throw LogicError("endFrame with a render target or clip still pushed");
    }

    const RenderStats& lastFrameStats() const override { return last_; }

    TexturePtr loadTexture(const std::string& path, TextureUse use) override {
        const std::string key = use == TextureUse::Mask ? path + "\n(mask)" : path;
        if (use == TextureUse::Picture)
            if (auto it = prefetched_.find(path); it != prefetched_.end()) {
                Prefetch p = std::move(it->second);
                prefetched_.erase(it);
                if (p.made) return p.texture;
                auto img = p.decoded.get();
                return img ? textureOf(key, use, *img) : nullptr;
            }
        if (auto it = cache_.find(key); it != cache_.end())
            if (auto t = it->second.lock()) return t;
        auto img = loadImage(path, true);
        if (!img) return nullptr;
        return textureOf(key, use, *img);
    }

    void prefetchTexture(const std::string& path, int keepFrames) override {
        if (prefetched_.count(path)) return;
        if (auto it = cache_.find(path); it != cache_.end() && !it->second.expired()) return;
        Prefetch p;
        p.decoded = decoder_.decode(path);
        p.framesLeft = keepFrames;
        prefetched_.emplace(path, std::move(p));
    }

    bool isPrefetched(const std::string& path) const override {
        auto it = prefetched_.find(path);
        return it != prefetched_.end() && it->second.made;
    }

    void prepareFilter(const std::string& name) override {
        auto def = findFilter(name);
        if (!def) throw std::invalid_argument("unknown filter " + name);
        program(def, ShaderPass::Final, false, true);
        program(def, ShaderPass::Final, false);
        if (def->kind != FilterKind::Single) program(def, ShaderPass::Prepass, false);
    }

    TexturePtr createTexture(int width, int height, const std::uint8_t* rgba) override {
        if (!rgba) return upload(width, height, nullptr);
        std::vector<std::uint8_t> pm(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
        premultiplyAlpha(pm);
        return upload(width, height, pm.data());
    }

    TexturePtr renderText(const std::string& utf8, const std::string& fontFile, int pixelSize, int wrapWidth,
                          const std::string& align) override {
        TextBitmap bm = rasterizeText(utf8, fontFile, pixelSize, wrapWidth, textAlignFromName(align));
        if (bm.width == 0 || bm.height == 0) return nullptr;
        if (bm.width <= ATLAS_MAX_TEXT_W && bm.height <= ATLAS_MAX_TEXT_H)
            if (auto part = inAtlas(bm.width, bm.height, bm.rgba.data())) return part;
        return upload(bm.width, bm.height, bm.rgba.data());
    }

    std::size_t textureMemory() const override { return shared_->textureBytes; }
    void afterFirstFrame() override {
        if (pages_.front()->size() < std::min(ATLAS_PAGE, static_cast<int>(maxTextureSize_)) && pages_.size() < 8)
            newPage(ATLAS_PAGE);
    }

    void drawQuad(const TexturePtr& tex, const std::array<Vertex, 4>& quad, BlendMode blend, const Filter* filter,
                  const Mask* mask) override {
        const std::array<float, 4>* rect = prepare(tex, blend, filter, mask, 4);
        auto base = static_cast<std::uint16_t>(vertices_.size());
        if (batch_.projective || quad[0].q != 1 || quad[1].q != 1 || quad[2].q != 1 || quad[3].q != 1) {
            startQ();
            for (const auto& v : quad) qs_.push_back(v.q);
        }
        GpuVertex* out = vertices_.append(4);
        for (const auto& v : quad) *out++ = gpuVertex(v, rect);
        endQuad(base);
    }

    void drawRect(const TexturePtr& tex, const Affine& m, double x0, double y0, double x1, double y1,
                  const std::array<float, 4>& uv, const Color& color, BlendMode blend, const Filter* filter,
                  const Mask* mask) override {
        const std::array<float, 4>* rect = prepare(tex, blend, filter, mask, 4);
        auto base = static_cast<std::uint16_t>(vertices_.size());
        GpuVertex* out = vertices_.append(4);
        const std::uint32_t k = colorBytes(color);
        float u0 = uv[0], v0 = uv[1], u1 = uv[2], v1 = uv[3];
        if (rect) {
            const auto& r = *rect;
            u0 = r[0] + u0 * (r[2] - r[0]);
            u1 = r[0] + u1 * (r[2] - r[0]);
            v0 = r[1] + v0 * (r[3] - r[1]);
            v1 = r[1] + v1 * (r[3] - r[1]);
        }
        if (m.b == 0 && m.c == 0) {  // scaled and moved only: the corners share their x and y
            const auto left = float(m.a * x0 + m.tx), right = float(m.a * x1 + m.tx);
            const auto top = float(m.d * y0 + m.ty), bottom = float(m.d * y1 + m.ty);
            out[0] = {left, top, u0, v0, k};
            out[1] = {right, top, u1, v0, k};
            out[2] = {right, bottom, u1, v1, k};
            out[3] = {left, bottom, u0, v1, k};
        } else {  // the corners as rectQuad makes them, each product computed once
            const double ax0 = m.a * x0, ax1 = m.a * x1, bx0 = m.b * x0, bx1 = m.b * x1;
            const double cy0 = m.c * y0, cy1 = m.c * y1, dy0 = m.d * y0, dy1 = m.d * y1;
            out[0] = {float(ax0 + cy0 + m.tx), float(bx0 + dy0 + m.ty), u0, v0, k};
            out[1] = {float(ax1 + cy0 + m.tx), float(bx1 + dy0 + m.ty), u1, v0, k};
            out[2] = {float(ax1 + cy1 + m.tx), float(bx1 + dy1 + m.ty), u1, v1, k};
            out[3] = {float(ax0 + cy1 + m.tx), float(bx0 + dy1 + m.ty), u0, v1, k};
        }
        if (batch_.projective) qs_.insert(qs_.end(), 4, 1.0f);
        endQuad(base);
    }

    void drawTriangles(const TexturePtr& tex, const std::vector<Vertex>& vertices, BlendMode blend,
                       const Filter* filter, const Mask* mask) override {
        if (vertices.size() % 3 != 0)
            throw std::invalid_argument("drawTriangles needs a multiple of 3 vertices, got " +
                                        std::to_string(vertices.size()));
        for (std::size_t i = 0; i < vertices.size(); i += 3) {
            const std::array<float, 4>* rect = prepare(tex, blend, filter, mask, 3);
            if (!batch_.indexed) {  // the quads so far get their indices written out
                batch_.indexed = true;
                for (std::size_t q = 0; q < vertices_.size(); q += 4) {
                    const auto b = static_cast<std::uint16_t>(q);
                    indices_.insert(indices_.end(), {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                                                     b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)});
                }
            }
            for (int k = 0; k < 3; ++k) {
                indices_.push_back(static_cast<std::uint16_t>(vertices_.size()));
                push(vertices[i + k], rect);
            }
        }
    }

    void pushClip(const ClipRect& r) override {
        flush();
        Level& l = levels_.back();
        float x0 = r.x * l.sx + l.ox, x1 = (r.x + r.w) * l.sx + l.ox;
        float y0 = r.y * l.sy + l.oy, y1 = (r.y + r.h) * l.sy + l.oy;
        // Edges round to the nearest pixel edge. A left edge on a pixel's centre takes that pixel in,
        // as the rasteriser does for a shape there, so a clipped child meets its unclipped neighbour.
        PixelRect px{static_cast<int>(std::ceil(std::min(x0, x1) - 0.5f)), static_cast<int>(std::lround(std::min(y0, y1))),
                     0, 0};
        px.w = std::max(0, static_cast<int>(std::lround(std::max(x0, x1))) - px.x);
        px.h = std::max(0, static_cast<int>(std::lround(std::max(y0, y1))) - px.y);
        l.clips.push_back(intersect(l.scissor(), px));
    }

    void popClip() override {
        Level& l = levels_.back();
        if (l.clips.empty()) throw LogicError("popClip without pushClip");
        flush();
        l.clips.pop_back();
    }

    RenderTargetPtr createTarget(int widthPx, int heightPx) override {
        auto tex = upload(widthPx, heightPx, nullptr);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        bindFramebuffer(fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->glId(), 0);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        bindFramebuffer(levels_.back().fbo);
        auto target = std::make_shared<GlTarget>(shared_, fbo, std::move(tex));
        if (status != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("render target " + std::to_string(widthPx) + "x" + std::to_string(heightPx) +
                                     " is incomplete (status " + std::to_string(status) + ")");
        return target;
    }

    void pushTarget(const RenderTargetPtr& t, float originX, float originY, float widthPoints, float heightPoints,
                    bool clear, const Color& clearColor) override {
        auto* gt = dynamic_cast<GlTarget*>(t.get());
        if (!gt) throw std::invalid_argument("pushTarget needs a target of this renderer");
        if (!(widthPoints > 0 && heightPoints > 0)) throw std::invalid_argument("pushTarget needs a positive size");
        flush();
        Level l;
        l.target = t;
        l.fbo = gt->fbo();
        l.pw = gt->width();
        l.ph = gt->height();
        l.window = false;
        l.sx = l.pw / widthPoints;
        l.sy = l.ph / heightPoints;
        l.ox = -originX * l.sx;
        l.oy = -originY * l.sy;
        l.base = {0, 0, l.pw, l.ph};
        levels_.push_back(std::move(l));
        bindLevel(levels_.back());
        if (clear) {
            glDisable(GL_SCISSOR_TEST);
            glClearColor(clearColor.r * clearColor.a, clearColor.g * clearColor.a, clearColor.b * clearColor.a,
                         clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }

    void popTarget() override {
        if (levels_.size() < 2) throw LogicError("popTarget without pushTarget");
        flush();
        levels_.pop_back();
        bindLevel(levels_.back());
    }

    std::vector<std::uint8_t> readPixels(int x, int y, int w, int h) override {
        if (w <= 0 || h <= 0) return {};
        flush();
        std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4, 0);
        PixelRect r = intersect({x, y, w, h}, {0, 0, ww_, wh_});
        if (r.w > 0 && r.h > 0) {
            std::vector<std::uint8_t> buf(static_cast<std::size_t>(r.w) * r.h * 4);
            bindFramebuffer(windowFbo_);
            glReadPixels(r.x, wh_ - r.y - r.h, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
            bindFramebuffer(levels_.back().fbo);
            for (int row = 0; row < r.h; ++row) {
                // GL rows go bottom-up.
                const std::uint8_t* src = buf.data() + static_cast<std::size_t>(r.h - 1 - row) * r.w * 4;
                std::uint8_t* dst = out.data() + (static_cast<std::size_t>(r.y - y + row) * w + (r.x - x)) * 4;
                std::memcpy(dst, src, static_cast<std::size_t>(r.w) * 4);
            }
        }
        return out;
    }

    std::vector<std::uint8_t> readTarget(const RenderTargetPtr& t) override {
        auto* gt = dynamic_cast<GlTarget*>(t.get());
        if (!gt) throw std::invalid_argument("readTarget needs a target of this renderer");
        flush();
        std::vector<std::uint8_t> out(static_cast<std::size_t>(gt->width()) * gt->height() * 4);
        bindFramebuffer(gt->fbo());
        // Target rows start at the top of the content (see Level::proj).
        glReadPixels(0, 0, gt->width(), gt->height(), GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        bindFramebuffer(levels_.back().fbo);
        return out;
    }

private:
    struct Batch {
        TexturePtr tex;  // the texture drawn (an atlas page for its parts)
        AtlasPage* page = nullptr;  // the atlas page drawn from, if any
        GLuint texId = 0;
        BlendMode blend = BlendMode::Normal;
        std::shared_ptr<const FilterDef> def;  // null: plain
        std::optional<Filter> filter;
        std::vector<float> params;
        Program* program = nullptr;  // the final pass for projective texture coordinates
        Program* prepass = nullptr;
        bool masked = false;
        bool projective = false;  // a vertex has q != 1
        bool indexed = false;     // triangles drawn: indices_ holds every index (otherwise quads alone)
        TexturePtr maskTex;
        GLuint maskId = 0;
        std::array<float, 6> maskM{};
        int quads = 0;
        TexturePtr given;  // the texture the batch began with (unless copied), and where in tex it lies
        const std::array<float, 4>* givenRect = nullptr;
    };

    // A new page, kept among the pages by size (the largest first, so that parts fill it first).
    std::shared_ptr<AtlasPage> newPage(int pixels) {
        const int size = std::min(pixels, static_cast<int>(maxTextureSize_));
        auto page = std::make_shared<AtlasPage>(cleared(size, size), size);
        pages_.insert(std::find_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p->size() < size; }), page);
        int x = 0, y = 0;
        page->allocate(ATLAS_WHITE + 2, ATLAS_WHITE + 2, x, y);  // kept for the page's life
        std::vector<std::uint8_t> white(static_cast<std::size_t>(ATLAS_WHITE + 2) * (ATLAS_WHITE + 2) * 4, 255);
        glBindTexture(GL_TEXTURE_2D, page->texture()->glId());
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, ATLAS_WHITE + 2, ATLAS_WHITE + 2, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        const float c = (x + 1 + ATLAS_WHITE / 2.0f) / size, r = (y + 1 + ATLAS_WHITE / 2.0f) / size;
        page->white = {c, r, c, r};
        return page;
    }

    // A part of an atlas page holding the premultiplied pixels, with a border of its own edge
    // pixels (so that filtering at its edges sees no neighbour). Null when no page has room and
    // no new page may be made.
    TexturePtr inAtlas(int w, int h, const std::uint8_t* rgba) {
        const int pw = w + 2, ph = h + 2;
        int x = 0, y = 0;
        std::shared_ptr<AtlasPage> page;
        for (const auto& p : pages_)
            if (p->allocate(pw, ph, x, y)) {
                page = p;
                break;
            }
        if (!page) {
            if (pages_.size() >= 8) return nullptr;
            page = newPage(ATLAS_PAGE);
            if (!page->allocate(pw, ph, x, y)) return nullptr;
        }
        std::vector<std::uint8_t> padded(static_cast<std::size_t>(pw) * ph * 4);
        for (int py = 0; py < ph; ++py) {
            const int sy = std::clamp(py - 1, 0, h - 1);
            for (int px = 0; px < pw; ++px) {
                const int sx = std::clamp(px - 1, 0, w - 1);
                std::memcpy(&padded[(static_cast<std::size_t>(py) * pw + px) * 4],
                            &rgba[(static_cast<std::size_t>(sy) * w + sx) * 4], 4);
            }
        }
        if (page->drawn) {
            ++frame_.lateParts;
            auto part = std::make_shared<AtlasPart>(page, x + 1, y + 1, w, h, upload(w, h, rgba));
            pendingParts_.push_back({part, page, x, y, pw, ph, std::move(padded)});
            return part;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, page->texture()->glId());
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
        return std::make_shared<AtlasPart>(page, x + 1, y + 1, w, h);
    }

    // The texture of decoded pixels, cached by key: an atlas part for a small picture.
    TexturePtr textureOf(const std::string& key, TextureUse use, ImageData& img) {
        if (img.width > maxTextureSize_ || img.height > maxTextureSize_) img = scaledToFit(img, maxTextureSize_);
        TexturePtr tex;
        if (use == TextureUse::Picture && img.width <= ATLAS_MAX_PICTURE && img.height <= ATLAS_MAX_PICTURE)
            tex = inAtlas(img.width, img.height, img.rgba.data());
        if (!tex) tex = upload(img.width, img.height, img.rgba.data());
        if (cache_.size() > 64)
            std::erase_if(cache_, [](const auto& kv) { return kv.second.expired(); });
        cache_[key] = tex;
        return tex;
    }

    // Before the frame's first draw: one decoded prefetch becomes a texture (one a frame, so that
    // a burst of prefetches spreads its uploads); prefetches kept too long are dropped.
    void makePrefetched() {
        bool madeOne = false;
        for (auto it = prefetched_.begin(); it != prefetched_.end();) {
            Prefetch& p = it->second;
            if (!p.made && !madeOne && p.decoded.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                auto img = p.decoded.get();
                p.made = true;
                madeOne = true;
                if (img) p.texture = textureOf(it->first, TextureUse::Picture, *img);
            }
            if (p.made && --p.framesLeft <= 0) it = prefetched_.erase(it);
            else ++it;
        }
    }

    // Before the frame's first draw: the parts made while their pages were drawn from move in.
    // A part gone meanwhile has given its place back, so its pixels are not written.
    void writePendingParts() {
        for (auto& p : pendingParts_) {
            auto part = p.part.lock();
            if (!part) continue;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, p.page->texture()->glId());
            glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE, p.padded.data());
            part->settle();
        }
        pendingParts_.clear();
        for (auto& page : pages_) page->drawn = false;
    }

    // A texture of its own with the pixels of an atlas part, for filters that read neighbouring
    // texels and for masks. Kept while the part lives.
    TexturePtr standalone(const TexturePtr& part) {
        std::erase_if(copies_, [](const auto& kv) { return kv.second.first.expired(); });
        if (auto it = copies_.find(part.get()); it != copies_.end()) return it->second.second;
        flush();
        auto target = createTarget(part->width(), part->height());
        const float w = static_cast<float>(part->width()), h = static_cast<float>(part->height());
        pushTarget(target, 0, 0, w, h, true, {0, 0, 0, 0});
        Vertex v[4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {w, h, 1, 1}, {0, h, 0, 1}};
        blendOff_ = true;
        drawQuad(part, std::array<Vertex, 4>{v[0], v[1], v[2], v[3]}, BlendMode::Normal, nullptr, nullptr);
        popTarget();
        blendOff_ = false;
        TexturePtr copy = target->texture();
        copies_[part.get()] = {part, copy};
        return copy;
    }

    // A transparent texture cleared by the driver through a frame buffer: uploading zeros would
    // page in and copy the whole page (16 MiB) on this thread. Zeros are uploaded where the
    // frame buffer cannot take the texture.
    TexturePtr cleared(int w, int h) {
        auto tex = upload(w, h, nullptr, false);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        bindFramebuffer(fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->glId(), 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete) {
            glDisable(GL_SCISSOR_TEST);  // each draw sets its own scissor again
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        bindFramebuffer(levels_.empty() ? windowFbo_ : levels_.back().fbo);
        glDeleteFramebuffers(1, &fbo);
        return complete ? tex : upload(w, h, nullptr);
    }

    // A texture of the pixels; without pixels a transparent one, or one of undefined pixels when
    // `fill` is false.
    TexturePtr upload(int w, int h, const std::uint8_t* premultipliedRgba, bool fill = true) {
        if (w <= 0 || h <= 0 || w > maxTextureSize_ || h > maxTextureSize_)
            throw std::invalid_argument("texture size " + std::to_string(w) + "x" + std::to_string(h) +
                                        " outside 1.." + std::to_string(maxTextureSize_));
        GLuint id = 0;
        glGenTextures(1, &id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A new texture starts transparent. calloc: a block of this size comes zeroed from the
        // system, so it is neither written nor given memory of its own before the copy.
        std::unique_ptr<std::uint8_t, decltype(&std::free)> zeros(nullptr, &std::free);
        if (!premultipliedRgba && fill) {
            zeros.reset(static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(w) * h, 4)));
            if (!zeros) throw std::bad_alloc();
            premultipliedRgba = zeros.get();
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultipliedRgba);
        return std::make_shared<GlTexture>(shared_, id, w, h);
    }

    void updateWindowLevel() {
        Level& l = levels_[0];
        l.window = true;
        l.fbo = windowFbo_;
        l.pw = ww_;
        l.ph = wh_;
        scale_ = std::min(ww_ / designW_, wh_ / designH_);
        l.sx = l.sy = scale_;
        // Whole-pixel offsets keep texels on pixels.
        l.ox = std::round((ww_ - designW_ * scale_) / 2);
        l.oy = std::round((wh_ - designH_ * scale_) / 2);
        l.base = {static_cast<int>(l.ox), static_cast<int>(l.oy), static_cast<int>(std::lround(designW_ * scale_)),
                  static_cast<int>(std::lround(designH_ * scale_))};
    }

    // Mesa's llvmpipe takes a finished scene for the next one once its fence reads signalled,
    // without the fence's lock, and frees the fence while the last of its rasteriser threads may
    // still be signalling it: that thread then writes into freed heap. A scene ends when the frame
    // buffer changes and at the end of a frame; waiting for the driver there first leaves no
    // fence in flight when it takes a scene again.
    void bindFramebuffer(GLuint fbo) {
        if (fbo != boundFbo_ && waitForScenes_) glFinish();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        boundFbo_ = fbo;
    }

    void bindLevel(const Level& l) {
        bindFramebuffer(l.fbo);
        glViewport(0, 0, l.pw, l.ph);
    }

    Program* program(const std::shared_ptr<const FilterDef>& def, ShaderPass pass, bool masked, bool affine = false) {
        std::string key = def->name + (pass == ShaderPass::Prepass ? "#pre" : "#fin") + (masked ? "#m" : "") +
                          (affine ? "#a" : "");
        auto it = programs_.find(key);
        if (it != programs_.end()) {
            if (it->second.generation == def->generation) return &it->second;
            glDeleteProgram(it->second.id);
            programs_.erase(it);
        }
        std::string what = "'" + (def->name.empty() ? std::string("plain") : def->name) + "'";
        GLuint vs = compileShader(GL_VERTEX_SHADER, vertexShaderSource(masked && pass == ShaderPass::Final, affine), what);
        GLuint fs = 0;
        try {
            fs = compileShader(GL_FRAGMENT_SHADER, fragmentShaderSource(*def, pass, masked, affine), what);
        } catch (...) {
            glDeleteShader(vs);
            throw;
        }
        GLuint id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glBindAttribLocation(id, 0, "a_pos");
        glBindAttribLocation(id, 1, "a_uv");
        glBindAttribLocation(id, 2, "a_color");
        glBindAttribLocation(id, 3, "a_q");
        glLinkProgram(id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            GLint len = 0;
            glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len);
            std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
            glGetProgramInfoLog(id, len, nullptr, log.data());
            glDeleteProgram(id);
            throw std::runtime_error("shader " + what + " does not link: " + log.c_str());
        }
        Program p;
        p.id = id;
        p.generation = def->generation;
        p.uProj = glGetUniformLocation(id, "u_proj");
        p.uMask0 = glGetUniformLocation(id, "u_mask0");
        p.uMask1 = glGetUniformLocation(id, "u_mask1");
        p.uTime = glGetUniformLocation(id, "u_time");
        p.uTexel = glGetUniformLocation(id, "u_texel");
        p.uDir = glGetUniformLocation(id, "u_dir");
        p.uPassSize = glGetUniformLocation(id, "u_passSize");
        p.uPassSigma = glGetUniformLocation(id, "u_passSigma");
        for (const auto& prm : def->params) p.params.push_back(glGetUniformLocation(id, prm.uniform.c_str()));
        glUseProgram(id);
        glUniform1i(glGetUniformLocation(id, "u_tex"), 0);
        glUniform1i(glGetUniformLocation(id, "u_mask"), 1);
        glUniform1i(glGetUniformLocation(id, "u_src"), 2);
        return &programs_.emplace(key, std::move(p)).first->second;
    }

    // Filters that read only the texel they draw, which may therefore draw parts of atlas pages.
    bool readsOwnTexelOnly(const FilterDef& def) const {
        return &def == plain_.get() || def.name == "filter.desaturate" || def.name == "filter.colorMatrix" ||
               def.name == "filter.monotone";
    }

    static bool sameFilter(const std::optional<Filter>& a, const Filter* b) {
        if (!b) return !a;
        return a && a->name == b->name && a->params == b->params;
    }

    // Makes the batch ready for `count` more vertices with this state, flushing when it differs.
    // Returns the rectangle of the atlas page that the vertices' texture coordinates map into
    // (null: none). Untextured drawing uses the white block of the batch's page.
    [[gnu::always_inline]] const std::array<float, 4>* prepare(const TexturePtr& given, BlendMode blend,
                                                               const Filter* filter, const Mask* givenMask,
                                                               std::size_t count) {
        // Most draws continue a plain batch: same blend, no filter, no mask, the same texture or page.
        if (!filter && !givenMask && !vertices_.empty() && !batch_.filter && batch_.maskId == 0 && batch_.blend == blend &&
            vertices_.size() + count <= 65535) {
            if (!given) {
                if (batch_.page) return &batch_.page->white;
            } else if (given == batch_.given) {
                return batch_.givenRect;
            } else if (const std::array<float, 4>* rect = given->atlasRect()) {
                if (static_cast<const AtlasPart*>(given.get())->page() == batch_.page) return rect;
            } else if (!batch_.page && given->glId() == batch_.texId) {
                return nullptr;
            }
        }
        return prepareBatch(given, blend, filter, givenMask, count);
    }

    const std::array<float, 4>* prepareBatch(const TexturePtr& given, BlendMode blend, const Filter* filter,
                                             const Mask* givenMask, std::size_t count) {
        std::shared_ptr<const FilterDef> found;  // the plain one is held by plain_
        if (filter && !filter->name.empty()) {
            found = findFilter(filter->name);
            if (!found) throw std::invalid_argument("unknown filter: " + filter->name);
        }
        const std::shared_ptr<const FilterDef>& def = found ? found : plain_;
        // Filters that may read beyond the texel they draw, and masks, see a texture of their own.
        TexturePtr copy;
        if (given && given->atlasRect() && !readsOwnTexelOnly(*def)) copy = standalone(given);
        const TexturePtr& tex = copy ? copy : given;
        const Mask* mask = givenMask;
        Mask ownMask;
        if (mask && mask->texture && mask->texture->atlasRect()) {
            ownMask = {standalone(mask->texture), mask->toMaskUv};
            mask = &ownMask;
        }
        AtlasPage* page = nullptr;
        const std::array<float, 4>* rect = nullptr;
        if (!tex) {
            page = !vertices_.empty() && batch_.page ? batch_.page : pages_.front().get();
            rect = &page->white;
        } else if (tex->atlasRect()) {
            page = static_cast<const AtlasPart*>(tex.get())->page();
            rect = tex->atlasRect();
        }
        if (page) page->drawn = true;
        const GLuint texId = page ? page->texture()->glId() : tex->glId();
        GLuint maskId = mask && mask->texture ? mask->texture->glId() : 0;
        if (!vertices_.empty()) {
            bool same = batch_.texId == texId && batch_.blend == blend && batch_.maskId == maskId &&
                        (maskId == 0 || batch_.maskM == mask->toMaskUv) && sameFilter(batch_.filter, filter) &&
                        vertices_.size() + count <= 65535;
            if (same) return rect;
            flush();
        }
        bool masked = maskId != 0;
        Program* prog = program(def, ShaderPass::Final, masked);
        Program* pre = def->kind == FilterKind::Single ? nullptr : program(def, ShaderPass::Prepass, false);
        batch_.tex = page ? page->texture() : tex;
        batch_.page = page;
        batch_.texId = texId;
        batch_.blend = blend;
        batch_.def = def;
        batch_.filter = filter ? std::optional<Filter>(*filter) : std::nullopt;
        batch_.params = resolveParams(*def, filter);
        batch_.program = prog;
        batch_.prepass = pre;
        batch_.masked = masked;
        batch_.maskTex = masked ? mask->texture : nullptr;
        batch_.maskId = maskId;
        batch_.maskM = masked ? mask->toMaskUv : std::array<float, 6>{};
        batch_.quads = 0;
        if (tex == given) {
            batch_.given = given;
            batch_.givenRect = rect;
        }
        return rect;
    }

    void push(const Vertex& v, const std::array<float, 4>* rect) {
        if (batch_.projective || v.q != 1) {
            startQ();
            qs_.push_back(v.q);
        }
        *vertices_.append(1) = gpuVertex(v, rect);
    }

    // Before the first q other than 1 of a batch: the vertices so far get q = 1.
    void startQ() {
        if (batch_.projective) return;
        batch_.projective = true;
        qs_.assign(vertices_.size(), 1.0f);
    }

    // Premultiplied colour bytes of a tint (most vertices share their tint: the last one is kept;
    // compared bitwise, the same bits give the same bytes).
    [[gnu::always_inline]] std::uint32_t colorBytes(const Color& c) {
        if (std::memcmp(&c, &lastColor_, sizeof(Color)) != 0) {
            lastColor_ = c;
            float a = std::clamp(c.a, 0.0f, 1.0f);
            const std::uint8_t bytes[4] = {toByte(c.r * a), toByte(c.g * a), toByte(c.b * a), toByte(a)};
            std::memcpy(&lastBytes_, bytes, 4);
        }
        return lastBytes_;
    }

    // After a quad's four vertices: its indices when the batch is indexed (after triangles),
    // otherwise the shared quad indices serve.
    [[gnu::always_inline]] void endQuad(std::uint16_t base) {
        if (batch_.indexed) {
            const std::uint16_t idx[6] = {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                          base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)};
            indices_.insert(indices_.end(), idx, idx + 6);
        }
        ++batch_.quads;
    }

    // The vertex as the GPU takes it: premultiplied colour bytes, texture coordinates in the atlas
    // page and times q.
    [[gnu::always_inline]] GpuVertex gpuVertex(const Vertex& v, const std::array<float, 4>* rect) {
        const std::uint32_t k = colorBytes(v.color);
        float u = v.u, t = v.v;
        if (rect) {
            const auto& r = *rect;
            u = r[0] + u * (r[2] - r[0]);
            t = r[1] + t * (r[3] - r[1]);
        }
        return {v.x, v.y, u * v.q, t * v.q, k};
    }

    static void setBlend(BlendMode m) {
        glEnable(GL_BLEND);
        switch (m) {
            case BlendMode::Normal: glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
            case BlendMode::Add: glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
            case BlendMode::Multiply:
                glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Screen: glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
            case BlendMode::DstOut: glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
        }
    }

    // The attributes of the bound vertex buffer; q (attribute 3) has its own.
    static void setAttribs() {
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(16));
    }

    void setParams(const Program& p) {
        for (std::size_t i = 0; i < p.params.size(); ++i)
            if (p.params[i] >= 0) glUniform1f(p.params[i], batch_.params[i]);
        if (p.uTime >= 0) glUniform1f(p.uTime, time_);
        if (p.uTexel >= 0) glUniform2f(p.uTexel, 1.0f / batch_.tex->width(), 1.0f / batch_.tex->height());
    }

    RenderTargetPtr scratchFor(int w, int h) {
        auto key = (static_cast<std::uint64_t>(w) << 32) | static_cast<std::uint32_t>(h);
        if (auto it = scratch_.find(key); it != scratch_.end()) return it->second;
        if (scratch_.size() >= 4) scratch_.clear();
        auto t = createTarget(w, h);
        scratch_[key] = t;
        return t;
    }

    // Source texels per scratch texel of a two-pass filter. A bloom's glow is soft, so it blurs at
    // a fraction of its source's size (a quarter for the default kernel of 8 texels), which spares
    // a software rasteriser most of a full-screen bloom's work. A blur keeps its source's size.
    int prepassScale() const {
        if (batch_.def->kind != FilterKind::Bloom) return 1;
        const auto idx = blurParamIndex(*batch_.def);
        const float narrower = std::min(batch_.params[idx.hSize], batch_.params[idx.vSize]);
        return std::clamp(static_cast<int>(narrower / 2), 1, 4);
    }

    // The first pass of a two-pass filter: the whole source texture, horizontally, into a scratch
    // target (smaller than the source by prepassScale).
    GLuint runPrepass() {
        const int f = prepassScale();
        const int w = (batch_.tex->width() + f - 1) / f, h = (batch_.tex->height() + f - 1) / f;
        auto scratch = scratchFor(w, h);
        auto idx = blurParamIndex(*batch_.def);
        const Program& p = *batch_.prepass;
        bindFramebuffer(static_cast<GlTarget*>(scratch.get())->fbo());
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glUseProgram(p.id);
        glUniform4f(p.uProj, 2, 2, -1, -1);
        setParams(p);
        glUniform2f(p.uDir, 1.0f / batch_.tex->width(), 0);
        glUniform1f(p.uPassSize, batch_.params[idx.hSize]);
        glUniform1f(p.uPassSigma, batch_.params[idx.hSigma]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batch_.texId);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        setAttribs();
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        ++frame_.drawCalls;
        bindLevel(levels_.back());
        scratchInUse_ = scratch;
        return scratch->texture()->glId();
    }

    void flush() {
        if (vertices_.empty()) return;
        GLuint source = batch_.texId;
        if (batch_.prepass) source = runPrepass();
        const Level& l = levels_.back();
        const bool affine = !batch_.projective;
        const Program& p = affine ? *program(batch_.def, ShaderPass::Final, batch_.masked, true) : *batch_.program;
        glUseProgram(p.id);
        auto pr = l.proj();
        glUniform4f(p.uProj, pr[0], pr[1], pr[2], pr[3]);
        setParams(p);
        if (batch_.prepass) {
            // The vertical pass in texels of the scratch target.
            auto idx = blurParamIndex(*batch_.def);
            const int f = prepassScale();
            glUniform2f(p.uDir, 0, 1.0f / static_cast<float>((batch_.tex->height() + f - 1) / f));
            glUniform1f(p.uPassSize, batch_.params[idx.vSize] / static_cast<float>(f));
            glUniform1f(p.uPassSigma, batch_.params[idx.vSigma] / static_cast<float>(f));
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, batch_.texId);
        }
        if (batch_.maskId) {
            const auto& m = batch_.maskM;
            glUniform3f(p.uMask0, m[0], m[1], m[2]);
            glUniform3f(p.uMask1, m[3], m[4], m[5]);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, batch_.maskId);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        if (blendOff_) glDisable(GL_BLEND);
        else setBlend(batch_.blend);
        PixelRect s = l.scissor();
        if (s.x <= 0 && s.y <= 0 && s.x + s.w >= l.pw && s.y + s.h >= l.ph) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            glScissor(s.x, l.window ? l.ph - s.y - s.h : s.y, s.w, s.h);
        }
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GpuVertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        GLsizei count = 6 * batch_.quads;
        if (batch_.indexed) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)),
                         indices_.data(), GL_STREAM_DRAW);
            count = static_cast<GLsizei>(indices_.size());
        } else {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        }
        setAttribs();
        if (!affine) {  // the q stream (attribute 3); otherwise q is the constant 1
            glBindBuffer(GL_ARRAY_BUFFER, qVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(qs_.size() * sizeof(float)), qs_.data(), GL_STREAM_DRAW);
            glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
            glEnableVertexAttribArray(3);
        }
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        if (!affine) glDisableVertexAttribArray(3);
        ++frame_.drawCalls;
        frame_.quads += batch_.quads;
        vertices_.clear();
        indices_.clear();
        qs_.clear();
        batch_ = {};
        scratchInUse_.reset();
    }

    SDL_Window* window_;
    SDL_GLContext ctx_;
    bool headless_;
    std::shared_ptr<GlShared> shared_ = std::make_shared<GlShared>();
    GLuint windowFbo_ = 0, boundFbo_ = 0;
    bool waitForScenes_ = false;  // the driver is llvmpipe (see bindFramebuffer)
    GLint maxTextureSize_ = 2048;
    int ww_ = 0, wh_ = 0;
    float designW_ = 1, designH_ = 1, scale_ = 1;
    float time_ = 0;
    GLuint vbo_ = 0, ibo_ = 0, quadVbo_ = 0, quadIbo_ = 0, qVbo_ = 0;
    std::vector<std::shared_ptr<AtlasPage>> pages_;
    struct PendingPart {
        std::weak_ptr<AtlasPart> part;
        std::shared_ptr<AtlasPage> page;
        int x, y, w, h;  // the place with its border
        std::vector<std::uint8_t> padded;
    };
    std::vector<PendingPart> pendingParts_;
    // Copies of atlas parts: the part (weakly) and its copy.
    std::unordered_map<const Texture*, std::pair<std::weak_ptr<Texture>, TexturePtr>> copies_;
    bool blendOff_ = false;  // copying: the pixels replace what is there
    std::shared_ptr<const FilterDef> plain_;
    std::vector<Level> levels_;
    std::unordered_map<std::string, Program> programs_;
    std::unordered_map<std::string, std::weak_ptr<Texture>> cache_;
    struct Prefetch {
        std::future<std::optional<ImageData>> decoded;
        bool made = false;  // decoded and turned into `texture` (null for a missing file)
        TexturePtr texture;
        int framesLeft = 0;
    };
    std::unordered_map<std::string, Prefetch> prefetched_;
    // Declared after the prefetches, so that it ends first, once it has decoded what they wait for.
    DecodeThread decoder_;
    std::unordered_map<std::uint64_t, RenderTargetPtr> scratch_;
    RenderTargetPtr scratchInUse_;
    Batch batch_;
    VertexStore vertices_;
    std::vector<float> qs_;  // q of every vertex, in projective batches only
    Color lastColor_;
    std::uint32_t lastBytes_ = 0xffffffffu;
    std::vector<std::uint16_t> indices_;
    RenderStats frame_, last_;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::create(const GraphicsOptions& options, std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<Renderer> {
        if (error) *error = what;
        return nullptr;
    };
    if (options.windowWidth <= 0 || options.windowHeight <= 0) return fail("window size must be positive");
    if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Mesa's software rasteriser (llvmpipe) has a fast path for simple fragment shaders that drew
    // with stale uniform values; turn it off unless the user chose otherwise. Other drivers ignore it.
    setenv("LP_PERF", "no_rast_linear", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video init failed: ") + SDL_GetError());
    auto failQuit = [&](const std::string& what) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(what + ": " + SDL_GetError());
    };
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | (options.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE));
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.windowWidth, options.windowHeight, flags);
    if (!window) return failQuit(std::string("cannot create the window (video driver ") +
                                 (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + ")");
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx) {
        SDL_DestroyWindow(window);
        return failQuit("cannot create an OpenGL ES 2.0 context");
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::strncmp(version, "OpenGL ES", 9) != 0) {
        SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(std::string("the context is not OpenGL ES: ") + (version ? version : "no version"));
    }
    SDL_GL_SetSwapInterval(options.headless ? 0 : 1);
    return std::make_unique<GlRenderer>(window, ctx, options.headless);
}

}  // namespace platform
