#pragma once
// A particle emitter: particles born at the emitter's origin (its local coordinates), moved and
// faded on the runtime clock, all drawn in one batch with one texture and blend mode.
// Two ways to describe the emission:
// - EmitterParams, the parameter-file format (gravity or radial emitters; sizes in points, times in
//   seconds, colours 0..1 with variances; `duration` -1 emits for ever);
// - EmitterTable, a table of ranges with per-particle hooks (colour transition, velocity multiplier)
//   for effects described in code.
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/DisplayObject.h"
#include "platform/runtime/Runtime.h"

namespace platform {

struct EmitterParams {
    int emitterType = 0;  // 0 gravity, 1 radial
    int maxParticles = 100;
    double duration = -1;  // seconds of emission, -1 endless
    double emissionRate = 0;  // particles per second; 0: maxParticles / particleLifespan
    double particleLifespan = 1, particleLifespanVariance = 0;
    double angle = 0, angleVariance = 0;  // degrees, 0 points right, counter-clockwise on screen
    double speed = 0, speedVariance = 0;  // points per second
    double sourcePositionVariancex = 0, sourcePositionVariancey = 0;
    double gravityx = 0, gravityy = 0;  // points per second squared, y downwards
    double radialAcceleration = 0, radialAccelVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelVariance = 0;
    double startParticleSize = 16, startParticleSizeVariance = 0;
    double finishParticleSize = 16, finishParticleSizeVariance = 0;
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    double maxRadius = 100, maxRadiusVariance = 0, minRadius = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    Color startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};
    BlendMode blend = BlendMode::Normal;
    std::string textureFileName;  // empty: a soft round glow made in code

    // Reads the members the format knows; unknown members are ignored. A value of the wrong type or
    // out of range keeps the default or is clamped; each such member is named once in `problems`.
    static EmitterParams fromJson(const nlohmann::json& j, std::vector<std::string>* problems = nullptr);
};

// One live particle. Positions are in the emitter's local coordinates.
struct EmitterParticle {
    double x = 0, y = 0, vx = 0, vy = 0;
    double ageMs = 0, lifeMs = 1000;
    double sizeStart = 10, sizeEnd = 10;
    double rotation = 0, rotationDelta = 0;  // degrees, degrees per ms
    double radialAccel = 0, tangentialAccel = 0;
    // radial emitters
    double emitAngle = 0, degreesPerMs = 0, radius = 0, radiusDelta = 0;
    Color colorStart, colorEnd;
    // Hooks may set these: a tint that the colour moves to over tintMs from the moment it is set,
    // and a factor on the velocity.
    std::optional<Color> tintTo;
    double tintMs = 0, tintSetAtMs = 0;
    Color tintFrom;
    double velocityMultiplier = 1;
    // Table emitters: alpha ramps from colorStart.a to colorEnd.a until lifeMs - fadeOutMs, then to 0.
    double fadeOutMs = 0;
};

struct EmitterTable {
    int perEmission = 1;
    double intervalMs = 1000.0 / 30;  // between emissions
    bool burst = false;                // one emission, then the emitter stops itself
    double sizeMin = 10, sizeMax = 10;
    double alphaStart = 1, alphaPeak = 1;
    double lifeMs = 1000;  // until the fade-out begins
    double fadeOutMs = 0;
    double vxMin = 0, vxMax = 0, vyMin = 0, vyMax = 0;  // points per ms
    // Polar velocity instead (when speed > 0): angle range in degrees, speed in points per ms.
    double angleMin = 0, angleMax = 0, speed = 0;
    double gravityY = 0;  // points per ms squared
    BlendMode blend = BlendMode::Normal;
    std::string textureFileName;
    std::function<void(EmitterParticle&)> onCreate;
};

class Emitter : public DisplayObject {
public:
    static std::shared_ptr<Emitter> create(EmitterParams params);
    static std::shared_ptr<Emitter> create(EmitterTable table);
    Emitter();
    ~Emitter() override;

    EmitterParams params;                 // file emitters
    std::optional<EmitterTable> table;    // table emitters

    // Starts (or restarts) emitting; the emission time counts from here.
    void start();
    // Stops emitting; live particles play out.
    void stop();
    // Freezes emission and particles until start() or resume().
    void pause();
    void resume();
    bool isEmitting() const { return emitting_; }
    bool isPaused() const { return paused_; }
    std::size_t liveCount() const { return particles_.size(); }
    const std::vector<EmitterParticle>& particles() const { return particles_; }
    std::mt19937& random() { return rng_; }

    // Moves the simulation by `ms` (the frame hook calls it with the time since its last call).
    void stepBy(double ms);
    const char* typeName() const override { return "Emitter"; }

protected:
    void drawSelf(RenderContext& ctx, const Matrix& world, double alpha) override;
    void onRemove() override;

private:
    void spawn();
    void ensureHook();
    void dropHook();
    Color colorOf(const EmitterParticle& p) const;

    std::vector<EmitterParticle> particles_;
    bool emitting_ = false, paused_ = false;
    double emittedMs_ = 0, emitDebt_ = 0, nowMs_ = 0, lastHookMs_ = -1;
    std::mt19937 rng_{std::random_device{}()};
    Runtime* hookRuntime_ = nullptr;
    Runtime::HookId hook_ = 0;
    std::weak_ptr<void> hookAlive_;
    TexturePtr texture_;
    Renderer* textureOf_ = nullptr;
};

}  // namespace platform
