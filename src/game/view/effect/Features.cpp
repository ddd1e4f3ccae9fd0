/*
 * Creates the small feature effects: sheet sprites described by one table, and the explosion and
 * firework built from particle emitters in code. featureSprite() turns a table row into an
 * EffectPreset and lets Preset build it. A registrar object at the end enters the same table rows
 * into the effect registry during static initialisation, so these effects can be created by name
 * with a string parameter. Explosion and Firework are not registered here; they are created
 * directly and must be started with run().
 */
#include "game/view/effect/Features.h"

#include <cmath>
#include <random>

#include "core/helper/colorHelper.h"
#include "game/view/effect/Registry.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::effect {

namespace {

struct SpriteSpec {
    const char* className;
    const char* sheet;
    int count;
    double time;
    int loops;  // 0 endless
    double scale;
};

// The one source for featureSpriteNames(), featureSprite() and the registrar, so a new row appears
// in all three. It holds only literals and is therefore ready before the registrar's constructor
// reads it.
const SpriteSpec SPRITES[] = {
    {"achievements.Check", "achievements.check", 25, 1000, 1, 1},
    {"achievements.Reached", "achievements.reached", 30, 1200, 1, 1.5},
    {"booster.Fusion", "booster.fusion", 40, 1600, 1, 2.4},
    {"booster.Opening", "booster.opening", 30, 1000, 1, 2},
    {"campaign.Lock", "campaign.lock", 22, 900, 1, 2},
    {"city.Gold", "city.gold", 31, 1240, 0, 1},
    {"download.ButtonAnimation", "download.downloading", 39, 1800, 0, 0.5},
    {"download.CircleProgress", "download.circleprogress", 51, 10, 0, 0.5},
    {"general.Fire", "general.fire", 30, 1400, 0, 2},
    {"general.Sparkle", "general.sparkle", 30, 1600, 0, 2},
    {"mine.ActionPoints", "mine.actionpoints", 32, 600, 1, 1},
    {"mine.Dig", "mine.dig", 11, 600, 1, 1},
    {"mine.Interact", "mine.interact", 20, 600, 0, 0.75},
};

// Seeded once on first use and then shared by the random choices in these effects.
std::mt19937& rng() {
    static std::mt19937 r{std::random_device{}()};
    return r;
}
double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng()); }

// The alpha of the colour is dropped and set to 1; a caller that needs another alpha passes it
// separately.
platform::Color hexColor(const std::string& nameOrHex) {
    const auto c = core::helper::colorHelper::getRGBAColor(nameOrHex);
    return {float(c.r), float(c.g), float(c.b), 1};
}

const char* const GLOW = "game/assets/img/effect/particle/glow.png";

}  // namespace

const std::vector<std::string>& featureSpriteNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& s : SPRITES) n.push_back(s.className);
        return n;
    }();
    return names;
}

// param has a meaning for two classes only, a scale for mine.ActionPoints and a colour for
// general.Sparkle; the others ignore it. An unknown class name gives null.
std::shared_ptr<Preset> featureSprite(const std::string& className, const std::string& param, std::optional<double> alpha) {
    for (const auto& s : SPRITES) {
        if (className != s.className) continue;
        EffectPreset row;
        row.count = s.count;
        row.time = s.time;
        row.loopCount = s.loops;
        row.scale = s.scale;
        if (className == "mine.ActionPoints" && !param.empty()) {
            char* end = nullptr;
            const double v = std::strtod(param.c_str(), &end);
            // The whole string must be a finite number above 0: "1.5" replaces the scale, while
            // "1.5x", "0", "-2" and "inf" leave the table's value.
            if (end && *end == 0 && std::isfinite(v) && v > 0) row.scale = v;
        }
        auto p = Preset::create("game.view.effect." + className, "", row, s.sheet, s.loops);
        if (className == "general.Sparkle" && !param.empty()) {
            const auto c = hexColor(param);
            // The filter goes on the inner sprite, which exists here because the row keeps the
            // default type "sprite". Without an alpha argument, as in registry calls, it is 1.
            p->sprite()->sprite()->setFilter({"filter.monotone", {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", float(alpha.value_or(1))}}});
        }
        return p;
    }
    return nullptr;
}

// Maps progress to the 51 frames of the download.CircleProgress row, counted from 1: 0 of 100
// gives 1, 50 gives 26, 100 gives 51. Values beyond either end are clamped, and a maximum of 0 or
// less gives frame 1 instead of a division by zero.
int download::circleProgressFrame(double current, double maximum) {
    if (maximum <= 0) return 1;
    return static_cast<int>(std::lround(std::clamp(current / maximum, 0.0, 1.0) * 50)) + 1;
}

std::shared_ptr<booster::Explosion> booster::Explosion::create(double x, double y) {
    auto e = platform::makeDisplayObject<Explosion>();
    platform::EmitterTable t;
    t.perEmission = 10;
    t.sizeMin = 10;
    t.sizeMax = 100;
    t.alphaStart = 0;
    t.alphaPeak = 0.8;
    t.lifeMs = 400;
    t.fadeOutMs = 1000;
    t.vxMin = t.vyMin = -20.0 / 1000;
    t.vxMax = t.vyMax = 20.0 / 1000;
    t.blend = platform::BlendMode::Add;
    t.textureFileName = GLOW;
    // Runs for each new particle, so both colours mix within one explosion.
    t.onCreate = [](platform::EmitterParticle& p) {
        p.tintTo = hexColor(uniform(0, 1) < 0.5 ? "ff9908" : "fee300");
        p.tintMs = 200;
    };
    e->emitter_ = platform::Emitter::create(std::move(t));
    e->emitter_->x = x;
    e->emitter_->y = y;
    e->insert(e->emitter_);
    return e;
}

void booster::Explosion::run(std::function<void()> callback) {
    emitter_->start();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // Emission lasts 400 ms, and the callback comes at that moment; it does not wait for the 1000
    // ms fade-out of the particles.
    platform::runtime().timers().performWithDelay(400, [weak, callback](const platform::TimerEvent&) {
        auto self = std::static_pointer_cast<Explosion>(weak.lock());
        // Removed before the stop: the emitter is gone and the callback is dropped.
        if (!self || self->isRemoved()) return;
        self->emitter_->stop();
        if (callback) callback();
    });
}

std::shared_ptr<general::Firework> general::Firework::create(double x, double y) {
    auto f = platform::makeDisplayObject<Firework>();
    f->px_ = x;
    f->py_ = y;
    // The colour pair is drawn once per firework and each particle then picks one of its two
    // colours, so orange and violet pairs never mix in one burst.
    const bool warm = uniform(0, 1) < 0.5;
    const std::string a = warm ? "ff9908" : "a602c4", b = warm ? "fee300" : "1200ff";
    // A whole number of milliseconds from 1000 to 2000, so several fireworks started together do
    // not fade in step.
    f->fadeOutMs_ = std::round(uniform(1000, 2000));
    platform::EmitterTable t;
    t.perEmission = 100;
    t.burst = true;
    t.sizeMin = 4;
    t.sizeMax = 20;
    t.alphaStart = t.alphaPeak = 1;
    t.lifeMs = 0;
    t.fadeOutMs = f->fadeOutMs_;
    t.angleMin = 0;
    t.angleMax = 360;
    t.speed = 0.3 / 1000 * 33.3;  // 0.3 points a frame
    t.gravityY = 0.01 / (33.3 * 33.3);
    t.blend = platform::BlendMode::Add;
    t.textureFileName = GLOW;
    t.onCreate = [a, b](platform::EmitterParticle& p) {
        p.tintTo = hexColor(uniform(0, 1) < 0.5 ? a : b);
        p.tintMs = 200;
        // Spreads the burst: each particle gets a factor between 1 and 9, rounded to hundredths,
        // so 3.14159 becomes 3.14.
        p.velocityMultiplier = std::round(uniform(1.0, 9.0) * 100) / 100;
    };
    f->emitter_ = platform::Emitter::create(std::move(t));
    f->emitter_->x = x;
    f->emitter_->y = y;
    f->insert(f->emitter_);
    return f;
}

void general::Firework::run() { emitter_->start(); }

// Flies a small shell from the bottom centre of the display to the burst point in 2000 ms. It does
// not start the burst itself; onComplete is the place to call run().
void general::Firework::animateMortar(std::function<void()> onComplete) {
    auto& d = platform::Display::current();
    auto shell = platform::Rect::create(4, 8);
    shell->anchorX = shell->anchorY = 0.5;
    shell->x = d.contentWidth() / 2;
    shell->y = d.contentHeight();
    insert(shell);
    platform::TransitionParams p;
    p.properties = {{"x", px_}, {"y", py_}};
    p.time = 2000;
    std::weak_ptr<platform::DisplayObject> weakShell = shell;
    p.onComplete = [weakShell, onComplete] {
        // The shell is removed before onComplete, so it is gone when a burst starts there. If it
        // was already destroyed, onComplete is still called.
        if (auto s = weakShell.lock()) s->removeSelf();
        if (onComplete) onComplete();
    };
    platform::runtime().transitions().to(shell, p);
}

namespace {
using Obj = std::shared_ptr<platform::DisplayObject>;
struct Registrar {
    Registrar() {
        for (const auto& s : SPRITES) {
            const std::string name = s.className;
            // The name is captured as a copy, because the creator is called long after this loop
            // has ended. The registry passes no alpha, so featureSprite() uses its default.
            registerEffect(name, [name](const std::string& param) -> Obj { return featureSprite(name, param); });
        }
        // A particle effect next to the sprite achievements.Reached; the leading underscore keeps
        // the two names apart, and the parameter is ignored.
        registerEffect("achievements._Reached", [](const std::string&) -> Obj { return Particle::create("achievements/reached"); });
    }
} registrar;
}  // namespace

}  // namespace game::view::effect
