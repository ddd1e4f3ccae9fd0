#pragma once
// The batched OpenGL ES 2.0 renderer. It draws textured quads and triangles in design-area
// coordinates (already transformed by the caller), batching consecutive draws that share texture,
// shader, blend mode, mask and clip. It knows nothing of the display tree.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

struct Vertex {
    float x = 0, y = 0;   // design-area points (or target pixels while a render target is pushed)
    float u = 0, v = 0;   // texture coordinates, 0..1
    Color color;          // tint and alpha, multiplied with the texel
};

enum class BlendMode { Normal, Add, Multiply, Screen };

class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;   // pixels
    virtual int height() const = 0;
    virtual std::uint32_t glId() const = 0;
    virtual std::size_t bytes() const = 0;  // accounted texture memory
};
using TexturePtr = std::shared_ptr<Texture>;

// An offscreen target (framebuffer object with a colour texture).
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual TexturePtr texture() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
};
using RenderTargetPtr = std::shared_ptr<RenderTarget>;

// A filter is a fragment shader by name with float parameters. Built-in names: "blur.gaussian"
// (horizontalBlurSize, verticalBlurSize, horizontalSigma, verticalSigma), "filter.bloom"
// (levels, contrast, brightness... as the caller sets), "filter.colorMatrix" (coefficients as
// m0..m15, bias b0..b3), "filter.desaturate" (intensity), "filter.monotone" (r, g, b, a).
// Programs may register their own with registerFilter().
struct Filter {
    std::string name;
    std::map<std::string, float> params;
};

// A mask: alpha of the mask texture multiplies the drawn pixels. `toMaskUv` maps design-area
// points to mask texture coordinates (an affine 2x3 matrix, row-major).
struct Mask {
    TexturePtr texture;
    std::array<float, 6> toMaskUv{1, 0, 0, 0, 1, 0};
};

struct ClipRect { float x = 0, y = 0, w = 0, h = 0; };  // design-area points, axis-aligned

struct GraphicsOptions {
    bool headless = false;     // SDL "offscreen" video driver (EGL, no display)
    int windowWidth = 1024;    // pixels
    int windowHeight = 768;
    std::string title = "orvantis";
};

struct RenderStats {
    int drawCalls = 0;
    int quads = 0;
};

class Renderer {
public:
    // Creates the SDL window (or offscreen surface) and the GLES2 context. Null when no context
    // can be had (the reason in `error`).
    static std::unique_ptr<Renderer> create(const GraphicsOptions& options, std::string* error = nullptr);
    virtual ~Renderer() = default;

    // Design area mapped with letterbox scaling into the window.
    virtual void setDesignSize(float width, float height) = 0;
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    virtual float contentScale() const = 0;  // window pixels per design point

    virtual void beginFrame(const Color& clear = {0, 0, 0, 1}) = 0;
    virtual void endFrame() = 0;  // flush and present (no swap wait in headless)
    virtual const RenderStats& lastFrameStats() const = 0;

    // Textures. Loading caches by path; missing files return null.
    virtual TexturePtr loadTexture(const std::string& path) = 0;
    virtual TexturePtr createTexture(int width, int height, const std::uint8_t* rgba) = 0;
    // Text rasterised once (SDL2_ttf), premultiplied white-on-transparent to be tinted by vertex colour.
    // wrapWidth <= 0: one line. align: "left", "center", "right".
    virtual TexturePtr renderText(const std::string& utf8, const std::string& fontFile, int pixelSize,
                                  int wrapWidth, const std::string& align) = 0;
    virtual std::size_t textureMemory() const = 0;

    // Drawing. A quad's vertices go top-left, top-right, bottom-right, bottom-left.
    virtual void drawQuad(const TexturePtr& tex, const std::array<Vertex, 4>& quad, BlendMode blend = BlendMode::Normal,
                          const Filter* filter = nullptr, const Mask* mask = nullptr) = 0;
    virtual void drawTriangles(const TexturePtr& tex, const std::vector<Vertex>& vertices, BlendMode blend = BlendMode::Normal,
                               const Filter* filter = nullptr, const Mask* mask = nullptr) = 0;
    // Untextured (solid colour) shapes pass a null texture.

    virtual void pushClip(const ClipRect& r) = 0;  // intersected with the current clip
    virtual void popClip() = 0;

    virtual RenderTargetPtr createTarget(int widthPx, int heightPx) = 0;
    // While pushed, drawing goes into the target; coordinates map origin..origin+size(points) to it.
    virtual void pushTarget(const RenderTargetPtr& t, float originX, float originY, float widthPoints, float heightPoints,
                            bool clear = true, const Color& clearColor = {0, 0, 0, 0}) = 0;
    virtual void popTarget() = 0;

    // Pixels of the current frame buffer (window) in RGBA, top row first; x, y, w, h in window pixels.
    virtual std::vector<std::uint8_t> readPixels(int x, int y, int w, int h) = 0;
    virtual std::vector<std::uint8_t> readTarget(const RenderTargetPtr& t) = 0;

    // Shader filters: built-ins above, and programs' own from a GLSL ES body that defines
    // `vec4 filterMain(sampler2D tex, vec2 uv, float time)`; params become uniforms of the same name.
    static void registerFilter(const std::string& name, const std::string& fragmentBody, std::vector<std::string> params);
};

bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace platform
