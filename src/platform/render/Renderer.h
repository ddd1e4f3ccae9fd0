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
    float x = 0, y = 0;   // design-area points (while a target is pushed: the points given to pushTarget)
    float u = 0, v = 0;   // texture coordinates, 0..1
    Color color;          // tint and alpha, multiplied with the texel
    // Projective weight: (u, v) are interpolated as (u q, v q) over q, so a quad drawn as the
    // perspective image of a rectangle shows its texture undistorted (q = 1 / w of that mapping).
    float q = 1;
};

// DstOut erases the destination by the source's alpha (the source's colour is not drawn).
enum class BlendMode { Normal, Add, Multiply, Screen, DstOut };

class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;   // pixels
    virtual int height() const = 0;
    virtual std::uint32_t glId() const = 0;  // for a part of a shared page: the page's
    virtual std::size_t bytes() const = 0;   // its own pixels' bytes
    // A part of a shared atlas page: the page's texture coordinates of its corners (u0, v0, u1,
    // v1); drawing maps the 0..1 coordinates given for this texture into them. Null for a texture
    // of its own.
    virtual const std::array<float, 4>* atlasRect() const { return nullptr; }
};

// What a loaded picture is for. Masks get a texture of their own; pictures may share atlas pages.
enum class TextureUse { Picture, Mask };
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

// A filter is a fragment shader by name with float parameters; missing parameters take their
// defaults, unknown ones are ignored. Built-in names:
//  "blur.gaussian": "horizontal.blurSize", "horizontal.sigma", "vertical.blurSize", "vertical.sigma"
//     (also spelt horizontalBlurSize, horizontalSigma, verticalBlurSize, verticalSigma); defaults
//     8, 128, 8, 128. The blur size is the kernel's width in texels of the drawn texture, the sigma
//     in texels too. Two separable passes over the whole texture; the result stays inside the drawn
//     quad (a caller that wants the blur to spill draws a texture with a transparent margin).
//  "filter.bloom": "levels.white" (0.843), "levels.black" (0.565), "levels.gamma" (1), "add.alpha" (1),
//     "blur.horizontal.blurSize", "blur.horizontal.sigma", "blur.vertical.blurSize",
//     "blur.vertical.sigma" (8, 128, 8, 128): the texture's colours through the levels
//     ((c - black) / (white - black), clamped, to the power gamma), blurred, times add.alpha,
//     added to the texture.
//  "filter.colorMatrix": m0..m19, a 4x5 row-major matrix on straight RGBA with the bias in the fifth
//     column (m4, m9, m14, m19, in 0..1 units); default identity.
//  "filter.desaturate": "intensity" 0..1 (default 1): mix towards the luminance.
//  "filter.monotone": "r", "g", "b", "a" (default 1, 1, 1, 1): mix with strength a towards the
//     luminance times (r, g, b).
// Programs may register their own with registerFilter().
struct Filter {
    std::string name;
    std::map<std::string, float> params;
};

// A mask: the red channel of the mask texture (white-on-black bitmaps) multiplies the drawn pixels;
// outside the mask texture nothing is drawn. `toMaskUv` maps design-area points (the vertices' own
// coordinates) to mask texture coordinates (an affine 2x3 matrix, row-major: u = m0 x + m1 y + m2,
// v = m3 x + m4 y + m5).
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

// An affine map of points: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// The rectangle x0..x1 by y0..y1 mapped by `m`, as a quad (top-left, top-right, bottom-right,
// bottom-left) with texture coordinates uv = (u0, v0, u1, v1).
inline std::array<Vertex, 4> rectQuad(const Affine& m, double x0, double y0, double x1, double y1,
                                      const std::array<float, 4>& uv, const Color& color) {
    const double ax0 = m.a * x0, ax1 = m.a * x1, bx0 = m.b * x0, bx1 = m.b * x1;
    const double cy0 = m.c * y0, cy1 = m.c * y1, dy0 = m.d * y0, dy1 = m.d * y1;
    return {Vertex{float(ax0 + cy0 + m.tx), float(bx0 + dy0 + m.ty), uv[0], uv[1], color},
            Vertex{float(ax1 + cy0 + m.tx), float(bx1 + dy0 + m.ty), uv[2], uv[1], color},
            Vertex{float(ax1 + cy1 + m.tx), float(bx1 + dy1 + m.ty), uv[2], uv[3], color},
            Vertex{float(ax0 + cy1 + m.tx), float(bx0 + dy1 + m.ty), uv[0], uv[3], color}};
}

struct RenderStats {
    int drawCalls = 0;  // every glDrawElements, the passes of two-pass filters included
    int quads = 0;
    // Pictures and texts made for the atlas after their page was drawn from in the frame: they
    // draw from a texture of their own, in calls of their own, until the next frame.
    int lateParts = 0;
};

class Renderer {
public:
    // Creates the SDL window (or offscreen surface) and the GLES2 context. Null when no context
    // can be had (the reason in `error`). One renderer at a time: its context is the current one.
    static std::unique_ptr<Renderer> create(const GraphicsOptions& options, std::string* error = nullptr);
    virtual ~Renderer() = default;

    // Design area mapped with letterbox scaling into the window.
    virtual void setDesignSize(float width, float height) = 0;
    virtual int windowWidth() const = 0;  // drawable pixels
    virtual int windowHeight() const = 0;
    virtual float contentScale() const = 0;  // window pixels per design point

    virtual void beginFrame(const Color& clear = {0, 0, 0, 1}) = 0;
    virtual void endFrame() = 0;  // flush and present (no swap in headless: readPixels still sees the frame)
    virtual const RenderStats& lastFrameStats() const = 0;

    // Running time in seconds, handed to filters as `time` (the engine sets it once per frame).
    virtual void setTime(float seconds) = 0;

    // Textures. Loading caches by path; missing files return null. Textures are premultiplied and
    // freed when their last reference goes; textureMemory() counts the bytes of live textures
    // (render targets and atlas pages included). Small pictures and rendered texts are parts of
    // shared atlas pages (so that they batch with each other and with untextured shapes); a
    // picture larger than the GL maximum is scaled down to fit it.
    virtual TexturePtr loadTexture(const std::string& path, TextureUse use = TextureUse::Picture) = 0;
    // rgba: straight alpha, top row first (premultiplied on upload); null: transparent. A size
    // outside 1..the GL maximum throws std::invalid_argument.
    virtual TexturePtr createTexture(int width, int height, const std::uint8_t* rgba) = 0;
    // Text rasterised once (SDL2_ttf), premultiplied white-on-transparent to be tinted by vertex colour.
    // wrapWidth <= 0: no wrapping (lines break at '\n' only). align: "left", "center", "right".
    // Null for an empty text. Its size equals measureText() of platform/render/Fonts.h. A font
    // that cannot be opened throws std::runtime_error.
    virtual TexturePtr renderText(const std::string& utf8, const std::string& fontFile, int pixelSize,
                                  int wrapWidth, const std::string& align) = 0;
    virtual std::size_t textureMemory() const = 0;
    // Work kept out of the first frame, done once it has been presented: a full-size atlas page.
    virtual void afterFirstFrame() = 0;
    // Decodes a picture on a worker thread ahead of its use: the first beginFrame after the decode
    // makes its texture, before anything of the frame is drawn (so an atlas part of it is never
    // late), and keeps it until loadTexture asks for the path; a loadTexture before then waits for
    // the decode. A texture not asked for within `keepFrames` frames of its making is dropped. A missing file
    // ends as loadTexture's null.
    virtual void prefetchTexture(const std::string& path, int keepFrames = 900) = 0;
    // Whether a prefetched picture waits, made, for its loadTexture (its texture made, or its file
    // found missing).
    virtual bool isPrefetched(const std::string& path) const = 0;
    // Compiles a filter's programs now instead of at its first draw. An unknown name throws
    // std::invalid_argument, a shader that does not compile std::runtime_error.
    virtual void prepareFilter(const std::string& name) = 0;

    // Drawing. A quad's vertices go top-left, top-right, bottom-right, bottom-left.
    virtual void drawQuad(const TexturePtr& tex, const std::array<Vertex, 4>& quad, BlendMode blend = BlendMode::Normal,
                          const Filter* filter = nullptr, const Mask* mask = nullptr) = 0;
    // The same as drawQuad(tex, rectQuad(m, x0, y0, x1, y1, uv, color), ...), without the
    // intermediate quad.
    virtual void drawRect(const TexturePtr& tex, const Affine& m, double x0, double y0, double x1, double y1,
                          const std::array<float, 4>& uv, const Color& color, BlendMode blend = BlendMode::Normal,
                          const Filter* filter = nullptr, const Mask* mask = nullptr) {
        drawQuad(tex, rectQuad(m, x0, y0, x1, y1, uv, color), blend, filter, mask);
    }
    virtual void drawTriangles(const TexturePtr& tex, const std::vector<Vertex>& vertices, BlendMode blend = BlendMode::Normal,
                               const Filter* filter = nullptr, const Mask* mask = nullptr) = 0;
    // Untextured (solid colour) shapes pass a null texture. An unknown filter name throws
    // std::invalid_argument, a shader that does not compile std::runtime_error with the log.

    virtual void pushClip(const ClipRect& r) = 0;  // intersected with the current clip (each target has its own)
    virtual void popClip() = 0;

    virtual RenderTargetPtr createTarget(int widthPx, int heightPx) = 0;
    // While pushed, drawing goes into the target; coordinates map origin..origin+size(points) to it.
    virtual void pushTarget(const RenderTargetPtr& t, float originX, float originY, float widthPoints, float heightPoints,
                            bool clear = true, const Color& clearColor = {0, 0, 0, 0}) = 0;
    virtual void popTarget() = 0;

    // Pixels of the window's frame buffer in RGBA, top row first; x, y, w, h in window pixels
    // (pixels outside the window read as 0). In window mode read before endFrame (the swap loses
    // the picture). readTarget gives a target's pixels, premultiplied, top row first.
    virtual std::vector<std::uint8_t> readPixels(int x, int y, int w, int h) = 0;
    virtual std::vector<std::uint8_t> readTarget(const RenderTargetPtr& t) = 0;

    // Shader filters: built-ins above, and programs' own from a GLSL ES body that defines
    // `vec4 filterMain(sampler2D tex, vec2 uv, float time)`; params become float uniforms of the same
    // name (GLSL identifiers, default 0). Textures are premultiplied and so is the returned colour.
    // Registering a name again replaces its body; the same body again changes nothing.
    static void registerFilter(const std::string& name, const std::string& fragmentBody, std::vector<std::string> params);
};

// Writes RGBA bytes (top row first) as they are. False when the file cannot be written.
bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace platform
