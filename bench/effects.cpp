// Frame cost of the effects on the headless renderer (llvmpipe without a GPU), manual clock, one
// frame per iteration with glFinish. "CPU" is the main thread's time; the rasteriser's own threads
// are not in it.
//  - BM_CombatHeavyMoment: three field effects, two projectiles with particle trails, a card
//    impact, a fire death over a masked card and a bloom, each restarted when it ends.
//  - BM_Bloom: a bloom on a card-sized or a full-screen picture. Bound: the full-screen bloom at
//    most 20 ms of wall time per frame (mean); the exit status is 1 above it.
//  - BM_Emitter500: one emitter holding 500 live particles.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "game/view/effect/Emitter.h"
#include "game/view/effect/Registry.h"
#include "game/view/effect/codeEffect/BloomEffect.h"
#include "game/view/effect/combat/Projectile.h"
#include "game/view/effect/combat/card/Death.h"
#include "platform/display/Display.h"
#include "platform/display/Emitter.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"
#include "BenchEngine.h"
#include "Bounds.h"

namespace {

namespace fx = game::view::effect;

std::unique_ptr<platform::Engine> makeEngine() { return makeBenchEngine("orv-bench-effects"); }

// Keeps one effect running: builds it again whenever the previous one has called back.
struct Repeating {
    std::function<void(std::function<void()>)> start;
    std::shared_ptr<bool> done = std::make_shared<bool>(true);
    void tick() {
        if (!*done) return;
        *done = false;
        auto d = done;
        start([d] { *d = true; });
    }
};

void BM_CombatHeavyMoment(benchmark::State& state) {
    auto engine = makeEngine();
    auto stage = engine->display().stage();
    auto field = std::make_shared<platform::Group>();
    stage->insert(field);
    for (int i = 0; i < 3; ++i) {
        auto f = std::dynamic_pointer_cast<fx::Preset>(fx::buildEffect("combat.battlefield.Field", "lavapools"));
        f->x = 350 + i * 200;
        f->y = 420;
        field->insert(f);
        f->runSequence("idle", false, nullptr);
    }
    for (int i = 0; i < 2; ++i) {
        auto p = fx::combat::Projectile::create(i == 0 ? "fireball" : "frostball");
        p->x = 400 + i * 300;
        p->y = 300;
        p->rotation = 30;
        stage->insert(p);
        p->run(nullptr);
        auto trail = fx::Emitter::create({.fileName = "projectile/fanaticism"});
        trail->x = p->x;
        trail->y = p->y + 20;
        stage->insert(trail);
        trail->run(nullptr);
    }
    Repeating impact{[stage](std::function<void()> done) {
        auto e = std::dynamic_pointer_cast<fx::Preset>(fx::buildEffect("combat.card.Impact", "fireball"));
        e->x = 700;
        e->y = 500;
        stage->insert(e);
        std::weak_ptr<platform::DisplayObject> weak = e;
        e->run([weak, done] {
            if (auto s = weak.lock()) s->removeSelf();
            done();
        });
    }};
    auto card = platform::Rect::create(150, 200);
    card->x = 1000;
    card->y = 400;
    stage->insert(card);
    Repeating death{[stage, card](std::function<void()> done) {
        auto d = fx::combat::card::Death::create("fire", card);
        d->x = card->x + 75;
        d->y = card->y + 60;
        stage->insert(d);
        std::weak_ptr<platform::DisplayObject> weak = d;
        d->run([weak, done] {
            if (auto s = weak.lock()) s->removeSelf();
            done();
        });
    }};
    auto bloomed = platform::Rect::create(150, 200);
    bloomed->setFillColor(0.8f, 0.6f, 0.2f, 1);
    bloomed->x = 150;
    bloomed->y = 250;
    stage->insert(bloomed);
    Repeating bloom{[bloomed](std::function<void()> done) {
        auto b = fx::codeEffect::BloomEffect::create(bloomed, {.time = 600});
        b->run([b, done] { done(); });
    }};
    auto tick = [&] {
        impact.tick();
        death.tick();
        bloom.tick();
    };
    for (int i = 0; i < 30; ++i) {
        tick();
        benchFrame(*engine);
    }
    for (auto _ : state) {
        tick();
        benchFrame(*engine);
    }
    frameCounters(state, *engine);
    stage->removeSelf();
}
BENCHMARK(BM_CombatHeavyMoment)->Unit(benchmark::kMillisecond);

// A bloom with a copy, restarted when it ends, over the lava picture: card-sized (150 x 200,
// argument 0) or filling the screen (argument 1). The wall time per frame is the figure to watch:
// the software rasteriser's threads do the blur. ORV_BENCH_SHOTS=1 saves the glow's height of each
// as bench-bloom-card.png and bench-bloom-full.png in the working directory.
void BM_Bloom(benchmark::State& state) {
    auto engine = makeEngine();
    const auto& display = engine->display();
    const bool full = state.range(0) == 1;
    auto picture = platform::Image::create("game/assets/img/combat/background/background.jpg", full ? display.contentWidth() : 150,
                                           full ? display.contentHeight() : 200);
    picture->x = full ? 0 : 600;
    picture->y = full ? 0 : 300;
    display.stage()->insert(picture);
    Repeating bloom{[picture](std::function<void()> done) {
        auto b = fx::codeEffect::BloomEffect::create(picture, {.time = 600});
        b->run([b, done] { done(); });
    }};
    for (int i = 0; i < 10; ++i) {
        bloom.tick();
        benchFrame(*engine);
        // ORV_BENCH_SHOTS=1: the frame at the glow's height (300 ms in) as a picture to look at.
        if (i == 9 && std::getenv("ORV_BENCH_SHOTS"))
            engine->saveScreenshot(full ? "bench-bloom-full.png" : "bench-bloom-card.png");
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bloom.tick();
        benchFrame(*engine);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    frameCounters(state, *engine);
    if (full) benchbounds::bound(state, "BM_Bloom/full-screen", "wallMs", ms / static_cast<double>(state.iterations()), 20);
    picture->removeSelf();
}
BENCHMARK(BM_Bloom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 500 particles a second living 2 s: 500 live once full.
platform::EmitterParams fiveHundred() {
    platform::EmitterParams p;
    p.maxParticles = 500;
    p.emissionRate = 500;
    p.particleLifespan = 2;
    p.speed = 60;
    p.angleVariance = 180;
    return p;
}

void BM_Emitter500(benchmark::State& state) {
    auto engine = makeEngine();
    platform::EmitterParams p = fiveHundred();
    p.startParticleSize = 24;
    p.finishParticleSize = 8;
    p.blend = platform::BlendMode::Add;
    p.textureFileName = "game/assets/img/effect/particle/glow.png";
    auto e = platform::Emitter::create(p);
    e->x = 600;
    e->y = 400;
    engine->display().stage()->insert(e);
    e->start();
    for (int i = 0; i < 90; ++i) benchFrame(*engine);  // 3 s: the emitter is full
    for (auto _ : state) benchFrame(*engine);
    state.counters["particles"] = static_cast<double>(e->liveCount());
    frameCounters(state, *engine);
    e->removeSelf();
}
BENCHMARK(BM_Emitter500)->Unit(benchmark::kMillisecond);

// The emitter's own work without drawing: 500 particles moved by one frame.
void BM_Emitter500StepOnly(benchmark::State& state) {
    auto e = std::make_shared<platform::Emitter>();
    e->params = fiveHundred();
    e->start();
    for (int i = 0; i < 90; ++i) e->stepBy(1000.0 / 30);
    for (auto _ : state) e->stepBy(1000.0 / 30);
    state.counters["particles"] = static_cast<double>(e->liveCount());
}
BENCHMARK(BM_Emitter500StepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN_WITH_BOUNDS();
