/*
 * Simulates particles in the emitter's local coordinates and draws them as textured quads. start()
 * resets the emission counters and puts a frame hook on the current Runtime; the hook passes the
 * time since its last call to stepBy(), which ages and moves the live particles, erases the
 * expired ones and then lets spawn() add new ones. drawSelf() changes no particle and derives
 * colour and size from age. Whether `table` holds a value picks the branch in spawn(), stepBy()
 * and colorOf(); without it `params` describes the emission. The simulation counts in
 * milliseconds, so the per-second values of params are converted on the way.
 */
#include "platform/display/Emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/Display.h"

namespace platform {

namespace {

constexpr int EMITTER_HOOK_ORDER = -5;  // with the sprites, before "enterFrame" and drawing
// Caps the live particles of a table emitter. A params emitter is held by its own maxParticles,
// which fromJson clamps to this number.
constexpr int MAX_PARTICLES = 5000;
constexpr int GLOW_SIZE = 32;

double rad(double degrees) { return degrees * std::numbers::pi / 180; }

// Reads optional members over defaults already stored in the target. It keeps a reference to the
// JSON, so it must not outlive it, and `problems` may be null.
struct Reader {
    const nlohmann::json& j;
    std::vector<std::string>* problems;
    void bad(const char* key) {
        if (problems) problems->push_back(key);
    }
    void number(const char* key, double& out, double lo, double hi) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // A wrong type or a non-finite number leaves the default in place. An out-of-range number
        // is reported too, but its clamped value is used: emitterType 3 becomes 1.
        if (!it->is_number() || !std::isfinite(it->get<double>())) return bad(key);
        const double v = it->get<double>();
        if (v < lo || v > hi) bad(key);
        out = std::clamp(v, lo, hi);
    }
    void whole(const char* key, int& out, int lo, int hi) {
        double v = out;
        number(key, v, lo, hi);
        // The fraction is cut off after clamping, so 2.7 is read as 2 without a report.
        out = static_cast<int>(v);
    }
    // The four keys are the prefix plus a channel name, such as "startColorRed". A missing channel
    // keeps its default while the others are still read.
    void color(const char* prefix, Color& out) {
        const std::string p = prefix;
        double r = out.r, g = out.g, b = out.b, a = out.a;
        number((p + "Red").c_str(), r, 0, 1);
        number((p + "Green").c_str(), g, 0, 1);
        number((p + "Blue").c_str(), b, 0, 1);
        number((p + "Alpha").c_str(), a, 0, 1);
        out = {float(r), float(g), float(b), float(a)};
    }
};

}  // namespace

EmitterParams EmitterParams::fromJson(const nlohmann::json& j, std::vector<std::string>* problems) {
    EmitterParams p;
    if (!j.is_object()) {
        if (problems) problems->push_back("(not an object)");
        return p;
    }
    Reader r{j, problems};
    constexpr double BIG = 1e6;
    r.whole("emitterType", p.emitterType, 0, 1);
    r.whole("maxParticles", p.maxParticles, 0, MAX_PARTICLES);
    r.number("duration", p.duration, -1, BIG);
    // Every negative duration ends as -1: -5 is clamped and reported above, while -0.5 is within
    // range and is changed here silently. stepBy() treats a negative duration as endless.
    if (p.duration < 0) p.duration = -1;
    r.number("emissionRate", p.emissionRate, 0, BIG);
    r.number("particleLifespan", p.particleLifespan, 0, 3600);
    r.number("particleLifespanVariance", p.particleLifespanVariance, 0, 3600);
    r.number("angle", p.angle, -BIG, BIG);
    r.number("angleVariance", p.angleVariance, 0, 360);
    r.number("speed", p.speed, -BIG, BIG);
    r.number("speedVariance", p.speedVariance, 0, BIG);
    r.number("sourcePositionVariancex", p.sourcePositionVariancex, 0, BIG);
    r.number("sourcePositionVariancey", p.sourcePositionVariancey, 0, BIG);
    r.number("gravityx", p.gravityx, -BIG, BIG);
    r.number("gravityy", p.gravityy, -BIG, BIG);
    r.number("radialAcceleration", p.radialAcceleration, -BIG, BIG);
    r.number("radialAccelVariance", p.radialAccelVariance, 0, BIG);
    r.number("tangentialAcceleration", p.tangentialAcceleration, -BIG, BIG);
    r.number("tangentialAccelVariance", p.tangentialAccelVariance, 0, BIG);
    r.number("startParticleSize", p.startParticleSize, 0, BIG);
    r.number("startParticleSizeVariance", p.startParticleSizeVariance, 0, BIG);
    r.number("finishParticleSize", p.finishParticleSize, 0, BIG);
    r.number("finishParticleSizeVariance", p.finishParticleSizeVariance, 0, BIG);
    r.number("rotationStart", p.rotationStart, -BIG, BIG);
    r.number("rotationStartVariance", p.rotationStartVariance, 0, BIG);
    r.number("rotationEnd", p.rotationEnd, -BIG, BIG);
    r.number("rotationEndVariance", p.rotationEndVariance, 0, BIG);
    r.number("maxRadius", p.maxRadius, 0, BIG);
    r.number("maxRadiusVariance", p.maxRadiusVariance, 0, BIG);
    r.number("minRadius", p.minRadius, 0, BIG);
    r.number("rotatePerSecond", p.rotatePerSecond, -BIG, BIG);
    r.number("rotatePerSecondVariance", p.rotatePerSecondVariance, 0, BIG);
    r.color("startColor", p.startColor);
    r.color("startColorVariance", p.startColorVariance);
    r.color("finishColor", p.finishColor);
    r.color("finishColorVariance", p.finishColorVariance);
    int dst = 771;
    r.whole("blendFuncDestination", dst, 0, 1 << 16);
    // Only the destination factor decides the blend mode; any value but 1 leaves the default.
    if (dst == 1) p.blend = BlendMode::Add;  // GL_ONE
    if (auto it = j.find("textureFileName"); it != j.end()) {
        if (it->is_string()) p.textureFileName = it->get<std::string>();
        else if (problems) problems->push_back("textureFileName");
    }
    return p;
}

std::shared_ptr<Emitter> Emitter::create(EmitterParams params) {
    auto e = makeDisplayObject<Emitter>();
    e->params = std::move(params);
    // drawSelf() uses blendMode, so changing params.blend after creation has no effect on drawing.
    e->blendMode = e->params.blend;
    return e;
}

std::shared_ptr<Emitter> Emitter::create(EmitterTable table) {
    auto e = makeDisplayObject<Emitter>();
    e->blendMode = table.blend;
    // drawSelf() takes the texture name from params for both kinds of emitter, so it has to be
    // copied before the table is moved from.
    e->params.textureFileName = table.textureFileName;
    e->table = std::move(table);
    return e;
}

Emitter::Emitter() = default;
Emitter::~Emitter() { dropHook(); }

// Live particles are kept, so a restart adds new ones to those still playing out.
void Emitter::start() {
    emitting_ = true;
    paused_ = false;
    emittedMs_ = 0;
    emitDebt_ = table ? 1 : 0;  // a table emitter emits on its first step
    ensureHook();
}

void Emitter::stop() { emitting_ = false; }
void Emitter::pause() { paused_ = true; }
void Emitter::resume() {
    paused_ = false;
    ensureHook();
}

void Emitter::ensureHook() {
    // One hook at most, and none after removal. Without a Runtime nothing advances the emitter
    // except direct calls to stepBy().
    if (hook_ || isRemoved() || !Runtime::exists()) return;
    hookRuntime_ = &Runtime::current();
    lastHookMs_ = hookRuntime_->nowMs();
    // The hook's closure holds the lasting strong reference to this token. When the closure is
    // destroyed, hookAlive_ expires, which tells dropHook() that the hook is gone.
    auto alive = std::make_shared<int>(0);
    hookAlive_ = alive;
    // A weak reference keeps the hook from extending the emitter's life. It needs a shared_ptr
    // owner, as create() provides; otherwise it is empty and the hook does nothing.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    hook_ = hookRuntime_->addFrameHook(EMITTER_HOOK_ORDER, [weak, alive](double now) {
        auto self = weak.lock();
        if (!self) return;
        auto& e = static_cast<Emitter&>(*self);
        const double dt = now - e.lastHookMs_;
        // Updated even while stepBy() returns early for a pause, so the paused time is not made up
        // in one jump on resume().
        e.lastHookMs_ = now;
        if (dt > 0) e.stepBy(dt);
    });
}

void Emitter::dropHook() {
    if (!hook_) return;
    // hookRuntime_ is a plain pointer and may outlast its Runtime, so it is used only while the
    // token shows that the closure still exists.
    if (!hookAlive_.expired()) hookRuntime_->removeFrameHook(hook_);
    hook_ = 0;
    hookRuntime_ = nullptr;
}

void Emitter::onRemove() {
    dropHook();
    particles_.clear();
    emitting_ = false;
    // Releases the texture and forgets its renderer together, so that a later draw would load it
    // again rather than find a null texture.
    texture_.reset();
    textureOf_ = nullptr;
}

void Emitter::spawn() {
    std::uniform_real_distribution<double> unit(-1, 1), zeroOne(0, 1);
    // Uniform in base - v to base + v: base 10 with variance 3 gives 7 to 13.
    auto var = [&](double base, double v) { return base + v * unit(rng_); };
    EmitterParticle q;
    // A tint set in onCreate therefore starts its transition at birth. A tint set later needs its
    // own tintSetAtMs, or the time already lived counts as progress.
    q.tintSetAtMs = nowMs_;
    if (table) {
        const auto& t = *table;
        auto range = [&](double lo, double hi) { return lo + (hi - lo) * zeroOne(rng_); };
        q.sizeStart = q.sizeEnd = range(t.sizeMin, t.sizeMax);
        if (t.speed > 0) {
            const double a = rad(range(t.angleMin, t.angleMax));
            q.vx = std::cos(a) * t.speed;
            // No sign change here, unlike the params branch: with y pointing down, a table angle
            // of 90 degrees moves a particle down the screen.
            q.vy = std::sin(a) * t.speed;
        } else {
            q.vx = range(t.vxMin, t.vxMax);
            q.vy = range(t.vyMin, t.vyMax);
        }
        q.lifeMs = t.lifeMs + t.fadeOutMs;
        q.fadeOutMs = t.fadeOutMs;
        q.colorStart = {1, 1, 1, float(t.alphaStart)};
        q.colorEnd = {1, 1, 1, float(t.alphaPeak)};
        q.tintFrom = q.colorStart;
        // Runs after all fields are filled and before the particle is copied into the list, so the
        // hook can override any of them.
        if (t.onCreate) t.onCreate(q);
        particles_.push_back(q);
        return;
    }
    const auto& p = params;
    q.lifeMs = std::max(0.0, var(p.particleLifespan, p.particleLifespanVariance)) * 1000;
    // A life of zero would divide by zero in the rates below, so such a particle is dropped,
    // though it has used up its share of emission.
    if (q.lifeMs <= 0) return;
    q.x = var(0, p.sourcePositionVariancex);
    q.y = var(0, p.sourcePositionVariancey);
    const double angle = rad(var(p.angle, p.angleVariance));
    const double speed = var(p.speed, p.speedVariance) / 1000;
    q.vx = std::cos(angle) * speed;
    // Negated because y points down: 90 degrees moves up the screen. The division above turns
    // points per second into points per ms, so 100 becomes 0.1.
    q.vy = -std::sin(angle) * speed;
    q.radialAccel = var(p.radialAcceleration, p.radialAccelVariance);
    q.tangentialAccel = var(p.tangentialAcceleration, p.tangentialAccelVariance);
    q.sizeStart = std::max(0.0, var(p.startParticleSize, p.startParticleSizeVariance));
    q.sizeEnd = std::max(0.0, var(p.finishParticleSize, p.finishParticleSizeVariance));
    q.rotation = var(p.rotationStart, p.rotationStartVariance);
    q.rotationDelta = (var(p.rotationEnd, p.rotationEndVariance) - q.rotation) / q.lifeMs;
    auto col = [&](const Color& c, const Color& v) {
        auto ch = [&](float a, float b) { return float(std::clamp(var(a, b), 0.0, 1.0)); };
        return Color{ch(c.r, v.r), ch(c.g, v.g), ch(c.b, v.b), ch(c.a, v.a)};
    };
    q.colorStart = col(p.startColor, p.startColorVariance);
    q.colorEnd = col(p.finishColor, p.finishColorVariance);
    q.tintFrom = q.colorStart;
    if (p.emitterType == 1) {
        q.emitAngle = angle;
        q.radius = std::max(0.0, var(p.maxRadius, p.maxRadiusVariance));
        // Reaches minRadius at the end of life: from radius 100 to 0 over 1000 ms it is -0.1 per
        // ms.
        q.radiusDelta = (p.minRadius - q.radius) / q.lifeMs;
        q.degreesPerMs = var(p.rotatePerSecond, p.rotatePerSecondVariance) / 1000;
    }
    particles_.push_back(q);
}

Color Emitter::colorOf(const EmitterParticle& p) const {
    const double t = p.lifeMs > 0 ? std::clamp(p.ageMs / p.lifeMs, 0.0, 1.0) : 1;
    auto lerp = [](float a, float b, double f) { return float(a + (b - a) * f); };
    Color c;
    // A tint replaces the red, green and blue transition but not alpha, which is worked out
    // separately below. A tintMs of zero applies the tint at once.
    if (p.tintTo) {
        const double f = p.tintMs > 0 ? std::clamp((nowMs_ - p.tintSetAtMs) / p.tintMs, 0.0, 1.0) : 1;
        c = {lerp(p.tintFrom.r, p.tintTo->r, f), lerp(p.tintFrom.g, p.tintTo->g, f), lerp(p.tintFrom.b, p.tintTo->b, f), 1};
    } else {
        c = {lerp(p.colorStart.r, p.colorEnd.r, t), lerp(p.colorStart.g, p.colorEnd.g, t), lerp(p.colorStart.b, p.colorEnd.b, t), 1};
    }
    if (table) {
        // With alpha 0 to 1, a lifeMs of 1500 and a fadeOutMs of 500, the ramp ends at 1000: age
        // 500 gives 0.5, and age 1250 is halfway through the fade and gives 0.5 again.
        const double rampEnd = p.lifeMs - p.fadeOutMs;
        if (p.ageMs < rampEnd) c.a = lerp(p.colorStart.a, p.colorEnd.a, rampEnd > 0 ? p.ageMs / rampEnd : 1);
        else c.a = lerp(p.colorEnd.a, 0, p.fadeOutMs > 0 ? (p.ageMs - rampEnd) / p.fadeOutMs : 1);
    } else {
        c.a = lerp(p.colorStart.a, p.colorEnd.a, t);
    }
    return c;
}

void Emitter::stepBy(double ms) {
    if (paused_ || ms <= 0) return;
    nowMs_ += ms;
    // Age and move.
    for (auto& p : particles_) {
        // Existing particles move before new ones are emitted, so a newborn is first drawn at age
        // zero in its starting place.
        p.ageMs += ms;
        if (table) {
            p.vy += table->gravityY * ms;
            p.x += p.vx * p.velocityMultiplier * ms;
            p.y += p.vy * p.velocityMultiplier * ms;
        } else if (params.emitterType == 1) {
            p.emitAngle += rad(p.degreesPerMs * ms);
            p.radius = std::max(0.0, p.radius + p.radiusDelta * ms);
            p.x = -std::cos(p.emitAngle) * p.radius;
            p.y = std::sin(p.emitAngle) * p.radius;
        } else {
            const double len = std::hypot(p.x, p.y);
            // Unit vector away from the origin; turned by a quarter it gives the tangential
            // direction. At the origin itself there is no direction, so both accelerations drop
            // out and only gravity acts.
            const double rx = len > 0 ? p.x / len : 0, ry = len > 0 ? p.y / len : 0;
            const double s = 1.0 / 1e6;  // points per second squared -> per ms squared
            const double ax = (params.gravityx + rx * p.radialAccel - ry * p.tangentialAccel) * s;
            const double ay = (params.gravityy + ry * p.radialAccel + rx * p.tangentialAccel) * s;
            p.vx += ax * ms;
            p.vy += ay * ms;
            // The multiplier scales the distance covered, not the stored velocity, so a hook can
            // change it without compounding.
            p.x += p.vx * p.velocityMultiplier * ms;
            p.y += p.vy * p.velocityMultiplier * ms;
        }
        p.rotation += p.rotationDelta * ms;
    }
    std::erase_if(particles_, [](const EmitterParticle& p) { return p.ageMs >= p.lifeMs; });
    // Emit.
    if (!emitting_) return;
    if (table) {
        // The debt counts emissions owed, fractions included. start() sets it to 1, so a first 15
        // ms step with an interval of 30 makes 1.5: one emission now, and 0.5 carried over. The
        // lower bound of 1 ms guards against division by zero.
        emitDebt_ += ms / std::max(1.0, table->intervalMs);
        while (emitDebt_ >= 1 && particles_.size() < MAX_PARTICLES) {
            emitDebt_ -= 1;
            for (int i = 0; i < table->perEmission && particles_.size() < MAX_PARTICLES; ++i) spawn();
            if (table->burst) {
                emitting_ = false;
                return;
            }
        }
        return;
    }
    const double rate = params.emissionRate > 0 ? params.emissionRate
                        : params.particleLifespan > 0 ? params.maxParticles / params.particleLifespan
                                                      : 0;
    // With 100 particles and a lifespan of 2 s the rate is 50 per second. A 16 ms step owes 0.8,
    // and the next makes 1.6, which spawns one and keeps 0.6.
    emitDebt_ += rate * ms / 1000;
    while (emitDebt_ >= 1) {
        // Paid even when the emitter is full, so no backlog builds up to burst out once particles
        // expire.
        emitDebt_ -= 1;
        if (static_cast<int>(particles_.size()) < params.maxParticles) spawn();
    }
    emittedMs_ += ms;
    // Checked after emitting, so the step that crosses the end still emits in full, and a duration
    // of 0 lasts for one step.
    if (params.duration >= 0 && emittedMs_ >= params.duration * 1000) emitting_ = false;
}

void Emitter::drawSelf(RenderContext& ctx, const Matrix& world, double alpha) {
    if (particles_.empty()) return;
    // The texture is made once for each renderer in use and rebuilt when the emitter is drawn with
    // a different one. A missing name or a failed load both fall back to the glow.
    if (textureOf_ != &ctx.renderer) {
        textureOf_ = &ctx.renderer;
        texture_.reset();
        if (!params.textureFileName.empty())
            texture_ = ctx.renderer.loadTexture(ctx.display ? ctx.display->resolveImagePath(params.textureFileName)
                                                             : params.textureFileName);
        if (!texture_) {
            // A soft round glow.
            std::vector<std::uint8_t> px(GLOW_SIZE * GLOW_SIZE * 4);
            for (int y = 0; y < GLOW_SIZE; ++y)
                for (int x = 0; x < GLOW_SIZE; ++x) {
                    const double d = std::hypot(x + 0.5 - GLOW_SIZE / 2.0, y + 0.5 - GLOW_SIZE / 2.0) / (GLOW_SIZE / 2.0);
                    const double a = std::clamp(1 - d, 0.0, 1.0);
                    auto* p = &px[(y * GLOW_SIZE + x) * 4];
                    p[0] = p[1] = p[2] = 255;
                    // The colour stays white and only alpha varies, falling with the square of the
                    // distance left to the rim: about 255 in the centre, 63 halfway out and 0 at
                    // the edge and in the corners.
                    p[3] = static_cast<std::uint8_t>(255 * a * a);
                }
            texture_ = ctx.renderer.createTexture(GLOW_SIZE, GLOW_SIZE, px.data());
        }
    }
    const Color tint = drawColor(alpha);
    for (const auto& p : particles_) {
        Color c = colorOf(p);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        if (c.a <= 0) continue;
        const double t = p.lifeMs > 0 ? std::clamp(p.ageMs / p.lifeMs, 0.0, 1.0) : 1;
        // Half the current size, since the corners lie on either side of the particle's centre.
        const double h = (p.sizeStart + (p.sizeEnd - p.sizeStart) * t) / 2;
        const double cs = std::cos(rad(p.rotation)), sn = std::sin(rad(p.rotation));
        // Applied to a corner from right to left: rotation about the particle's centre, the shift
        // to its position, then the emitter's world transform.
        const Matrix m = world * Matrix{cs, sn, -sn, cs, p.x, p.y};
        std::array<Vertex, 4> q;
        const double corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            const Point w = m.apply(corners[k][0], corners[k][1]);
            q[k] = {float(w.x), float(w.y), uv[k][0], uv[k][1], c};
        }
        ctx.renderer.drawQuad(texture_, q, blendMode, drawFilter(), ctx.mask);
    }
}

}  // namespace platform
