/*
 * Keeps the table of named image filters and builds the GLSL text for them. A definition holds a
 * kind, a shader body and an ordered parameter list; findFilter hands it out by name,
 * resolveParams turns a caller's settings into values in that same order, and blurParamIndex finds
 * the blur values among them. The fragment source is concatenated from fixed pieces, with uniforms
 * and helpers ahead of the code that uses them. Blur and Bloom have separate prepass and final
 * sources, while Single filters use one. The table is one shared static object without a lock.
 */
#include "platform/render/Filters.h"

#include <cctype>
#include <map>
#include <stdexcept>

namespace platform {
namespace {

// The perspective variant carries (u, v, q) and divides by q for each pixel, so (0.5, 1.0, 2.0)
// samples at (0.25, 0.5). The AFFINE and MASKED defines must stand before this text, because they
// select its varyings.
const char* FRAGMENT_PRELUDE = R"(#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#ifdef AFFINE
varying vec2 v_uvq;
#else
varying vec3 v_uvq;
#endif
varying vec4 v_color;
#ifdef MASKED
varying vec2 v_maskUv;
#endif
vec2 v_uv;  // v_uvq projected, set first in main
vec2 projectedUv() {
#ifdef AFFINE
    return v_uvq;
#else
    return v_uvq.xy / v_uvq.z;
#endif
}
uniform sampler2D u_tex;
uniform sampler2D u_mask;
uniform sampler2D u_src;
uniform float u_time;
uniform vec2 u_texel;
uniform vec2 u_dir;
uniform float u_passSize;
uniform float u_passSigma;
)";

// A 1D Gaussian over at most 33 taps; wider kernels step between texels (linear filtering
// interpolates). The loop leaves after the last tap inside the radius, so a narrow kernel costs
// only its own taps. `tap` is defined before this.
const char* BLUR_1D = R"(
vec4 blur1d(sampler2D t, vec2 uv, vec2 dir, float size, float sigma) {
    float radius = size * 0.5;
    if (radius < 0.5) return tap(t, uv);
    float stepLen = max(1.0, radius / 16.0);
    float first = -floor((radius + 0.001) / stepLen);
    float s = max(sigma, 0.0001);
    float twoSigma2 = 2.0 * s * s;
    vec4 sum = vec4(0.0);
    float wsum = 0.0;
    for (int i = 0; i <= 32; i++) {
        float x = (first + float(i)) * stepLen;
        if (x > radius + 0.001) break;
        float w = exp(-x * x / twoSigma2);
        sum += tap(t, uv + dir * x) * w;
        wsum += w;
    }
    return sum / wsum;
}
)";

// blur1d calls tap, so exactly one of the two tap versions goes in ahead of BLUR_1D.
const char* TAP_PLAIN = "vec4 tap(sampler2D t, vec2 p) { return texture2D(t, p); }\n";

// Levels work on straight colour, so the premultiplied texel is divided by its alpha first and
// multiplied back afterwards; the early return avoids dividing by zero. With black 0.565, white
// 0.843 and gamma 1, a channel of 0.704 becomes 0.5. The resulting alpha is the brightest channel,
// so parts below the black level vanish entirely. It reads u_black, u_white and u_gamma, which
// only a definition with those parameters declares.
const char* TAP_LEVELS = R"(
vec4 tap(sampler2D t, vec2 p) {
    vec4 c = texture2D(t, p);
    if (c.a <= 0.0) return vec4(0.0);
    vec3 s = c.rgb / c.a;
    vec3 l = pow(clamp((s - vec3(u_black)) / max(u_white - u_black, 0.0001), 0.0, 1.0), vec3(u_gamma)) * c.a;
    return vec4(l, max(l.r, max(l.g, l.b)));
}
)";

// Needs a filterMain defined before it. Outside the 0 to 1 square of the mask, `inside` is 0,
// which cuts the pixel away instead of repeating the mask's edge texels.
const char* MAIN_FINAL = R"(
void main() {
    v_uv = projectedUv();
    vec4 c = filterMain(u_tex, v_uv, u_time) * v_color;
#ifdef MASKED
    vec2 m = v_maskUv;
    float inside = step(0.0, m.x) * step(m.x, 1.0) * step(0.0, m.y) * step(m.y, 1.0);
    c *= texture2D(u_mask, m).r * inside;
#endif
    gl_FragColor = c;
}
)";

const char* MAIN_PREPASS = R"(
void main() {
    v_uv = projectedUv();
    gl_FragColor = blur1d(u_tex, v_uv, u_dir, u_passSize, u_passSigma) * v_color;
}
)";

// The dotted key comes first and therefore wins in resolveParams when a filter sets both
// spellings. The prefix applies to the dotted key only.
std::vector<FilterParam> blurParams(const std::string& prefix, bool camelAliases) {
    auto keys = [&](const std::string& dotted, const std::string& camel) {
        std::vector<std::string> k{prefix + dotted};
        if (camelAliases) k.push_back(camel);
        return k;
    };
    // blurParamIndex looks for these exact uniform names. With the default size 8 the radius is 4
    // and the step 1, giving 9 taps from -4 to 4; sigma 128 makes their weights nearly equal. Size
    // 64 gives radius 32, step 2 and the full 33 taps.
    return {
        {"u_hSize", keys("horizontal.blurSize", "horizontalBlurSize"), 8},
        {"u_hSigma", keys("horizontal.sigma", "horizontalSigma"), 128},
        {"u_vSize", keys("vertical.blurSize", "verticalBlurSize"), 8},
        {"u_vSigma", keys("vertical.sigma", "verticalSigma"), 128},
    };
}

struct Registry {
    std::map<std::string, std::shared_ptr<FilterDef>> filters;
    unsigned nextGeneration = 1;

    Registry() {
        // The empty name is the pass-through filter; registerFilter refuses that name, so it
        // cannot be replaced.
        add({"", FilterKind::Single,
             "vec4 filterMain(sampler2D tex, vec2 uv, float time) { return texture2D(tex, uv); }\n", {}});
        add({"filter.desaturate", FilterKind::Single, R"(
vec4 filterMain(sampler2D tex, vec2 uv, float time) {
    vec4 c = texture2D(tex, uv);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    return vec4(mix(c.rgb, vec3(g), clamp(intensity, 0.0, 1.0)), c.a);
}
)",
             {{"intensity", {"intensity"}, 1}}});
        add({"filter.monotone", FilterKind::Single, R"(
vec4 filterMain(sampler2D tex, vec2 uv, float time) {
    vec4 c = texture2D(tex, uv);
    float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    return vec4(mix(c.rgb, l * vec3(r, g, b), clamp(a, 0.0, 1.0)), c.a);
}
)",
             {{"r", {"r"}, 1}, {"g", {"g"}, 1}, {"b", {"b"}, 1}, {"a", {"a"}, 1}}});
        // Four rows of five, the fifth entry being a constant offset. Ones at 0, 6, 12 and 18 form
        // the identity, so unset entries leave the picture unchanged.
        std::vector<FilterParam> matrix;
        for (int i = 0; i < 20; ++i) {
            std::string n = "m" + std::to_string(i);
            matrix.push_back({n, {n}, (i == 0 || i == 6 || i == 12 || i == 18) ? 1.0f : 0.0f});
        }
        // The matrix acts on straight colour and the result is premultiplied again with the new
        // alpha. A fully transparent texel enters as zeros, so only the offsets m4, m9, m14 and
        // m19 can make it visible.
        add({"filter.colorMatrix", FilterKind::Single, R"(
vec4 filterMain(sampler2D tex, vec2 uv, float time) {
    vec4 c = texture2D(tex, uv);
    vec4 s = c.a > 0.0 ? vec4(c.rgb / c.a, c.a) : vec4(0.0);
    vec4 o = vec4(m0 * s.r + m1 * s.g + m2 * s.b + m3 * s.a + m4,
                  m5 * s.r + m6 * s.g + m7 * s.b + m8 * s.a + m9,
                  m10 * s.r + m11 * s.g + m12 * s.b + m13 * s.a + m14,
                  m15 * s.r + m16 * s.g + m17 * s.b + m18 * s.a + m19);
    o = clamp(o, 0.0, 1.0);
    return vec4(o.rgb * o.a, o.a);
}
)",
             matrix});
        add({"blur.gaussian", FilterKind::Blur, "", blurParams("", true)});
        auto bloom = blurParams("blur.", false);
        // Inserting in front moves the blur parameters to positions 4 to 7, which is why they are
        // found by name and not by a fixed index.
        bloom.insert(bloom.begin(), {{"u_white", {"levels.white"}, 0.843f},
                                     {"u_black", {"levels.black"}, 0.565f},
                                     {"u_gamma", {"levels.gamma"}, 1},
                                     {"u_addAlpha", {"add.alpha"}, 1}});
        add({"filter.bloom", FilterKind::Bloom, "", bloom});
    }

    // The same definition registered again keeps its generation, so its compiled programs (and
    // the driver's code for them) live on: screens register their filters each time they open.
    void add(FilterDef def) {
        auto it = filters.find(def.name);
        if (it != filters.end() && sameDefinition(*it->second, def)) return;
        def.generation = nextGeneration++;
        // Copied before the move: the right side of the assignment is evaluated first and would
        // leave def.name moved from. Holders of a replaced definition keep the old object through
        // their shared pointer.
        auto name = def.name;
        filters[name] = std::make_shared<FilterDef>(std::move(def));
    }

    // Leaves out the generation, which a new candidate does not have yet. Parameter order counts,
    // since resolved values are matched by position.
    static bool sameDefinition(const FilterDef& a, const FilterDef& b) {
        if (a.kind != b.kind || a.body != b.body || a.params.size() != b.params.size()) return false;
        for (std::size_t i = 0; i < a.params.size(); ++i)
            if (a.params[i].uniform != b.params[i].uniform || a.params[i].keys != b.params[i].keys ||
                a.params[i].defaultValue != b.params[i].defaultValue)
                return false;
        return true;
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

// Accepted names are pasted into a uniform declaration, so a space or semicolon would break the
// shader. GLSL reserves the gl_ prefix. The casts matter because the character tests are undefined
// for negative values.
bool isIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return s.rfind("gl_", 0) != 0;
}

std::string paramUniforms(const FilterDef& def) {
    std::string s;
    for (const auto& p : def.params) s += "uniform float " + p.uniform + ";\n";
    return s;
}

}  // namespace

// Returns null for an unknown name. The result stays valid even if the name is registered again
// later.
std::shared_ptr<const FilterDef> findFilter(const std::string& name) {
    auto& f = registry().filters;
    auto it = f.find(name);
    return it == f.end() ? nullptr : it->second;
}

// The result runs parallel to def.params. The first key found wins, and a null filter or a missing
// key yields the default: with horizontal.blurSize 4 and horizontalBlurSize 12, blur.gaussian gets
// 4.
std::vector<float> resolveParams(const FilterDef& def, const Filter* filter) {
    std::vector<float> values;
    values.reserve(def.params.size());
    for (const auto& p : def.params) {
        float v = p.defaultValue;
        if (filter)
            for (const auto& k : p.keys)
                if (auto it = filter->params.find(k); it != filter->params.end()) {
                    v = it->second;
                    break;
                }
        values.push_back(v);
    }
    return values;
}

// An index stays -1 when the definition lacks that parameter, so check it before using it on the
// resolved values.
BlurParamIndex blurParamIndex(const FilterDef& def) {
    BlurParamIndex idx{-1, -1, -1, -1};
    for (int i = 0; i < static_cast<int>(def.params.size()); ++i) {
        const auto& u = def.params[i].uniform;
        if (u == "u_hSize") idx.hSize = i;
        else if (u == "u_hSigma") idx.hSigma = i;
        else if (u == "u_vSize") idx.vSize = i;
        else if (u == "u_vSigma") idx.vSigma = i;
    }
    return idx;
}

// u_proj holds scale in xy and offset in zw: with (0.002, -0.002, -1, 1), position (500, 0) lands
// at (0, 1). u_mask0 and u_mask1 are the two rows of an affine map from position to mask
// coordinates.
std::string vertexShaderSource(bool masked, bool affine) {
    // The outputs match the fragment shader's inputs: v_maskUv only for masked programs, (u, v)
    // without q for affine ones.
    return std::string(masked ? "#define MASKED 1\n" : "") + (affine ? "#define AFFINE 1\n" : "") + R"(attribute vec2 a_pos;
attribute vec2 a_uv;
#ifdef AFFINE
varying vec2 v_uvq;
#else
attribute float a_q;
varying vec3 v_uvq;
#endif
attribute vec4 a_color;
uniform vec4 u_proj;
uniform vec3 u_mask0;
uniform vec3 u_mask1;
varying vec4 v_color;
#ifdef MASKED
varying vec2 v_maskUv;
#endif
void main() {
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
#ifdef AFFINE
    v_uvq = a_uv;
#else
    v_uvq = vec3(a_uv, a_q);
#endif
    v_color = a_color;
#ifdef MASKED
    v_maskUv = vec2(dot(u_mask0, vec3(a_pos, 1.0)), dot(u_mask1, vec3(a_pos, 1.0)));
#endif
}
)";
}

std::string fragmentShaderSource(const FilterDef& def, ShaderPass pass, bool masked, bool affine) {
    // A prepass ignores `masked`, so the mask is applied once, after blurring, and its edge is not
    // smeared.
    std::string s = masked && pass == ShaderPass::Final ? "#define MASKED 1\n" : "";
    if (affine) s += "#define AFFINE 1\n";
    s += FRAGMENT_PRELUDE;
    s += paramUniforms(def);
    switch (def.kind) {
        case FilterKind::Single:
            // Restarts line numbering, so compile errors refer to the filter's own body and not to
            // the prelude and uniforms, whose length varies.
            s += "#line 1\n";
            s += def.body;
            s += MAIN_FINAL;
            break;
        case FilterKind::Blur:
            s += TAP_PLAIN;
            s += BLUR_1D;
            if (pass == ShaderPass::Prepass) {
                s += MAIN_PREPASS;
            } else {
                // Wrapping blur1d as filterMain lets the final blur share MAIN_FINAL and its mask
                // handling.
                s += "vec4 filterMain(sampler2D tex, vec2 uv, float time) { return blur1d(tex, uv, u_dir, u_passSize, "
                     "u_passSigma); }\n";
                s += MAIN_FINAL;
            }
            break;
        case FilterKind::Bloom:
            if (pass == ShaderPass::Prepass) {
                s += TAP_LEVELS;
                s += BLUR_1D;
                s += MAIN_PREPASS;
            } else {
                // The plain tap keeps levels confined to the prepass; using TAP_LEVELS here would
                // apply them twice.
                s += TAP_PLAIN;
                s += BLUR_1D;
                // Adds the blurred light to u_src and caps the sum: 0.8 plus 0.5 gives 1.0. With
                // u_addAlpha at 0 the source is unchanged.
                s += "vec4 filterMain(sampler2D tex, vec2 uv, float time) {\n"
                     "    return min(texture2D(u_src, uv) + u_addAlpha * blur1d(tex, uv, u_dir, u_passSize, u_passSigma),"
                     " vec4(1.0));\n}\n";
                s += MAIN_FINAL;
            }
            break;
    }
    return s;
}

// Throws std::invalid_argument before touching the registry, so a rejected call leaves any earlier
// filter of that name in place. An accepted one replaces it, built-in filters included.
void Renderer::registerFilter(const std::string& name, const std::string& fragmentBody,
                              std::vector<std::string> params) {
    if (name.empty()) throw std::invalid_argument("a filter needs a name");
    if (fragmentBody.find("filterMain") == std::string::npos)
        throw std::invalid_argument("filter " + name + ": the body must define filterMain");
    FilterDef def{name, FilterKind::Single, fragmentBody, {}, 0};
    for (auto& p : params) {
        if (!isIdentifier(p)) throw std::invalid_argument("filter " + name + ": parameter is no GLSL name: " + p);
        // One name serves as both uniform and settings key, and an unset parameter is 0.
        def.params.push_back({p, {p}, 0});
    }
    registry().add(std::move(def));
}

}  // namespace platform
