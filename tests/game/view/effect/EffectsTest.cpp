// The effect bases and presets on the manual clock, without a renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "core/animator/AudioController.h"
#include "game/view/ViewFixture.h"
#include "game/view/effect/Emitter.h"
#include "game/view/effect/Features.h"
#include "game/view/effect/Particle.h"
#include "game/view/effect/Registry.h"
#include "game/view/effect/Sprite.h"
#include "game/view/effect/Watchdog.h"
#include "core/ProgrammingError.h"
#include "game/view/effect/codeEffect/BloomEffect.h"
#include "game/view/effect/combat/Projectile.h"
#include "game/view/effect/combat/SpellHighlight.h"
#include "game/view/effect/combat/background/LavaLines.h"
#include "game/view/effect/combat/battlefield/AreaEffects.h"
#include "game/view/effect/combat/card/Death.h"
#include "game/view/effect/combat/endTurn/Transitions.h"
#include "game/view/effect/resource/Rotating.h"
#include "game/view/element/mask/AnimatedMask.h"
#include "platform/display/Shapes.h"

namespace {

using namespace game::view::effect;
namespace mask = game::view::element::mask;

class EffectsTest : public gameviewtest::ViewTest {
protected:
    // The preloader and the audio provider are shared by the whole process, so what one test
    // leaves in them would reach the next. They are cleared before the base fixture takes down the
    // view that the held effects belong to.
    void TearDown() override {
        Preloader::instance().clear();
        core::animator::AudioController::setProvider(nullptr);
        ViewTest::TearDown();
    }
    // A counter of calls of a callback.
    std::function<void()> counting(int& n) {
        // The callback holds a reference to the counter, so the counter has to outlive each effect
        // that may still call it.
        return [&n] { ++n; };
    }
};

// An id missing from a class's table must give a usable effect with the class's own fallback row,
// not a null pointer. The key and the sheet name both have to show the fallback.
TEST_F(EffectsTest, TableDrivenClassesFallBackForUnknownIds) {
    struct Case {
        const char* className;
        const char* sheetPrefix;
        const char* fallback;
    };
    const Case cases[] = {
        {"combat.Projectile", "combat.projectile.", "fireball"},
        {"combat.card.Impact", "card.impact.", "fireball"},
        {"combat.card.Spawn", "card.spawn.", "default"},
        {"combat.card.Decoration", "card.decoration.", "freeze"},
        {"combat.battlefield.Field", "combat.battlefield.field.", "lavapools"},
        {"combat.character.Impact", "combat.character.impact.", "heal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        auto effect = std::dynamic_pointer_cast<Preset>(buildEffect(c.className, "noSuchId"));
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->key(), c.fallback);
        ASSERT_TRUE(effect->sprite());
        // For the first row this is "combat.projectile." plus "fireball", so the sheet follows the
        // fallback and not the id that was asked for.
        EXPECT_EQ(effect->sprite()->sheetName(), std::string(c.sheetPrefix) + c.fallback);
    }
    // Death is checked apart from the table because its fallback also decides the mask and the
    // duration: no masked card and 1000 ms, against a masked card and 2000 ms for fire below.
    auto death = std::dynamic_pointer_cast<combat::card::Death>(buildEffect("combat.card.Death", "noSuchId"));
    ASSERT_TRUE(death);
    EXPECT_EQ(death->key(), "default");
    EXPECT_FALSE(death->hasMaskedCard());
    EXPECT_EQ(death->getDurationDone(), 1000);

    // Known rows keep their own values: offsets, blend and the projectile's speed and anchor.
    auto heal = std::dynamic_pointer_cast<Preset>(buildEffect("combat.card.Impact", "heal"));
    EXPECT_EQ(heal->config.offsetX, 4);
    EXPECT_EQ(heal->config.offsetY, -10);
    auto barrel = combat::Projectile::create("barrel");
    EXPECT_DOUBLE_EQ(barrel->speed, 0.4);
    EXPECT_DOUBLE_EQ(barrel->sprite()->sprite()->anchorY, 0.5);
    EXPECT_DOUBLE_EQ(combat::Projectile::create("mana")->sprite()->sprite()->anchorY, 0.25);
    // This row is made of particles instead of a sheet, so sprite() is null and code that handles
    // projectiles has to check which of the two it got.
    auto fanaticism = combat::Projectile::create("fanaticism");
    EXPECT_TRUE(fanaticism->particle());
    EXPECT_FALSE(fanaticism->sprite());
}

TEST_F(EffectsTest, UnknownClassGivesNothingAndIsReportedOnce) {
    EXPECT_FALSE(buildEffect("combat.NoSuchEffect"));
    // The other id must not cause a second report: the unknown class is reported once, however
    // often it is asked for.
    EXPECT_FALSE(buildEffect("combat.NoSuchEffect", "x"));
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "Unknown effect"), 1);
    // The lookup gives an empty optional for an id without an area effect, so the result has to be
    // tested before it is dereferenced.
    EXPECT_FALSE(combat::battlefield::AreaEffect::classNameOf("meteorShower"));
    EXPECT_EQ(*combat::battlefield::AreaEffect::classNameOf("cleansingStorm"), "combat.battlefield.CleansingStorm");
}

TEST_F(EffectsTest, SpriteOncePlaysItsFramesThenCallsBackEndlessNever) {
    int once = 0, endless = 0;
    // 25 frames in 1000 ms make 40 ms each. At 960 the last frame has only begun, and at 1040 the
    // run is over.
    auto a = Sprite::create("card.impact.fireball", {{"count", 25}, {"time", 1000}, {"loopCount", 1}}, 1);
    // A loop count of 0 repeats without end, so there is no completion to call back for.
    auto b = Sprite::create("card.impact.fireball", {{"count", 25}, {"time", 1000}, {"loopCount", 0}}, 1);
    a->run(counting(once), false);
    b->run(counting(endless), false);
    advance(960);
    EXPECT_EQ(once, 0);
    advance(80);
    EXPECT_EQ(once, 1);
    // The sprite stays on its last frame after the run instead of going back to the first.
    EXPECT_EQ(a->sprite()->frame(), 25);
    advance(5000);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(endless, 0);
}

TEST_F(EffectsTest, FrameDoneCallsBackEarlyOnceAndTheNextRunAtTheEnd) {
    int calls = 0;
    // The tenth frame begins after nine frames of 40 ms, at 360 ms. The checks at 330 and 390 lie
    // on either side of it.
    auto s = Sprite::create("card.impact.fireball", {{"count", 25}, {"time", 1000}, {"loopCount", 1}, {"frameDone", 10}}, 1);
    s->run(counting(calls), false);
    advance(330);
    EXPECT_EQ(calls, 0);
    advance(60);  // frame 10 at 360 ms
    EXPECT_EQ(calls, 1);
    advance(1000);
    // The sheet has ended by now, but the early call has already used up the callback of this run.
    EXPECT_EQ(calls, 1);
    // The early frame counts for the first run only. At 500 ms this run is past frame 10 without a
    // call, and the call comes after the full 1000 ms.
    s->run(counting(calls), false);
    advance(500);
    EXPECT_EQ(calls, 1);
    advance(600);
    EXPECT_EQ(calls, 2);
}

TEST_F(EffectsTest, UnknownSequenceStopsAndCallsBackAtOnce) {
    auto field = std::dynamic_pointer_cast<Preset>(buildEffect("combat.battlefield.Field", "lavapools"));
    int calls = 0;
    EXPECT_TRUE(field->hasSequence("start"));
    EXPECT_FALSE(field->hasSequence("explode"));
    // The callback comes within the call itself, so a caller that waits for the sequence goes on
    // even though there is nothing to play.
    field->runSequence("explode", false, counting(calls));
    EXPECT_EQ(calls, 1);
    field->runSequence("start", false, counting(calls));
    advance(1240);
    EXPECT_EQ(calls, 2);
}

TEST_F(EffectsTest, RemovedSpriteDropsItsCallback) {
    int calls = 0;
    auto s = Sprite::create("card.drop", {{"count", 23}, {"time", 1000}, {"loopCount", 1}});
    s->run(counting(calls), false);
    advance(300);
    // Removal drops the pending callback without calling it, so the code that removes a sprite
    // can't count on its completion.
    s->removeSelf();
    advance(2000);
    EXPECT_EQ(calls, 0);
    // Run after removal: a warning and the callback at once.
    s->runFromFrame(counting(calls));
    // Unlike removal during a run, a run begun after removal does complete, so a caller that
    // arrives late isn't left waiting.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "Sprite"), 1);
}

TEST_F(EffectsTest, WatchdogNamesAnEffectThatDidNotComplete) {
    auto s = Sprite::create("card.trigger", {{"count", 45}, {"time", 300}, {"loopCount", 1}});
    s->run([] {}, false);
    // Stopping without a callback leaves the run unfinished, which is the state the watchdog is
    // meant to notice.
    s->stop(nullptr);  // paused: its completion never comes
    // The message is due at the run time plus the grace period. The test looks 100 ms before that
    // moment and 100 ms after it.
    advance(300 + WATCHDOG_GRACE_MS - 100);
    EXPECT_TRUE(std::none_of(debugLines.begin(), debugLines.end(), [](const auto& l) { return l.find("has not completed") != std::string::npos; }));
    advance(200);
    // The line has to give both the type and the sheet, so that a stuck effect can be found from
    // the log alone.
    EXPECT_TRUE(std::any_of(debugLines.begin(), debugLines.end(),
                            [](const auto& l) { return l.find("Sprite card.trigger has not completed") != std::string::npos; }));
}

TEST_F(EffectsTest, HighlightWithoutStayingIsEmptyAfter700Ms) {
    auto h = combat::SpellHighlight::create();
    h->run(false);
    ASSERT_TRUE(h->sprite());
    EXPECT_EQ(h->sprite()->alpha, 0);
    // Half of the 700 ms: the fade-in has just ended and the fade-out is about to begin.
    advance(350);
    EXPECT_NEAR(h->sprite()->alpha, 1, 1e-9);
    EXPECT_TRUE(h->sprite()->sprite()->isPlaying());
    advance(360);
    EXPECT_EQ(h->numChildren(), 0);
    EXPECT_FALSE(h->sprite());
    // Asking for a sequence after the sprite has gone gives false, so callers need no check of
    // their own first.
    EXPECT_FALSE(h->hasSequence("effect"));

    auto stay = combat::SpellHighlight::create();
    stay->run(true);
    advance(3000);
    ASSERT_TRUE(stay->sprite());
    EXPECT_EQ(stay->numChildren(), 1);
    EXPECT_TRUE(stay->hasSequence("effect"));
}

TEST_F(EffectsTest, CleansingStormCallsBackAt1200WhileItsSweepRunsTo2000) {
    // The 800 wide rectangle gives the area its width. The storm starts 60 units left of it and
    // ends 60 units right of it, at 800 + 60 = 860.
    auto field = platform::Rect::create(800, 300);
    auto area = std::make_shared<platform::Group>();
    stage()->insert(area);
    area->insert(field);
    auto storm = std::dynamic_pointer_cast<combat::battlefield::AreaEffect>(buildEffect("combat.battlefield.CleansingStorm"));
    ASSERT_TRUE(storm);
    area->insert(storm);
    int calls = 0;
    storm->run(counting(calls));
    EXPECT_EQ(storm->x, -60);
    advance(1190);
    EXPECT_EQ(calls, 0);
    advance(20);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(storm->x, 860);
    // Brings the clock to 2010 ms, just past the end of the sweep. The callback came long before,
    // so a caller must not take it as the end of the movement.
    advance(800);
    EXPECT_NEAR(storm->x, 860, 1e-6);
    EXPECT_FALSE(storm->isRemoved());
    // The storm outlives its sweep until its last particles have gone, and then removes itself
    // without a second callback.
    advance(5000);
    EXPECT_TRUE(storm->isRemoved());  // all emitters done
    EXPECT_EQ(calls, 1);
}

TEST_F(EffectsTest, ParticleGroupCompletesWhenTheLaterEmitterIsDoneAndRemovesItself) {
    auto p = Particle::create("impact.curseOfElements", std::vector<std::string>{"emitter1", "emitter2", "emitter3"});
    double latest = 0;
    // The group is done when its slowest emitter is, so the test takes the longest duration. The
    // dereference needs each of the three emitters to be finite.
    for (const char* n : {"emitter1", "emitter2", "emitter3"}) latest = std::max(latest, *p->getEmitterById(n)->getCompleteDuration());
    int calls = 0;
    p->run(counting(calls));
    advance(latest - 50);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(p->isRemoved());
    advance(100);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(p->isRemoved());
}

TEST_F(EffectsTest, EmitterDurationsFromTheFileOrGiven) {
    auto fromFile = Emitter::create({.fileName = "impact/inferno"});
    const auto& params = *Emitter::parameters("impact/inferno");
    // The file holds seconds, while the effect works in milliseconds. A particle born at the very
    // end can live for its lifespan plus the variance, so that sum is added to the emission time.
    const double life = params["particleLifespan"].get<double>() + params["particleLifespanVariance"].get<double>();
    EXPECT_NEAR(*fromFile->getCompleteDuration(), (params["duration"].get<double>() + life) * 1000, 1e-6);
    // A given duration is in milliseconds and replaces only the emission time. The particles' life
    // still comes from the file and is added to it.
    auto given = Emitter::create({.fileName = "impact/inferno", .duration = 2000});
    EXPECT_NEAR(*given->getCompleteDuration(), 2000 + life * 1000, 1e-6);
    EXPECT_EQ(given->getEmitterDuration(), 2000);
    auto endless = Emitter::create({.fileName = "projectile/musicNote"});
    // An endless emitter has no complete duration, so the optional is empty and its callback is
    // not called, even after 10 seconds.
    EXPECT_FALSE(endless->getCompleteDuration());
    int calls = 0;
    endless->run(counting(calls));
    advance(10000);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(endless->liveCount(), 0u);

    // Sizes scale with the emitter.
    auto big = Emitter::create({.fileName = "impact/inferno", .scale = 2});
    EXPECT_DOUBLE_EQ(big->params.startParticleSize, 2 * params["startParticleSize"].get<double>());
}

TEST_F(EffectsTest, EmitterParametersAreClampedAndBadOnesNamed) {
    std::vector<std::string> problems;
    auto p = platform::EmitterParams::fromJson(
        {{"maxParticles", 1e9}, {"duration", "long"}, {"startColorRed", 3}, {"unknownMember", 1}, {"angle", 45}}, &problems);
    EXPECT_EQ(p.maxParticles, 5000);
    EXPECT_EQ(p.duration, -1);  // kept the default
    EXPECT_FLOAT_EQ(p.startColor.r, 1);
    EXPECT_EQ(p.angle, 45);
    // The whole list is compared, so its order counts as well. The unknown member and the valid
    // angle must not appear in it.
    EXPECT_EQ(problems, (std::vector<std::string>{"maxParticles", "duration", "startColorRed"}));
    // A name that climbs out of the effect folder is refused with the same error as a file that
    // does not exist.
    EXPECT_THROW(Emitter::create({.fileName = "../../../config/color"}), core::ProgrammingError);
    EXPECT_THROW(Emitter::create({.fileName = "impact/noSuchFile"}), core::ProgrammingError);
}

TEST_F(EffectsTest, FireDeathBuildsThreeLayersAndCallsBackOnce) {
    auto card = std::make_shared<platform::Group>();
    // The rectangle gives the card a size. The group is the object that gets the mask.
    card->insert(platform::Rect::create(150, 200));
    stage()->insert(card);
    auto death = combat::card::Death::create("fire", card);
    // An assertion, because the checks below index the layers 0 to 2. Each index has its own sheet
    // and blend mode, so the order is part of the result.
    ASSERT_EQ(death->layers().size(), 3u);
    EXPECT_EQ(death->layers()[0]->sheetName(), "card.death.fire_multiply");
    EXPECT_EQ(death->layers()[0]->sprite()->blendMode, platform::BlendMode::Multiply);
    EXPECT_EQ(death->layers()[1]->sheetName(), "card.death.fire_add");
    EXPECT_EQ(death->layers()[1]->sprite()->blendMode, platform::BlendMode::Add);
    EXPECT_EQ(death->layers()[2]->sheetName(), "card.death.fire");
    EXPECT_EQ(death->layers()[2]->sprite()->blendMode, platform::BlendMode::Normal);
    EXPECT_TRUE(death->hasMaskedCard());
    EXPECT_EQ(death->getDurationDone(), 2000);
    ASSERT_TRUE(death->cardMask());
    EXPECT_TRUE(card->hasMask());
    int calls = 0;
    death->run(counting(calls));
    for (int i = 0; i < 20; ++i) {
        advance(40);
        // The card is eaten away in step with the first flame layer. Comparing both frame numbers
        // every 40 ms for 800 ms would show the two drifting apart.
        EXPECT_EQ(death->cardMask()->currentFrame(), death->layers()[0]->sprite()->frame());
    }
    advance(2000);
    EXPECT_EQ(calls, 1);
    advance(3000);
    EXPECT_EQ(calls, 1);
}

// Stands in for the audio system: it notes the names in the order they are played and gives no
// play handle back, so stopping, pausing and resuming have nothing to do.
struct RecordingAudio : core::animator::AudioController {
    std::vector<std::string> played;
    core::animator::SoundPlayPtr playSound(const std::string& name, const core::animator::SoundOptions&) override {
        played.push_back(name);
        return nullptr;
    }
    void stopSound(const core::animator::SoundPlayPtr&) override {}
    void pauseSound(const core::animator::SoundPlayPtr&) override {}
    void resumeSound(const core::animator::SoundPlayPtr&) override {}
};

TEST_F(EffectsTest, LavaLinesRowsAndSounds) {
    auto audio = std::make_shared<RecordingAudio>();
    // The lambda holds its own shared pointer, so the recorder lives until TearDown resets the
    // provider.
    core::animator::AudioController::setProvider([audio] { return audio; });
    // The mask numbers are mirrored within each row of four: 1 to 4 become 4 to 1, and 5 to 8
    // become 8 to 5.
    EXPECT_EQ((std::vector<int>{combat::background::LavaLines::maskNumber(1), combat::background::LavaLines::maskNumber(4),
                                combat::background::LavaLines::maskNumber(5), combat::background::LavaLines::maskNumber(8)}),
              (std::vector<int>{4, 1, 8, 5}));
    auto lava = combat::background::LavaLines::create();
    ASSERT_EQ(lava->upperRow().size(), 4u);
    ASSERT_EQ(lava->lowerRow().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The pegs stand 165 units apart, so the four x values are 362, 527, 692 and 857.
        EXPECT_EQ(lava->upperRow()[i]->x, 362 + 165 * i);
        EXPECT_EQ(lava->upperRow()[i]->y, 154);
        EXPECT_EQ(lava->lowerRow()[i]->y, 322);
        EXPECT_TRUE(lava->upperRow()[i]->sprite()->isPlaying());  // pegs start at once
    }
    EXPECT_FALSE(lava->mainLine()->sprite()->isPlaying());
    // Reads the mask direction of each peg: 1 while it runs forwards, -1 backwards and 0 when
    // idle.
    auto directions = [](const std::vector<std::shared_ptr<Sprite>>& row) {
        std::vector<int> d;
        for (const auto& s : row) d.push_back(s->maskDirection());
        return d;
    };
    lava->run();
    EXPECT_TRUE(lava->mainLine()->sprite()->isPlaying());
    lava->showActive("self");
    EXPECT_EQ(directions(lava->lowerRow()), std::vector<int>(4, 1));
    // The upper row has not been opened yet, so it stays idle instead of running backwards from
    // frame 1.
    EXPECT_EQ(directions(lava->upperRow()), std::vector<int>(4, 0));
    advance(3000);
    for (const auto& s : lava->lowerRow()) EXPECT_EQ(s->maskFrame(), 19);
    for (const auto& s : lava->upperRow()) EXPECT_EQ(s->maskFrame(), 1);
    // Switching sides opens one row and closes the other at the same time. The lower row now has
    // to run back from frame 19.
    lava->showActive("enemy");
    EXPECT_EQ(directions(lava->upperRow()), std::vector<int>(4, 1));
    EXPECT_EQ(directions(lava->lowerRow()), std::vector<int>(4, -1));
    advance(3000);
    for (const auto& s : lava->upperRow()) EXPECT_EQ(s->maskFrame(), 19);
    for (const auto& s : lava->lowerRow()) EXPECT_EQ(s->maskFrame(), 1);
    // One sound for the main line and one for each change of side, down for "self" and up for
    // "enemy". Four pegs moving together must not play four sounds.
    EXPECT_EQ(audio->played, (std::vector<std::string>{"K4_Card_Fireline_Horizontal_01", "K4_Card_Fireline_Vertical_Down_01",
                                                       "K4_Card_Fireline_Vertical_Up_01"}));
}

TEST_F(EffectsTest, PreloadingTwiceHoldsOneInstance) {
    auto& p = Preloader::instance();
    EXPECT_TRUE(p.preloadEffect("combat.card.Impact", "heal"));
    auto first = p.instanceOf("combat.card.Impact", "heal");
    // The second call succeeds as well but must keep the first instance, which the size and the
    // pointer comparison check.
    EXPECT_TRUE(p.preloadEffect("combat.card.Impact", "heal"));
    EXPECT_EQ(p.size(), 1u);
    EXPECT_EQ(p.instanceOf("combat.card.Impact", "heal"), first);
    // A preloaded effect is kept hidden until it is used.
    EXPECT_FALSE(first->isVisible);
    EXPECT_TRUE(p.preloadEffect("combat.card.Drop"));
    EXPECT_EQ(p.size(), 2u);
    // An unknown class is refused and adds no entry, so unloading one of the two held effects
    // leaves exactly 1.
    EXPECT_FALSE(p.preloadEffect("combat.NoSuch"));
    p.unloadEffect("combat.card.Impact", "heal");
    EXPECT_TRUE(first->isRemoved());
    EXPECT_EQ(p.size(), 1u);
}

TEST_F(EffectsTest, AnimatedMaskFrameMaths) {
    auto target = platform::Rect::create(100, 100);
    // Defaults: one frame; a single step of 995 ms leaves it on frame 1 and idle.
    auto one = mask::AnimatedMask::create(target, "campaign.waypoint.pointwave", mask::MaskConfig{});
    EXPECT_EQ(one->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(one->frameDuration(), 995);
    one->runMask();
    advance(996);
    EXPECT_EQ(one->currentFrame(), 1);
    EXPECT_EQ(one->direction(), 0);
    EXPECT_FALSE(one->hasPendingStep());

    // 22 frames in 800 ms, offsets -71 and -40: steps of 31.36 ms; backwards reaches 1 after 21 steps.
    auto info = sheets::descriptor("campaign.waypoint.pointwave_mask");
    auto m = mask::AnimatedMask::create(target, "campaign.waypoint.pointwave", mask::MaskConfig{.count = 22, .time = 800, .offsetX = -71, .offsetY = -40});
    EXPECT_DOUBLE_EQ(m->frameDuration(), 800.0 / 22 - 5);
    // The mask is placed from the sheet's centre: the current frame's position is subtracted and
    // the configured offset added, so each step has to move it.
    auto expectAt = [&](int f) {
        EXPECT_DOUBLE_EQ(target->maskX, info->sheetContentWidth() / 2 - info->frame(f)->x - 71);
        EXPECT_DOUBLE_EQ(target->maskY, info->sheetContentHeight() / 2 - info->frame(f)->y - 40);
    };
    // The mask already lies on frame 1 after creation, before any run.
    expectAt(1);
    // A backward run jumps to the last frame at once and counts down from there.
    m->runMask(true);
    EXPECT_EQ(m->currentFrame(), 22);
    expectAt(22);
    // Twenty steps lead from frame 22 to frame 2. The extra millisecond keeps rounding from
    // leaving the last step just short.
    advance(m->frameDuration() * 20 + 1);
    EXPECT_EQ(m->currentFrame(), 2);
    advance(m->frameDuration());
    EXPECT_EQ(m->currentFrame(), 1);
    expectAt(1);
    // Reaching frame 1 does not end the run yet: the direction is cleared by the step after it.
    EXPECT_EQ(m->direction(), -1);
    advance(m->frameDuration());  // the next step ends the run
    EXPECT_EQ(m->direction(), 0);
    EXPECT_FALSE(m->hasPendingStep());
    // Resuming after the end schedules a step again, but with no direction left the mask stays on
    // frame 1.
    m->resumeMask();
    EXPECT_TRUE(m->hasPendingStep());
    advance(m->frameDuration());
    EXPECT_EQ(m->currentFrame(), 1);

    // Removing the object stops the steps.
    m->runMask(false);
    target->removeSelf();
    EXPECT_FALSE(m->hasPendingStep());
    // Without an object: reported, inert.
    auto none = mask::AnimatedMask::create(nullptr, "campaign.waypoint.pointwave", mask::MaskConfig{});
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "displayObject or config is nil!"), 1);
    none->runMask();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "displayObject is nil"), 1);
}

TEST_F(EffectsTest, SpriteAnimatedMaskRunsBackwardsToOne) {
    auto peg = Sprite::create("combat.background.lavaline.zapfen_bg", {{"count", 50}, {"time", 2000}, {"loopCount", 0}}, 1, "jpg");
    peg->setAnimatedMask("combat.background.lavaline.zapfen_1", 19, 1);
    peg->run(nullptr, false);
    peg->runMask(true);
    EXPECT_EQ(peg->maskFrame(), 19);
    // Ten steps of 40 ms lead from frame 19 to frame 9, and the remaining eight are long over
    // after the next 2000 ms.
    advance(40 * 10 + 1);
    EXPECT_EQ(peg->maskFrame(), 9);
    advance(2000);
    EXPECT_EQ(peg->maskFrame(), 1);
    EXPECT_EQ(peg->maskDirection(), 0);
}

TEST_F(EffectsTest, BloomFadeInOutLeavesTheFilterOnTheObjectOrOnlyOnTheCopy) {
    auto object = platform::Rect::create(100, 100);
    stage()->insert(object);
    int calls = 0;
    // Without a copy the filter goes onto the object itself and stays there after the fade, so the
    // owner has to clear it.
    auto plain = codeEffect::BloomEffect::create(object, {.time = 500, .createCopy = false});
    EXPECT_TRUE(plain->run(counting(calls)));
    advance(520);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(object->filter());
    EXPECT_EQ(object->filter()->name, "filter.bloom");
    EXPECT_FLOAT_EQ(object->filter()->params.at("levels.white"), 1);
    EXPECT_NEAR(object->filter()->params.at("levels.black"), 0.9999999, 1e-6);
    // A second run gives false and does not call its callback.
    int second = 0;
    // A bloom runs once. The result tells a caller that its callback will not come, so it must not
    // wait for it.
    EXPECT_FALSE(plain->run(counting(second)));
    EXPECT_EQ(second, 0);

    // Clears what the first bloom left, so the later check for no filter speaks only about the
    // bloom with a copy.
    object->clearFilter();
    auto copied = codeEffect::BloomEffect::create(object, {.time = 500});
    EXPECT_TRUE(copied->run(counting(calls)));
    auto copy = copied->getCopyObject();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), object->parent());
    // The copy lies directly above its object, so it brightens that object without covering
    // siblings further up.
    EXPECT_EQ(*stage()->indexOf(copy.get()), *stage()->indexOf(object.get()) + 1);
    EXPECT_EQ(copy->blendMode, platform::BlendMode::Add);
    advance(600);  // two halves, each ending on a frame
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(copy->isRemoved());
    EXPECT_FALSE(object->filter());

    // Removing the object ends a running bloom with its callback, once.
    auto third = codeEffect::BloomEffect::create(object, {.effectName = "LeftTopToRightBottom", .time = 800});
    EXPECT_TRUE(third->run(counting(calls)));
    EXPECT_DOUBLE_EQ(third->getCopyObject()->maskY, -100);
    // The callback comes during the removal itself, before the clock moves on. The last check
    // makes sure that the planned end does not call it again.
    object->removeSelf();
    EXPECT_EQ(calls, 3);
    advance(1000);
    EXPECT_EQ(calls, 3);
}

TEST_F(EffectsTest, FeaturePresetsRunToCompletion) {
    struct Case {
        const char* className;
        double time;  // 0: endless
    };
    const Case cases[] = {
        {"achievements.Check", 1000}, {"achievements.Reached", 1200}, {"booster.Fusion", 1600},  {"booster.Opening", 1000},
        {"campaign.Lock", 900},       {"mine.ActionPoints", 600},     {"mine.Dig", 600},         {"city.Gold", 0},
        {"download.ButtonAnimation", 0}, {"download.CircleProgress", 0}, {"general.Fire", 0}, {"general.Sparkle", 0},
        {"mine.Interact", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        auto effect = std::dynamic_pointer_cast<Preset>(buildEffect(c.className));
        ASSERT_TRUE(effect);
        int calls = 0;
        effect->run(counting(calls));
        if (c.time > 0) {
            // Looks 60 ms before the expected end and then 40 ms after it, which leaves room for
            // the last step to fall on a frame.
            advance(c.time - 60);
            EXPECT_EQ(calls, 0);
            advance(100);
            EXPECT_EQ(calls, 1);
        } else {
            advance(5000);
            EXPECT_EQ(calls, 0);
        }
    }
    // For this preset the id is read as a scale, while for the sparkle below it is a colour and
    // the extra number becomes the tint's "a" value.
    EXPECT_DOUBLE_EQ(featureSprite("mine.ActionPoints", "0.73")->sprite()->sprite()->xScale, 0.73);
    auto tinted = featureSprite("general.Sparkle", "ff8000", 0.5);
    ASSERT_TRUE(tinted->sprite()->sprite()->filter());
    EXPECT_EQ(tinted->sprite()->sprite()->filter()->name, "filter.monotone");
    EXPECT_FLOAT_EQ(tinted->sprite()->sprite()->filter()->params.at("a"), 0.5);
    // Progress is spread over 50 steps starting from frame 1, so 50 of 100 gives 1 + 25 = 26 and
    // the full value gives 51.
    EXPECT_EQ((std::vector<int>{download::circleProgressFrame(0, 100), download::circleProgressFrame(50, 100),
                                download::circleProgressFrame(100, 100)}),
              (std::vector<int>{1, 26, 51}));

    struct Spin {
        const char* type;
        int count;
        double time, scale;
    };
    for (const Spin& s : {Spin{"fire", 16, 600, 1}, Spin{"air", 32, 1000, 1}, Spin{"water", 16, 600, 0.8}, Spin{"earth", 31, 600, 0.8},
                          Spin{"gold", 31, 300, 1}}) {
        SCOPED_TRACE(s.type);
        auto r = resource::Rotating::create(s.type);
        EXPECT_EQ(r->sprite()->sprite()->numFrames(), s.count);
        EXPECT_EQ(r->sprite()->sprite()->sequences().front().time, s.time);
        EXPECT_DOUBLE_EQ(r->sprite()->sprite()->xScale, s.scale);
    }

    // The booster explosion calls back 400 ms after run while its particles fade for up to 1000 ms more.
    auto explosion = booster::Explosion::create(100, 100);
    int exploded = 0;
    explosion->run(counting(exploded));
    advance(390);
    EXPECT_EQ(exploded, 0);
    EXPECT_GT(explosion->emitter()->liveCount(), 0u);
    advance(20);
    EXPECT_EQ(exploded, 1);
    EXPECT_FALSE(explosion->emitter()->isEmitting());
    EXPECT_GT(explosion->emitter()->liveCount(), 0u);
    // The clock is now at 1860 ms, well past the 1400 at which the last particles may still be
    // fading.
    advance(1450);
    EXPECT_EQ(explosion->emitter()->liveCount(), 0u);

    // The firework bursts 100 particles once, tinted and sped up by their hook.
    auto firework = general::Firework::create(200, 200);
    firework->run();
    advance(40);
    EXPECT_EQ(firework->emitter()->liveCount(), 100u);
    EXPECT_FALSE(firework->emitter()->isEmitting());
    for (const auto& p : firework->emitter()->particles()) {
        EXPECT_TRUE(p.tintTo.has_value());
        EXPECT_GE(p.velocityMultiplier, 1.0);
        EXPECT_LE(p.velocityMultiplier, 9.0);
    }
    int landed = 0;
    firework->animateMortar(counting(landed));
    advance(2010);
    EXPECT_EQ(landed, 1);

    // The end-turn transitions: callbacks when the one-shot part ends, loops added on top.
    int turned = 0;
    auto toNoAction = combat::endTurn::Transition::create("PlayerTurn", "NoAction");
    toNoAction->run(counting(turned));
    advance(880);
    EXPECT_EQ(turned, 1);
    // The second sprite is the loop, added once the one-shot part is over. The assertion guards
    // the index on the next line.
    ASSERT_EQ(toNoAction->sprites().size(), 2u);
    EXPECT_EQ(toNoAction->sprites()[1]->sheetName(), "combat.endTurn.noActionLoop");
    auto still = combat::endTurn::Transition::create("NoAction", "PlayerTurn");
    still->run(counting(turned));
    // This transition has no one-shot part to wait for, so it calls back inside run, without the
    // clock moving.
    EXPECT_EQ(turned, 2);
}

}  // namespace

namespace {
TEST_F(EffectsTest, MaskedJpgSpriteKeepsItsMaskOverTheCurrentFrame) {
    auto s = Sprite::create("card.highlight", {{"count", 24}, {"time", 2500}, {"loopCount", 0}}, 2, "jpg", true);
    EXPECT_TRUE(s->sprite()->hasMask());
    auto info = sheets::descriptor("card.highlight");
    s->run(nullptr, false);
    // A frame lasts 2500 / 24, about 104 ms, so steps of 107 ms visit new frames. Thirty of them
    // make 3210 ms and carry the check past the loop's start.
    for (int i = 0; i < 30; ++i) {
        advance(107);
        // The frame data is looked up by the position in the sheet, because the mask has to follow
        // the picture that is drawn and not the place in the sequence.
        const auto* f = info->frame(s->sprite()->sheetFrame());
        ASSERT_TRUE(f);
        // Moves the mask from the sheet's centre to the centre of the current frame, which lies at
        // f->x plus half the frame's width.
        EXPECT_DOUBLE_EQ(s->sprite()->maskX, info->sheetContentWidth() / 2 - f->width / 2 - f->x);
        EXPECT_DOUBLE_EQ(s->sprite()->maskY, info->sheetContentHeight() / 2 - f->height / 2 - f->y);
    }
    // A png sprite gets no mask.
    EXPECT_FALSE(Sprite::create("card.drop", {{"count", 23}, {"time", 1000}}, 2, "png", true)->sprite()->hasMask());
}
}  // namespace

namespace {
TEST_F(EffectsTest, PlayingAnUnknownEffectCompletesAtOnce) {
    auto parent = std::make_shared<platform::Group>();
    int calls = 0;
    // Nothing is created, but the callback still comes at once, so a fight that waits for the
    // effect goes on. Both calls complete, while the report appears only once.
    EXPECT_FALSE(playEffect(areaEffectClass("meteorShower"), "meteorShower", parent, counting(calls)));
    EXPECT_FALSE(playEffect(areaEffectClass("meteorShower"), "meteorShower", parent, counting(calls)));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "Unknown effect"), 1);
    auto drop = playEffect("combat.card.Drop", "", parent, counting(calls));
    ASSERT_TRUE(drop);
    // playEffect inserts the effect into the given parent itself, so the caller must not insert it
    // again.
    EXPECT_EQ(drop->parent(), parent);
    advance(1050);
    EXPECT_EQ(calls, 3);
    auto inferno = playEffect(areaEffectClass("inferno"), "", parent, counting(calls));
    ASSERT_TRUE(inferno);
    advance(5000);
    EXPECT_EQ(calls, 4);
}
}  // namespace
