// The animator on small layouts, on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/GlobalEvent.h"
#include "core/ProgrammingError.h"
#include "core/animator/Animator.h"
#include "core/animator/AudioController.h"
#include "core/animator/EffectObjects.h"
#include "core/ClassRegistry.h"
#include "core/animator/components/assets/AssetText.h"
#include "core/helper/debugHelper.h"
#include "core/widget/Text.h"
#include "../DisplayFixture.h"
#include "platform/display/Shapes.h"
#include "platform/display/Sprite.h"

namespace {

using core::animator::Animator;
using core::animator::DataBinding;
using nlohmann::json;

// Records what the sound effects ask of the audio controller; each play is numbered from 9.
class RecordingAudio : public core::animator::AudioController {
public:
    // The handle given back for an audible play. The animator hands it in again on stop, pause and
    // resume, so its number links those calls to the play that began the sound.
    struct Play : core::animator::SoundPlay {
        explicit Play(int n) : number(n) {}
        int number;
    };
    // One logged call. Only "play" entries fill file, loops, duration and fadeIn. Entries written
    // by note() set op and play and leave the rest at their defaults.
    struct Call {
        std::string op, file;
        int play = 0, loops = 0;
        std::optional<double> duration, fadeIn;
    };
    // While true, playSound still logs the request but returns no handle, as when the game's sound
    // is off.
    bool muted = false;
    std::vector<Call> calls;
    // Starting at 9 keeps real play numbers apart from the 0 that "play" entries carry and the -1
    // that note() writes for a missing handle.
    int next = 9;

    // The request is logged before the muted check, so tests can see attempts that made no sound.
    // A number is used up only when a handle is really made.
    core::animator::SoundPlayPtr playSound(const std::string& f, const core::animator::SoundOptions& o) override {
        calls.push_back({"play", f, 0, o.loops, o.durationMs, o.fadeInMs});
        if (muted) return nullptr;
        return std::make_shared<Play>(next++);
    }
    void stopSound(const core::animator::SoundPlayPtr& p) override { note("stop", p); }
    void pauseSound(const core::animator::SoundPlayPtr& p) override { note("pause", p); }
    void resumeSound(const core::animator::SoundPlayPtr& p) override { note("resume", p); }

private:
    // The cast gives null both for an empty pointer and for a handle that is not a Play. Both are
    // logged as -1 instead of being dereferenced.
    void note(const char* op, const core::animator::SoundPlayPtr& p) {
        auto play = std::dynamic_pointer_cast<const Play>(p);
        calls.push_back({op, "", play ? play->number : -1});
    }
};

// Base of all layout tests. The clock (rt, advance), the stage and the collected reports come from
// DisplayTest; this class adds the animator's own static state and helpers for reading times and
// report titles.
class LayoutAnimatorTest : public coretest::DisplayTest {
protected:
    // DocumentReport remembers across animators what it has already reported. Without the reset, a
    // problem reported in one test could stay silent in a later one that expects it.
    void SetUp() override {
        DisplayTest::SetUp();
        core::animator::DocumentReport::reset();
    }
    // The audio provider is static and would outlive the test that set it, along with the recorder
    // its lambda holds, so it is dropped here for every test.
    void TearDown() override {
        core::animator::AudioController::setProvider(nullptr);
        DisplayTest::TearDown();
    }
    // Returns the titles of the collected reports that contain `part`, in report order. An empty
    // `part` matches everything, so warnings().empty() means nothing at all was reported.
    std::vector<std::string> warnings(const std::string& part = "") const {
        std::vector<std::string> out;
        for (const auto& r : reports)
            if (part.empty() || r.title.find(part) != std::string::npos) out.push_back(r.title);
        return out;
    }
    // A callback that notes the time it ran at.
    std::function<void()> stamp(std::vector<double>& at) {
        // The vector is held by reference and must outlive every animator that can call this. t0
        // is read when the callback runs, so one binding serves several rounds as long as t0 is
        // set before each start.
        return [this, &at] { at.push_back(rt->nowMs() - t0); };
    }
    // Clock time at which the current round began; stamp() subtracts it, so recorded times are
    // offsets from the start of the effect group.
    double t0 = 0;
};

// With `instantiate` true the rectangle is built while the layout loads. With false it is only a
// definition, built when a container lists it as a child or instantiateAsset asks for it.
json rectAsset(const std::string& name, bool instantiate = true, double w = 10, double h = 10) {
    return {{"name", name}, {"type", "rect"}, {"instantiate", instantiate}, {"width", w}, {"height", h}};
}

// The expected times add up along the chain: A starts at 100, and half of its 1000 ms is reached
// at 600. B waits 50 more and starts at 650, and its end at 650 + 200 = 850 starts C, which has no
// delay.
TEST_F(LayoutAnimatorTest, TriggeredEffectsStartAtTheirOffsetsAgainAfterCancelAndRestart) {
    // A: delay 100, time 1000. B: delay 50, triggered by A at 0.5, time 200. C: triggered by B at 1.
    json doc = {{"assets", json::array()},
                {"effects",
                 {{"go",
                   {{"a", {{{"type", "method"}, {"method", {{"binding", "a"}}}, {"params", {{"delay", 100}, {"time", 1000}}}}}},
                    {"b",
                     {{{"type", "method"},
                       {"method", {{"binding", "b"}}},
                       {"params", {{"delay", 50}, {"time", 200}, {"trigger", {{"name", "a"}, {"index", 1}, {"timestamp", 0.5}}}}}}}},
                    {"c",
                     {{{"type", "method"},
                       {"method", {{"binding", "c"}}},
                       {"params", {{"trigger", {{"name", "b"}, {"index", 1}, {"timestamp", 1}}}}}}}}}}}}};
    std::vector<double> a, b, c;
    DataBinding binding;
    // The outer key is the instance, here the name of the effect list, and the inner key is the
    // name used in the layout's "binding" entry. They happen to be equal in this layout.
    binding["a"]["a"] = stamp(a);
    binding["b"]["b"] = stamp(b);
    binding["c"]["c"] = stamp(c);
    auto animator = Animator::createFromConfig(doc, binding);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        a.clear(), b.clear(), c.clear();
        // Must be read before the group starts, since the offsets in the layout count from that
        // moment.
        t0 = rt->nowMs();
        animator->startEffectGroup("go");
        // At 400 ms A has run at 100, while B, due at 650, and C after it are still waiting.
        // Cancelling here therefore has something to stop.
        advance(400);
        if (round == 0) {
            // Cancelling mid-way stops what is still pending; the restart times afresh.
            animator->cancel();
            // Long enough to pass 650 and 850, so the empty lists show that B and C were dropped
            // and not merely late.
            advance(2000);
            EXPECT_EQ(a, std::vector<double>{100});
            EXPECT_TRUE(b.empty() && c.empty());
            continue;
        }
        // Brings the second round to 1400 ms, past C at 850. The same exact times as in a first
        // run show that nothing was left over from the cancelled round.
        advance(1000);
        EXPECT_EQ(a, std::vector<double>{100});
        EXPECT_EQ(b, std::vector<double>{650});
        EXPECT_EQ(c, std::vector<double>{850});
    }
    EXPECT_TRUE(warnings().empty());
}

// "label" is bound globally and for "one", so "one" reads "own" and "two" falls back to "shared".
// "x" is bound only globally and has to reach both texts.
TEST_F(LayoutAnimatorTest, InstanceValuesWinOverGlobalAndGlobalReachesEveryInstance) {
    json text = {{"type", "text"}, {"instantiate", true}, {"width", 100}, {"height", 20}, {"options", json::object()}};
    json one = text, two = text;
    one["name"] = "one";
    one["text"] = {{"binding", "label"}};
    two["name"] = "two";
    two["text"] = {{"binding", "label"}};
    one["transformation"] = {{"ax", {{"binding", "x"}}}};
    two["transformation"] = {{"ax", {{"binding", "x"}}}};
    DataBinding binding;
    binding["global"]["label"] = std::string("shared");
    binding["global"]["x"] = 7.0;
    binding["one"]["label"] = std::string("own");
    auto animator = Animator::createFromConfig({{"assets", {one, two}}}, binding);
    // The cast yields null when the object is missing or is no Text, and the assertion below then
    // ends the test before either pointer is used.
    auto t1 = std::dynamic_pointer_cast<core::widget::Text>(animator->getDisplayObject("one"));
    auto t2 = std::dynamic_pointer_cast<core::widget::Text>(animator->getDisplayObject("two"));
    ASSERT_TRUE(t1 && t2);
    EXPECT_EQ(t1->text, "own");
    EXPECT_EQ(t2->text, "shared");
    EXPECT_DOUBLE_EQ(t1->x, 7);
    EXPECT_DOUBLE_EQ(t2->x, 7);
}

// The registry name is the asset name plus the tag: "row" with "3" gives "row3". The child adds
// its own tag after the container's, so "cell" becomes "cell3a".
TEST_F(LayoutAnimatorTest, TaggedInstantiationRegistersUnderTheTaggedNameAndTakesItsGroup) {
    json doc = {{"assets",
                 {{{"name", "row"}, {"type", "group"}, {"children", {{{"name", "cell"}, {"tag", "a"}}}}},
                  rectAsset("cell", false)}},
                {"effects",
                 {{"orb3", {{"row3", {{{"type", "transition"}, {"to", {{"alpha", 0}}}, {"params", {{"time", 100}}}}}}}}}}};
    auto animator = Animator::createFromConfig(doc);
    // The third argument names the effect group that belongs to this instance. Its list is keyed
    // by the tagged name "row3", so the transition can find the object only if registration used
    // that name.
    auto asset = animator->instantiateAsset("row", "3", "orb3");
    ASSERT_TRUE(asset);
    EXPECT_EQ(animator->getDisplayObject("row3"), asset->getDisplayObject());
    // The child's registry name is the container's tag followed by its own.
    EXPECT_TRUE(animator->getDisplayObject("cell3a"));
    EXPECT_FALSE(animator->getDisplayObject("row"));
    // Only the group "default" starts by itself when an animator is created; any other group needs
    // this call.
    animator->startEffectGroup("orb3");
    advance(200);
    EXPECT_DOUBLE_EQ(asset->getDisplayObject()->alpha, 0);
}

// A repeated name is a warning and not a failure: the name now leads to the second object. An
// asset name the layout does not define, by contrast, throws, because the calling code is at fault
// and not the layout.
TEST_F(LayoutAnimatorTest, InstantiatingTwiceUnderOneNameWarnsAndKeepsTheSecond) {
    auto animator = Animator::createFromConfig({{"assets", {rectAsset("box", false)}}});
    auto first = animator->instantiateAsset("box", "1");
    auto second = animator->instantiateAsset("box", "1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(animator->getDisplayObject("box1"), second->getDisplayObject());
    EXPECT_EQ(warnings("Asset box1 exists already. Overriding old one").size(), 1u);
    // The earlier display object stays where it is.
    EXPECT_EQ(first->getDisplayObject()->parent().get(), animator.get());
    EXPECT_THROW(animator->instantiateAsset("missing"), core::ProgrammingError);
}

// One pass of 400 ms: at 200 the sprite is still playing, at 600 it has ended. By default the end
// takes away the display object, its registry entry and its effect list together; removeOnFinish
// false keeps all three.
TEST_F(LayoutAnimatorTest, FinishedSpriteStaysRegisteredOnlyWithRemoveOnFinishFalse) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        json sprite = {{"name", "burst"}, {"type", "sprite"}, {"instantiate", true}, {"filename", "test.burst"},
                       {"sequenceData", {{"count", 4}}}};
        json effect = {{"type", "sprite"}, {"params", {{"time", 400}, {"iterations", 1}}}};
        if (keep) effect["removeOnFinish"] = false;
        auto animator = Animator::createFromConfig({{"assets", {sprite}}, {"effects", {{"default", {{"burst", {effect}}}}}}});
        // Holding the pointer keeps the object alive after the animator lets go of it, so
        // isRemoved() can still be asked below.
        auto object = animator->getDisplayObject("burst");
        ASSERT_TRUE(object);
        advance(200);
        EXPECT_TRUE(animator->getDisplayObject("burst"));
        advance(400);
        EXPECT_EQ(animator->getDisplayObject("burst") != nullptr, keep);
        EXPECT_EQ(object->isRemoved(), !keep);
        EXPECT_EQ(animator->effects("default", "burst") != nullptr, keep);
    }
}

// Width and height win over scale: the bounds come out as 100 by 50, not multiplied by the 3.
TEST_F(LayoutAnimatorTest, SpriteWithACustomSizeIsShownAtThatSize) {
    json sprite = {{"name", "s"}, {"type", "sprite"}, {"instantiate", true}, {"filename", "test.burst"},
                   {"width", 100}, {"height", 50}, {"scale", 3}};
    auto animator = Animator::createFromConfig(
        {{"assets", {sprite}}, {"effects", {{"default", {{"s", {{{"type", "sprite"}, {"params", {{"time", 100}}}}}}}}}}});
    auto object = animator->getDisplayObject("s");
    ASSERT_TRUE(object);
    const auto b = object->contentBounds();
    EXPECT_NEAR(b.width(), 100, 1e-6);
    EXPECT_NEAR(b.height(), 50, 1e-6);
}

// The target combines both parts: rx 0.5 of the group's width 400 is 200, plus ax 10 gives 210.
// Halfway through the 300 ms the x is therefore about 105.
TEST_F(LayoutAnimatorTest, RelativeTransitionTargetInsideASizedGroup) {
    json doc = {{"assets",
                 {{{"name", "area"}, {"type", "group"}, {"instantiate", true}, {"width", 400}, {"height", 300},
                   {"children", {{{"name", "dot"}}}}},
                  rectAsset("dot", false)}},
                {"effects",
                 {{"default",
                   {{"dot", {{{"type", "transition"}, {"to", {{"rx", 0.5}, {"ax", 10}}}, {"params", {{"time", 300}}}}}}}}}}};
    auto animator = Animator::createFromConfig(doc);
    auto dot = animator->getDisplayObject("dot");
    // An offset the transition has to overwrite. Its target names only x parts, yet y ends at 0,
    // because a relative or absolute position is worked out for both axes.
    dot->y = 40;
    advance(150);
    EXPECT_NEAR(dot->x, 105, 1);
    // Takes the clock to 350 ms, past the end at 300, so the exact target can be compared without
    // a tolerance.
    advance(200);
    EXPECT_DOUBLE_EQ(dot->x, 210);
    // A position always sets both coordinates.
    EXPECT_DOUBLE_EQ(dot->y, 0);
}

// With no "time" the transition lasts 500 ms. After the delay of 100 it runs from 100 to 600, so
// 350 is its middle and 650 lies behind its end.
TEST_F(LayoutAnimatorTest, TransitionDefaultsAndFromValues) {
    json doc = {{"assets", {rectAsset("r")}},
                {"effects",
                 {{"default",
                   {{"r",
                     {{{"type", "transition"}, {"from", {{"alpha", 0}}}, {"to", {{"alpha", 1}}},
                       {"params", {{"delay", 100}}}}}}}}}}};
    auto animator = Animator::createFromConfig(doc);
    auto r = animator->getDisplayObject("r");
    EXPECT_DOUBLE_EQ(r->alpha, 1);  // from values apply at the start
    advance(100 + 250);
    EXPECT_NEAR(r->alpha, 0.5, 0.05);  // 500 ms by default, linear
    advance(300);
    EXPECT_DOUBLE_EQ(r->alpha, 1);
}

// Channels left out of a colour count as 0 for red, green and blue and as 1 for alpha. {"red": 1}
// is thus opaque red, and {"alpha": 0.5} is half-transparent black.
TEST_F(LayoutAnimatorTest, RectColoursWithAlphaAndDefaults) {
    json filled = rectAsset("filled");
    filled["params"] = {{"fillColor", {{"red", 1}}}, {"strokeWidth", 2}, {"strokeColor", {{"alpha", 0.5}}}};
    json plain = rectAsset("plain");
    auto animator = Animator::createFromConfig({{"assets", {filled, plain}}});
    auto f = std::dynamic_pointer_cast<platform::Rect>(animator->getDisplayObject("filled"));
    auto p = std::dynamic_pointer_cast<platform::Rect>(animator->getDisplayObject("plain"));
    ASSERT_TRUE(f && p);
    EXPECT_EQ(f->fill, (platform::Color{1, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(f->strokeWidth, 2);
    EXPECT_EQ(f->strokeColor, (platform::Color{0, 0, 0, 0.5f}));
    // Compared with a freshly made Rect so that the test follows the platform's default fill and
    // does not repeat its value.
    EXPECT_EQ(p->fill, platform::Rect(1, 1).fill);
}

// The controller counts repeats after the first pass, while a layout counts passes: iterations 3
// becomes loops 2, and a sound without iterations gets loops 0.
TEST_F(LayoutAnimatorTest, SoundEffectRepeatsIterationsLessOneAndDrivesItsChannel) {
    auto audio = std::make_shared<RecordingAudio>();
    // The provider has to be in place before createFromConfig, because "hit" has no delay and
    // plays while the animator is still being created.
    core::animator::AudioController::setProvider([audio] { return audio; });
    json doc = {{"assets", json::array()},
                {"effects",
                 {{"default",
                   {{"hit",
                     {{{"type", "sound"}, {"filename", "hit"}, {"params", {{"iterations", 3}, {"time", 900}, {"fadeIn", 50}}}},
                      {{"type", "sound"}, {"filename", "late"}, {"params", {{"delay", 500}}}}}}}}}}};
    auto animator = Animator::createFromConfig(doc);
    // Only "hit" has been requested so far; "late" is due at 500 ms.
    ASSERT_EQ(audio->calls.size(), 1u);
    EXPECT_EQ(audio->calls[0].file, "hit");
    EXPECT_EQ(audio->calls[0].loops, 2);
    EXPECT_EQ(audio->calls[0].duration, 900);
    EXPECT_EQ(audio->calls[0].fadeIn, 50);
    animator->pause();
    // Twice the 500 ms delay of "late", so a timer that kept running during the pause would show
    // up as a further "play" entry.
    advance(1000);  // the pending one waits
    ASSERT_EQ(audio->calls.size(), 2u);
    EXPECT_EQ(audio->calls[1].op, "pause");
    // Number 9 is the handle of "hit", the only play made so far, which shows that the pause went
    // to the right channel.
    EXPECT_EQ(audio->calls[1].play, 9);
    animator->resume();
    // Nearly all of the delay was still left at the pause, so 600 ms is enough for "late" to start
    // after the resume.
    advance(600);
    ASSERT_EQ(audio->calls.size(), 4u);
    EXPECT_EQ(audio->calls[2].op, "resume");
    EXPECT_EQ(audio->calls[3].file, "late");
    EXPECT_EQ(audio->calls[3].loops, 0);

    // Muted: no channel, so cancelling does nothing.
    audio->muted = true;
    // Clears what the first animator logged, so the count below covers the muted one alone.
    audio->calls.clear();
    auto muted = Animator::createFromConfig(doc);
    // Two things are checked at once: no "stop" is sent for the sound that got no handle, and the
    // pending "late" is dropped, so the single entry left is the first request for "hit".
    muted->cancel();
    advance(1000);
    ASSERT_EQ(audio->calls.size(), 1u);
    EXPECT_EQ(audio->calls[0].op, "play");
}

// Both effects wait 300 ms and the animator goes at 100, once by removeSelf() and once by the
// global event. In neither round may the callback run or the rectangle move.
TEST_F(LayoutAnimatorTest, RemovalOrApplicationDestroyBeforeADelayedEffectPreventsIt) {
    json doc = {{"assets", {rectAsset("r")}},
                {"effects",
                 {{"default",
                   {{"r", {{{"type", "transition"}, {"to", {{"x", 100}}}, {"params", {{"delay", 300}, {"time", 100}}}}}},
                    {"done", {{{"type", "method"}, {"method", {{"binding", "done"}}}, {"params", {{"delay", 300}}}}}}}}}}};
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        // Declared before the animator because the bound callback refers to it and must not
        // outlive it.
        int calls = 0;
        DataBinding binding;
        binding["done"]["done"] = std::function<void()>([&calls] { ++calls; });
        auto animator = Animator::createFromConfig(doc, binding);
        auto r = animator->getDisplayObject("r");
        advance(100);
        // Here the animator is not touched directly; it has to react to the event itself and drop
        // its pending effects.
        if (destroy) core::globalEvent().sendEvent("destroyApplication", nullptr, {{"application", "game"}});
        else animator->removeSelf();
        advance(1000);
        EXPECT_EQ(calls, 0);
        EXPECT_DOUBLE_EQ(r->x, 0);
    }
}

// Iterations 0 means endless. After 1250 ms the second pass stands at 250 of 1000, so x is 25. The
// 5000 ms of pause do not count, and 500 more after the resume give 750, or x 75.
TEST_F(LayoutAnimatorTest, PauseAndResumeOfALoopingGroup) {
    json doc = {{"assets", {rectAsset("finger")}},
                {"effects",
                 {{"default",
                   {{"finger",
                     {{{"type", "transition"}, {"to", {{"x", 100}}}, {"params", {{"time", 1000}, {"iterations", 0}}}}}}}}}}};
    auto animator = Animator::createFromConfig(doc);
    auto finger = animator->getDisplayObject("finger");
    advance(1250);
    EXPECT_NEAR(finger->x, 25, 1);
    animator->pause();
    advance(5000);
    EXPECT_NEAR(finger->x, 25, 1);
    animator->resume();
    advance(500);
    EXPECT_NEAR(finger->x, 75, 1);
}

// A "class" effect calls a named method on the list's display object; a "method" effect calls a
// function found through the binding. "startEffectGroup" is not bound here, so the animator must
// supply it, and "next" uses it to start "second".
TEST_F(LayoutAnimatorTest, MethodAndClassEffects) {
    json doc = {{"assets", {{{"name", "label"}, {"type", "text"}, {"instantiate", true}, {"width", 100}, {"height", 20},
                             {"text", "a"}, {"options", json::object()}}}},
                {"effects",
                 {{"default",
                   {{"label", {{{"type", "class"}, {"method", "setText"}, {"arguments", {"b"}}, {"params", {{"delay", 100}}}}}},
                    {"next", {{{"type", "method"}, {"method", {{"binding", "startEffectGroup"}}}, {"arguments", {"second"}},
                               {"params", json::object()}}}}}},
                  {"second", {{"flag", {{{"type", "method"}, {"method", {{"binding", "flag"}}}, {"params", json::object()}}}}}}}}};
    bool flagged = false;
    DataBinding binding;
    binding["flag"]["flag"] = std::function<void()>([&flagged] { flagged = true; });
    auto animator = Animator::createFromConfig(doc, binding);
    // A method effect with delay 0 runs while its group is being created.
    EXPECT_TRUE(flagged);
    auto label = std::dynamic_pointer_cast<core::widget::Text>(animator->getDisplayObject("label"));
    EXPECT_EQ(label->text, "a");
    // Advancing by exactly the delay is enough: an effect runs once the clock reaches its start
    // time, not only after passing it.
    advance(100);
    EXPECT_EQ(label->text, "b");
    EXPECT_TRUE(warnings().empty());
}

TEST_F(LayoutAnimatorTest, BadLayoutsAreReportedOnceWithFileAndPathAndTheRestLoads) {
    // One mistake per case, either in an asset or in an effect; the other one is null. `path` must
    // match exactly, `message` only has to occur in the report's title.
    struct Case {
        const char* what;
        json asset;
        json effect;  // on the list "ok"
        std::string path, message;
    };
    // Loaded at assets[0] in every case, which is why the expected asset paths below all name
    // assets[1].
    const json fine = rectAsset("ok");
    // The "filter" case has no "instantiate", so its mistake must be found although the image is
    // never built. The "child" case reports the path of the child entry and not that of the group.
    const std::vector<Case> cases = {
        {"asset type", {{"name", "x"}, {"type", "hologram"}, {"instantiate", true}}, nullptr, "assets[1].type",
         "unknown asset type \"hologram\""},
        {"class", {{"name", "x"}, {"type", "class"}, {"class", "game.view.Nothing"}, {"instantiate", true}}, nullptr,
         "assets[1].class", "unknown class \"game.view.Nothing\""},
        {"image path", {{"name", "x"}, {"type", "image"}, {"filename", "game/assets/../../etc/passwd"}, {"instantiate", true}},
         nullptr, "assets[1].filename", "image outside game/assets/"},
        {"filter", {{"name", "x"}, {"type", "image"}, {"filename", "game/assets/a.png"}, {"effect", {{"name", "glitter"}}}},
         nullptr, "assets[1].effect.name", "unknown filter \"glitter\""},
        {"effect type", nullptr, {{"type", "explode"}, {"params", json::object()}}, "effects.default.ok[0].type",
         "unknown effect type \"explode\""},
        {"easing", nullptr, {{"type", "transition"}, {"to", {{"x", 5}}}, {"params", {{"transition", "wobbly"}}}},
         "effects.default.ok[0].params.transition", "unknown easing \"wobbly\""},
        {"property", nullptr, {{"type", "transition"}, {"to", {{"colour", 5}, {"x", 5}}}, {"params", json::object()}},
         "effects.default.ok[0].to.colour", "unknown property \"colour\""},
        {"method", nullptr, {{"type", "class"}, {"method", "selfDestruct"}, {"params", json::object()}},
         "effects.default.ok[0].method", "unknown method \"selfDestruct\""},
        {"child", {{"name", "x"}, {"type", "group"}, {"instantiate", true}, {"children", {{{"name", "ghost"}}}}}, nullptr,
         "assets[1].children[0].name", "unknown asset \"ghost\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets what earlier cases reported, so that the single report counted below belongs to
        // this case's two loads.
        core::animator::DocumentReport::reset();
        reports.clear();
        json doc = {{"assets", {fine}}};
        if (!c.asset.is_null()) doc["assets"].push_back(c.asset);
        if (!c.effect.is_null()) doc["effects"] = {{"default", {{"ok", {c.effect}}}}};
        // The second load of the same file meets the same mistake again. Exactly one report
        // afterwards shows that repeats are held back across animators.
        for (int i = 0; i < 2; ++i) {
            auto animator = Animator::createFromConfig(doc, {}, "game/config/animator/test/Bad.json");
            EXPECT_TRUE(animator->getDisplayObject("ok"));  // the rest still loads
        }
        // An assertion and not an expectation, since the lines below index reports[0].
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].title.find(c.message), std::string::npos) << reports[0].title;
        // value() with a default turns a missing key into an empty string, so a report without a
        // file or path fails the comparison instead of throwing.
        EXPECT_EQ(reports[0].content.value("file", ""), "game/config/animator/test/Bad.json");
        EXPECT_EQ(reports[0].content.value("path", ""), c.path);
    }
}

TEST_F(LayoutAnimatorTest, LayoutTextsOutsideTheBoundsAreRefused) {
    // "large" is well-formed JSON, but the 8 characters around its filler push it over
    // MAX_FILE_BYTES. "not json" breaks off in the middle, and "no object" parses but has an array
    // at the top, where a layout needs an object.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"deep", std::string(100, '[') + std::string(100, ']')},
        {"large", "{\"a\":\"" + std::string(Animator::MAX_FILE_BYTES, 'x') + "\"}"},
        {"not json", "{\"assets\": ["},
        {"no object", "[1, 2]"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        reports.clear();
        // A refused text gives an empty result and one report, not an exception, so callers must
        // check the result before using it.
        EXPECT_FALSE(Animator::parseLayout(text, "x.json"));
        EXPECT_EQ(reports.size(), 1u);
    }
    // Brackets inside strings do not count as nesting.
    EXPECT_TRUE(Animator::parseLayout("{\"a\": \"" + std::string(100, '[') + "\"}", "x.json"));
}

}  // namespace

namespace {

// The replacer's values may be bindings themselves. They are resolved before the translator sees
// them, so it receives "Fireball" and not the binding entry.
TEST_F(LayoutAnimatorTest, TranslatedTextsTakeTheirBoundReplacer) {
    json seen;
    // Joining category and key makes the outcome predictable: "orbs" and "unlocks" must show up as
    // "orbs/unlocks".
    core::animator::AssetText::setTranslator([&seen](const std::string& c, const std::string& k, const json& r) {
        seen = r;
        return c + "/" + k;
    });
    json label = {{"name", "label"}, {"type", "text"}, {"instantiate", true}, {"width", 200}, {"height", 30},
                  {"text", {{"category", "orbs"}, {"key", "unlocks"}, {"replacer", {{"spellName", {{"binding", "spell"}}}}}}},
                  {"options", json::object()}};
    DataBinding binding;
    binding["label"]["spell"] = std::string("Fireball");
    auto animator = Animator::createFromConfig({{"assets", {label}}}, binding);
    // The translator is static and refers to the local `seen`, so it has to be cleared before the
    // test returns. The text was already translated while the animator was created.
    core::animator::AssetText::setTranslator(nullptr);
    auto text = std::dynamic_pointer_cast<core::widget::Text>(animator->getDisplayObject("label"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "orbs/unlocks");
    EXPECT_EQ(seen, (json{{"spellName", "Fireball"}}));
    // The asset's width must reach the text options too, as these are part of the widget's own
    // settings.
    EXPECT_DOUBLE_EQ(text->options.width, 200);
}

// The tables are merged key by key: "a" overrides size with 20 and still gets the colour red from
// the global table, which a plain replacement would have lost.
TEST_F(LayoutAnimatorTest, NestedTablesAreCompletedMemberByMemberAndUnboundValuesTakeTheDefault) {
    core::animator::BindingResolver r;
    r.binding()["global"]["style"] = core::animator::BindingValues{{"color", std::string("red")}, {"size", 10.0}};
    r.binding()["a"]["style"] = core::animator::BindingValues{{"size", 20.0}};
    // Selects whose values win in the lookups that follow; without an instance set to "a", its
    // size 20 would have no claim over the global 10.
    r.setInstance("a");
    auto style = core::animator::toJson(r.lookup("style"));
    ASSERT_TRUE(style);
    EXPECT_EQ(*style, (json{{"color", "red"}, {"size", 20.0}}));
    // An unbound name gives no number at all instead of 0, which leaves the choice of a default to
    // the caller.
    EXPECT_FALSE(r.number({{"x", {{"binding", "nowhere"}}}}, "x"));
    // A string counts as a number only when all of it can be read as one: "12.5" is accepted,
    // while "12px" is refused and not cut down to 12.
    EXPECT_EQ(r.number({{"x", "12.5"}}, "x"), 12.5);
    EXPECT_FALSE(r.number({{"x", "12px"}}, "x"));
}

// "dot" is one shared definition with ax 1. The entry under "moved" places its own copy at 50, 60.
// "plain" is built after it and must still get 1, so the entry's values may not be written into
// the definition.
TEST_F(LayoutAnimatorTest, AChildEntrysTransformationAppliesToThatChildOnly) {
    json doc = {{"assets",
                 {{{"name", "moved"}, {"type", "group"}, {"instantiate", true},
                   {"children", {{{"name", "dot"}, {"tag", "1"}, {"transformation", {{"ax", 50}, {"ay", 60}}}}}}},
                  {{"name", "plain"}, {"type", "group"}, {"instantiate", true}, {"children", {{{"name", "dot"}, {"tag", "2"}}}}},
                  {{"name", "dot"}, {"type", "rect"}, {"width", 5}, {"height", 5}, {"transformation", {{"ax", 1}}}}}}};
    auto animator = Animator::createFromConfig(doc);
    EXPECT_DOUBLE_EQ(animator->getDisplayObject("dot1")->x, 50);
    EXPECT_DOUBLE_EQ(animator->getDisplayObject("dot1")->y, 60);
    EXPECT_DOUBLE_EQ(animator->getDisplayObject("dot2")->x, 1);
}

// The layout sets a single filter parameter; the others must be filled in with the filter's
// defaults. The transition's "target" path then leads from the object to its filter, so
// "add.alpha" is changed there and not on the image.
TEST_F(LayoutAnimatorTest, ImageFiltersTakeTheirDefaultsAndTransitionsReachFilterParameters) {
    json image = {{"name", "glow"}, {"type", "image"}, {"instantiate", true}, {"filename", "game/assets/img/x.png"},
                  {"width", 20}, {"height", 20}, {"blendMode", "add"},
                  {"effect", {{"name", "filter.bloom"}, {"params", {{"levels.white", 0.9}}}}}};
    json doc = {{"assets", {image}},
                {"effects",
                 {{"default",
                   {{"glow", {{{"type", "transition"}, {"target", {"fill", "effect"}}, {"to", {{"add.alpha", 0}}},
                               {"params", {{"time", 100}}}}}}}}}}};
    auto animator = Animator::createFromConfig(doc);
    auto glow = animator->getDisplayObject("glow");
    ASSERT_TRUE(glow && glow->filter());
    EXPECT_EQ(glow->blendMode, platform::BlendMode::Add);
    const auto& params = glow->filter()->params;
    EXPECT_FLOAT_EQ(params.at("levels.white"), 0.9f);
    EXPECT_FLOAT_EQ(params.at("levels.black"), 0.565f);
    EXPECT_FLOAT_EQ(params.at("blur.vertical.sigma"), 128);
    EXPECT_FLOAT_EQ(params.at("add.alpha"), 1);
    advance(150);
    // Read again through the object and not through `params`, so the check holds even if the
    // transition were to exchange the filter.
    EXPECT_FLOAT_EQ(glow->filter()->params.at("add.alpha"), 0);
    EXPECT_TRUE(warnings("Animator:").empty());  // the image file itself is absent here
}

// Without iterations the sprite loops on, so it is still there after 1000 ms, two and a half
// passes of 400. Cancelling removes it at once, with no step of the clock in between.
TEST_F(LayoutAnimatorTest, CancellingARunningSpriteRemovesItAndPausingKeepsIt) {
    json sprite = {{"name", "loop"}, {"type", "sprite"}, {"instantiate", true}, {"filename", "test.loop"},
                   {"sequenceData", {{"count", 4}}}};
    json doc = {{"assets", {sprite}},
                {"effects", {{"default", {{"loop", {{{"type", "sprite"}, {"params", {{"time", 400}}}}}}}}}}};
    auto animator = Animator::createFromConfig(doc);
    advance(1000);
    animator->pause();
    EXPECT_TRUE(animator->getDisplayObject("loop"));
    animator->resume();
    animator->cancel();
    EXPECT_FALSE(animator->getDisplayObject("loop"));
}

// Particle, mask and bloom objects as the effect types drive them.
struct Log {
    std::vector<std::string> calls;
    // The end callback from the latest particle.run. The fake never calls it, so the test alone
    // decides when the particle group is finished.
    std::function<void()> particleFinish;
};
// The fakes are made by the class registry, which gives them no link to the test; a shared static
// log is how they report back. It lives as long as the program, so a test has to reset it before
// use.
Log& effectLog() {
    static Log l;
    return l;
}
class FakeParticle : public core::animator::AnimatorParticle {
public:
    void run(std::function<void()> f) override {
        effectLog().calls.push_back("particle.run");
        effectLog().particleFinish = std::move(f);
    }
    void stop() override { effectLog().calls.push_back("particle.stop"); }
    void pause() override { effectLog().calls.push_back("particle.pause"); }
    // No emitter is offered, so code asking for one by name gets null.
    platform::DisplayObjectPtr emitter(const std::string&) override { return nullptr; }
};
// The reverse flag is written into the entry's name, so a mask played the wrong way round would
// show up in the log.
class FakeMask : public core::animator::AnimatorMask {
public:
    void run(bool reverse) override { effectLog().calls.push_back(reverse ? "mask.reverse" : "mask.run"); }
    void stop() override { effectLog().calls.push_back("mask.stop"); }
    void resume() override { effectLog().calls.push_back("mask.resume"); }
};
// A bloom can only run or be cancelled. Pausing an animator must therefore cancel it, and resuming
// must run it from the start.
class FakeBloom : public core::animator::AnimatorBloom {
public:
    void run() override { effectLog().calls.push_back("bloom.run"); }
    void cancel() override { effectLog().calls.push_back("bloom.cancel"); }
};

TEST_F(LayoutAnimatorTest, ParticleMaskAndBloomEffectsStartPauseAndResumeTheirObjects) {
    auto& registry = core::ClassRegistry::instance();
    // The constants are the names under which the animator looks up these classes, so registering
    // the fakes there puts them in place of real ones. It has to happen before createFromConfig.
    core::registerClass<core::animator::AnimatorParticle>(
        core::animator::PARTICLE_CLASS, [](const core::animator::ParticleOptions&) { return platform::makeDisplayObject<FakeParticle>(); });
    core::registerClass<core::animator::AnimatorMask>(core::animator::MASK_CLASS,
                                                      [](const core::animator::MaskOptions&) { return std::make_shared<FakeMask>(); });
    core::registerClass<core::animator::AnimatorBloom>(core::animator::BLOOM_CLASS,
                                                       [](const core::animator::BloomOptions&) { return std::make_shared<FakeBloom>(); });
    // Assigning an empty log also drops an end callback kept from an earlier run.
    effectLog() = {};
    json doc = {{"assets",
                 {{{"name", "sparks"}, {"type", "particle"}, {"instantiate", true}, {"filename", "sparks"},
                   {"emitter", {{{"name", "a"}}}}},
                  rectAsset("panel")}},
                {"effects",
                 {{"default",
                   {{"sparks", {{{"type", "particle"}, {"params", {{"time", 300}}}}}},
                    {"panel",
                     {{{"type", "mask"}, {"filename", "wipe"}, {"playReverse", true}, {"params", {{"delay", 100}}}},
                      {{"type", "bloom"}, {"params", json::object()}}}}}}}}};
    auto animator = Animator::createFromConfig(doc);
    // The effect lists of a group start in no defined order.
    auto calls = [] {
        // Each call takes the log and empties it, so every comparison covers only what happened
        // since the last one. Sorting makes the result independent of the start order.
        auto c = effectLog().calls;
        effectLog().calls.clear();
        std::sort(c.begin(), c.end());
        return c;
    };
    // The mask is missing because it waits 100 ms; the other two have no delay and start during
    // creation.
    EXPECT_EQ(calls(), (std::vector<std::string>{"bloom.run", "particle.run"}));
    animator->pause();
    EXPECT_EQ(calls(), (std::vector<std::string>{"bloom.cancel", "particle.pause"}));
    // Far beyond the mask's delay, to show that it does not start while paused.
    advance(500);
    animator->resume();
    advance(100);
    // Pausing a pending mask cancels its start, so it never runs; the bloom runs again.
    EXPECT_EQ(calls(), (std::vector<std::string>{"bloom.run", "particle.run"}));
    // A particle group removed from outside: cancelling reports it and does nothing else.
    animator->getDisplayObject("sparks")->removeSelf();
    // The bloom's "cancel" entry shows that the rest of the group is still handled although the
    // particle object is gone; no "particle.stop" is sent.
    animator->cancel("default");
    EXPECT_EQ(warnings("Particle is nil.").size(), 1u);
    EXPECT_EQ(calls(), (std::vector<std::string>{"bloom.cancel"}));
    // When the particle group reports its end, the asset and its effect list go.
    ASSERT_TRUE(effectLog().particleFinish);
    // Plays the part of a particle group that has burnt out.
    effectLog().particleFinish();
    EXPECT_FALSE(animator->getDisplayObject("sparks"));
    EXPECT_FALSE(animator->effects("default", "sparks"));
    // The registry is shared by the whole program, so the fakes are taken out again before other
    // tests can be given one.
    for (const char* n : {core::animator::PARTICLE_CLASS, core::animator::MASK_CLASS, core::animator::BLOOM_CLASS})
        registry.unregister(n);
}

}  // namespace

namespace {

// Nearly every entry has a value of the wrong JSON kind: numbers for names, lists for strings,
// text for times. Reading any of them must fall back instead of throwing, both while loading and
// later when timers run.
TEST_F(LayoutAnimatorTest, ValuesOfTheWrongKindAnywhereInALayoutNeitherThrowNorStopTheRest) {
    json doc = json::parse(R"({
      "assets": [1, "x", {"name": 5, "type": 7},
                 {"name": "a", "type": "rect", "instantiate": "yes", "width": "wide", "transformation": [1]},
                 {"name": "b", "type": "group", "instantiate": true, "children": [3, {"name": 4}, {"name": "a", "tag": []}],
                  "transformation": {"ax": "left", "alpha": {"binding": 3}}},
                 {"name": "c", "type": "sprite", "instantiate": true, "filename": ["x"], "sequenceData": 5},
                 {"name": "d", "type": "text", "instantiate": true, "options": 5},
                 {"name": "e", "type": "image", "instantiate": true, "filename": 12, "effect": {"name": 3, "params": 2}},
                 {"name": "f", "type": "grid", "instantiate": true, "padding": 4, "alignment": 9}],
      "effects": {"g": 3, "default": {"a": [5, {"type": "transition", "params": [1]},
                 {"type": "transition", "to": "x", "from": [2], "target": "fill",
                  "params": {"time": "slow", "trigger": {"name": 3, "index": "x"}}},
                 {"type": "sound", "filename": {"a": 1}, "params": {"iterations": "many"}},
                 {"type": "method", "method": 7, "params": {}},
                 {"type": "class", "method": [1], "params": {"delay": -5}}],
                 "c": [{"type": "sprite", "params": {"time": [], "iterations": {}}, "removeOnFinish": "no"}]}}})");
    std::shared_ptr<Animator> animator;
    // Stops the test on an exception, since the lines below use the animator.
    ASSERT_NO_THROW(animator = Animator::createFromConfig(doc));
    EXPECT_NO_THROW(advance(1000));
    // "b" and "f" have a usable name, type and "instantiate", so they must be built even though
    // their children, transformation, padding or alignment cannot be read.
    EXPECT_TRUE(animator->getDisplayObject("b"));
    EXPECT_TRUE(animator->getDisplayObject("f"));
    EXPECT_FALSE(reports.empty());
    // "g" holds the number 3 where a table of effect lists belongs; starting it has to be
    // harmless.
    EXPECT_NO_THROW(animator->startEffectGroup("g"));
    EXPECT_NO_THROW(animator->pause());
    EXPECT_NO_THROW(animator->resume());
    EXPECT_NO_THROW(animator->cancel());
}

// Display objects below `o`, itself included.
int countObjects(const platform::DisplayObjectPtr& o) {
    // Counts the object itself, so a leaf gives 1, and a group gives 1 plus the sums of its
    // children. Recursion is as deep as the display tree, which the animator limits.
    int n = 1;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
        for (const auto& c : g->children()) n += countObjects(c);
    return n;
}

// All entries name the same asset, and the tags "0" to n-1 keep the registry names of the copies
// apart.
json children(const std::string& name, int n) {
    json out = json::array();
    for (int i = 0; i < n; ++i) out.push_back({{"name", name}, {"tag", std::to_string(i)}});
    return out;
}

// The effect has no delay, so the named group is started while the current one is still starting.
// That is what turns a group naming itself into endless recursion.
json startGroup(const std::string& group) {
    return {{"type", "method"}, {"method", {{"binding", "startEffectGroup"}}}, {"arguments", {group}}, {"params", json::object()}};
}

// Small layouts can describe endless or enormous builds. Each must stop at a limit, give exactly
// one report that names the place, and still leave "ok" built and its effect run.
TEST_F(LayoutAnimatorTest, LayoutsThatWouldBuildWithoutEndAreCutShortWithAReport) {
    struct Case {
        const char* what;
        json assets;   // beside the rect "ok"
        json effects;  // beside the counting method "ok" in "default"
        std::string path, message;  // the path begins so
    };
    auto group = [](const std::string& name, json kids, const char* type = "group", bool instantiate = false) {
        return json{{"name", name}, {"type", type}, {"instantiate", instantiate}, {"children", std::move(kids)}};
    };
    // Six levels of ten children: a hundred thousand rectangles from a couple of kilobytes.
    json wide = json::array({group("l0", children("l1", 10), "group", true)});
    // Fills in levels 1 to 4, odd ones as grids, so that both container types take part in the
    // count. Each level multiplies the number by ten: 10, 100, 1000, 10000 and finally 100000
    // rectangles.
    for (int level = 1; level < 5; ++level)
        wide.push_back(group("l" + std::to_string(level), children("l" + std::to_string(level + 1), 10), level % 2 ? "grid" : "group"));
    wide.push_back(rectAsset("l5", false, 2, 2));
    // A chain of 20 containers, each holding the next.
    json deep = json::array({group("d0", {{{"name", "d1"}}}, "group", true)});
    // With "ok" at index 0, container d0 is assets[1] and d16 is assets[17]. d16 is the
    // seventeenth in the chain, one more than the 16 allowed, hence the path expected below.
    for (int i = 1; i < 20; ++i) deep.push_back(group("d" + std::to_string(i), {{{"name", "d" + std::to_string(i + 1)}}}));
    deep.push_back(rectAsset("d20", false));
    // In the mutual case "h" is listed twice but must be reported once. In the last case "default"
    // starts "a", "a" starts "b", and "b" asks for "a" again, so the report names effects.a.
    const std::vector<Case> cases = {
        {"a group holding itself", {group("a", {{{"name", "a"}}}, "group", true)}, nullptr, "assets[1].children[0].name",
         "would contain itself"},
        {"a group and a grid holding each other",
         {group("g", {{{"name", "h"}}, {{"name", "h"}, {"tag", "2"}}}, "group", true), group("h", {{{"name", "g"}}}, "grid")},
         nullptr, "assets[2].children[0].name", "would contain itself"},
        {"containers 20 deep", deep, nullptr, "assets[17].children", "nest deeper than 16"},
        {"six levels of ten", wide, nullptr, "assets[5].children[", "more than 4096 objects"},
        {"a group starting itself at once", json::array(), {{"again", {startGroup("default")}}}, "effects.default",
         "starts itself"},
        {"two groups starting each other at once", json::array(),
         {{"toA", {startGroup("a")}}}, "effects.a", "starts itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::animator::DocumentReport::reset();
        reports.clear();
        json doc = {{"assets", json::array({rectAsset("ok")})}};
        for (const auto& a : c.assets) doc["assets"].push_back(a);
        doc["effects"]["default"] = {{"ok", {{{"type", "method"}, {"method", {{"binding", "count"}}}, {"params", json::object()}}}}};
        // Cases without effects hold null here and skip the loop; the others add their lists to
        // "default" beside "ok".
        if (c.effects.is_object())
            for (const auto& [list, effects] : c.effects.items()) doc["effects"]["default"][list] = effects;
        // Present in every case, but these two groups stay idle unless something in "default"
        // starts "a", as only the last case does.
        doc["effects"]["a"] = {{"toB", {startGroup("b")}}};
        doc["effects"]["b"] = {{"toA", {startGroup("a")}}};
        int counted = 0;
        DataBinding binding;
        binding["ok"]["count"] = std::function<void()>([&] { ++counted; });
        auto animator = Animator::createFromConfig(doc, binding, "game/config/animator/test/Endless.json");
        EXPECT_TRUE(animator->getDisplayObject("ok"));
        // A group that restarted itself even once would count higher here.
        EXPECT_EQ(counted, 1);  // "default" ran its effects once
        // countObjects counts display objects, the animator included, and not assets built from
        // the layout, so the bound leaves room for twice the limit.
        EXPECT_LE(countObjects(animator), 2 * static_cast<int>(core::animator::AnimatorContext::MAX_OBJECTS));
        ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(warnings());
        EXPECT_NE(reports[0].title.find(c.message), std::string::npos) << reports[0].title;
        EXPECT_EQ(reports[0].content.value("file", ""), "game/config/animator/test/Endless.json");
        // rfind with position 0 only matches at the front, which makes this a prefix test. The
        // table leaves open at which child the object limit is reached.
        EXPECT_EQ(reports[0].content.value("path", "").rfind(c.path, 0), 0u) << reports[0].content.dump();
    }
}

// Such values are valid JSON numbers, but multiplying two of them, as a relative size does with
// its container's, overflows a double to infinity. Everything derived from them must stay finite
// and within MAX_LAYOUT_VALUE.
TEST_F(LayoutAnimatorTest, HugeNumbersLeavePositionsSizesAndTweensFinite) {
    const double huge = 1e308;
    json rect = rectAsset("r");
    rect["width"] = huge;
    rect["rWidth"] = huge;
    rect["transformation"] = {{"rx", huge}, {"ry", -huge}, {"xScale", huge}};
    json group = {{"name", "g"}, {"type", "group"}, {"instantiate", true}, {"rWidth", huge}, {"height", 10},
                  {"children", {{{"name", "inner"}}}}};
    json doc = {{"assets", {rect, group, rectAsset("inner", false)}},
                {"effects",
                 {{"default",
                   {{"r", {{{"type", "transition"}, {"to", {{"rx", huge}, {"rotation", huge}}}, {"params", {{"time", 100}}}}}},
                    {"inner",
                     {{{"type", "transition"}, {"to", {{"rx", huge}}}, {"params", {{"time", huge}, {"iterations", huge}, {"delay", huge}}}}}}}}}}};
    auto animator = Animator::createFromConfig(doc);
    display->stage()->insert(animator);
    advance(500);
    for (const char* name : {"r", "g", "inner"}) {
        SCOPED_TRACE(name);
        // The registry entry is needed here and not just the display object, because
        // getDimensions() belongs to the asset's component.
        const auto* entry = animator->getAnimatorAsset(name);
        ASSERT_TRUE(entry && entry->animatorComponent);
        const auto& o = entry->animatorComponent->getDisplayObject();
        const auto size = entry->animatorComponent->getDimensions();
        for (double v : {o->x, o->y, o->xScale, o->rotation, size.width, size.height}) {
            EXPECT_TRUE(std::isfinite(v)) << v;
            // The absolute value matters: ry is negative, and a limit on the upper side alone
            // would let it through.
            EXPECT_LE(std::abs(v), core::animator::MAX_LAYOUT_VALUE);
        }
    }
    // The tween reached its bounded end.
    EXPECT_EQ(animator->getDisplayObject("r")->x, core::animator::MAX_LAYOUT_VALUE);
}

// The list of params is matched to the sequences by position: "start" gets 400 ms and one pass,
// "idle" gets 200 ms and no limit.
TEST_F(LayoutAnimatorTest, ASpriteOfNamedSequencesTakesAListOfParamsAndPlays) {
    json sprite = {{"name", "s"}, {"type", "sprite"}, {"instantiate", true}, {"filename", "test.none"}, {"scale", 2},
                   {"sequenceData", {{{"name", "start"}, {"start", 1}, {"count", 4}}, {{"name", "idle"}, {"start", 5}, {"count", 2}}}}};
    json doc = {{"assets", {sprite}},
                {"effects", {{"default", {{"s", {{{"type", "sprite"}, {"params", {{{"time", 400}, {"iterations", 1}, {"delay", 100}}, {{"time", 200}}}}}}}}}}}};
    auto animator = Animator::createFromConfig(doc);
    display->stage()->insert(animator);
    auto shown = std::dynamic_pointer_cast<core::animator::BasicSprite>(animator->getDisplayObject("s"));
    ASSERT_TRUE(shown);
    const auto& sequences = shown->sprite()->sequences();
    ASSERT_EQ(sequences.size(), 2u);
    EXPECT_EQ(sequences[0].time, 400);
    EXPECT_EQ(sequences[0].loopCount, 1);
    EXPECT_EQ(sequences[1].time, 200);
    EXPECT_EQ(sequences[1].loopCount, 0);  // no iterations: endless
    // The delay of 100 puts the end of the first sequence at 500. At 450 it is still playing, and
    // at 550 it has finished.
    advance(450);
    EXPECT_TRUE(animator->getDisplayObject("s"));  // started at 100, plays 400 ms
    advance(100);
    EXPECT_FALSE(animator->getDisplayObject("s"));  // finished and removed
    EXPECT_TRUE(warnings("Animator:").empty()) << ::testing::PrintToString(warnings());
}

// The counts grow from far too many frames, through one close to the top of a 32-bit integer, to
// one no integer type can hold. The last must be compared as a double, since converting it to an
// integer first is undefined in C++.
TEST_F(LayoutAnimatorTest, SpritesWithMoreFramesThanTheBoundAreRefused) {
    for (double count : {2e7, 2e9, 1e300}) {
        SCOPED_TRACE(count);
        core::animator::DocumentReport::reset();
        reports.clear();
        json sprite = {{"name", "s"}, {"type", "sprite"}, {"instantiate", true}, {"filename", "test.none"},
                       {"sequenceData", {{"count", count}}}};
        json doc = {{"assets", {sprite, rectAsset("ok")}}, {"effects", {{"default", {{"s", {{{"type", "sprite"}, {"params", {{"time", 100}}}}}}}}}}};
        auto animator = Animator::createFromConfig(doc, {}, "x.json");
        EXPECT_FALSE(animator->getDisplayObject("s"));
        EXPECT_TRUE(animator->getDisplayObject("ok"));
        // Only the first report is pinned down. The effect on "s" has no object to act on, so the
        // number of reports is left open.
        ASSERT_FALSE(reports.empty());
        EXPECT_NE(reports[0].title.find("more than 1024 frames"), std::string::npos) << reports[0].title;
        EXPECT_EQ(reports[0].content.value("path", ""), "assets[0].sequenceData");
    }
}

// The images really are absent in both rounds. "live" must say nothing, while "dev" must name each
// file once, although "a" and "b" share one and the layout is loaded twice.
TEST_F(LayoutAnimatorTest, MissingImagesAndSheetsAreReportedOncePerFileInDevelopmentBuilds) {
    json doc = {{"assets",
                 {{{"name", "a"}, {"type", "image"}, {"instantiate", true}, {"filename", "game/assets/img/missing.png"}},
                  {{"name", "b"}, {"type", "image"}, {"instantiate", true}, {"filename", "game/assets/img/missing.png"}},
                  {{"name", "s"}, {"type", "sprite"}, {"instantiate", true}, {"filename", "missing.sheet"}}}},
                {"effects", {{"default", {{"s", {{{"type", "sprite"}, {"params", {{"time", 100}}}}}}}}}}};
    for (const char* environment : {"live", "dev"}) {
        SCOPED_TRACE(environment);
        core::helper::debugHelper::setEnvironment(environment);
        core::animator::DocumentReport::reset();
        reports.clear();
        for (int i = 0; i < 2; ++i) {
            auto animator = Animator::createFromConfig(doc, {}, "game/config/animator/test/Missing.json");
            // A missing file costs the picture but not the object, so code that looks it up by
            // name goes on working.
            EXPECT_TRUE(animator->getDisplayObject("a") && animator->getDisplayObject("b") && animator->getDisplayObject("s"));
        }
        std::vector<std::string> files;
        for (const auto& r : reports) {
            EXPECT_EQ(r.title, "Trying to load non-existing image");
            EXPECT_EQ(r.content.value("file", ""), "game/config/animator/test/Missing.json");
            // For the sprite the reported image is a path built from its name: the dot in
            // "missing.sheet" becomes a folder separator, below the effect image folder and with
            // .png added.
            files.push_back(r.content.value("image", ""));
        }
        if (std::string(environment) == "live") EXPECT_TRUE(files.empty());
        else
            EXPECT_EQ(files, (std::vector<std::string>{"game/assets/img/missing.png", "game/assets/img/effect/missing/sheet.png"}));
    }
    // The environment is a global setting, and the loop ends on "dev", so it is put to "live" for
    // the tests that follow.
    core::helper::debugHelper::setEnvironment("live");
}

}  // namespace
