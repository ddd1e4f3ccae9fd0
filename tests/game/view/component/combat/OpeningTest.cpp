// The combat screen's opening on the manual clock: the versus intro, the arena built step by step,
// the hand-over to the combat controller, the rejoin of a running combat, and a cancel by a resume
// after a long absence; the background's rock crash and the lava distortion's formula.
#include <functional>
#include <map>
#include <optional>

#include "CombatViewFixture.h"

#include "core/SuspendResumeHandler.h"
#include "core/animator/Animator.h"
#include "core/widget/Text.h"
#include "game/controller/combat/Controls.h"
#include "game/view/component/combat/Background.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/BuildUp.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/Enemy.h"
#include "game/view/component/combat/Intro.h"
#include "game/view/component/combat/Self.h"
#include "game/view/component/combat/TurnCountdown.h"
#include "game/view/component/combat/TurnInfo.h"
#include "game/view/component/combat/avatar/Abstract.h"
#include "game/view/effect/Sprite.h"
#include "game/view/effect/combat/background/LavaLines.h"
#include "game/view/shader/combat/background/LavaDistortion.h"
#include "gameconfig.h"
#include "platform/display/Display.h"

namespace {

using namespace combatviewtest;
namespace view = game::view::component::combat;
using game::view::shader::combat::background::LavaDistortion;

// What the combat controller hears of the opening, with the clock time of each call.
struct RecordingControls : game::controller::combat::Controls {
    // Must be set before the first report arrives, because calling an empty std::function throws.
    // The fixture points it at its own clock.
    std::function<double()> now;
    // Kept in the order of arrival, so the tests can check the sequence as well as the times.
    std::vector<std::pair<std::string, double>> calls;
    void animationComplete() override { calls.emplace_back("animationComplete", now()); }
    void preparationDone() override { calls.emplace_back("preparationDone", now()); }
    void startRoundTicker(std::optional<int>) override {}
    void stopRoundTicker() override {}
    // Both turn starts call their Done at once, so a caller that waits for it goes on within the
    // same call and adds no time of its own.
    void startOwnTurn(game::controller::combat::screen::Done done) override { done(); }
    void startEnemyTurn(game::controller::combat::screen::Done done) override { done(); }
    void tutorialTrigger(const std::string&, const nlohmann::json&) override {}
    void setTutorialExpectedAction(const nlohmann::json&) override {}
    void disconnectCombat() override {}
    void resultComplete() override {}
    std::string emoteText(const std::string&, const std::string&) override { return ""; }
    // Leaves out the times, so that a test can compare the sequence alone.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, at] : calls) out.push_back(name);
        return out;
    }
};

// Puts the whole combat screen together by hand and runs its opening against the manual clock.
// build() makes either a new combat with an intro or a running one; a test then calls startIntro()
// and run() and watches the views with timeWhen() or advance(). The recording controls show when
// the opening hands over. Combat model, current controls and suspend handler are global, so
// TearDown clears all three.
class OpeningTest : public CombatViewTest {
protected:
    void SetUp() override {
        CombatViewTest::SetUp();
        controls.now = [this] { return now(); };
        game::controller::combat::Controls::setCurrent(&controls);
    }
    void TearDown() override {
        // The opening goes first, while the controls and the handler it may still use are in
        // place. The controls are a member of this fixture, so the global pointer to them has to
        // be cleared before the fixture ends.
        buildUp.reset();
        game::controller::combat::Controls::setCurrent(nullptr);
        core::suspendResumeHandler().reset();
        game::model::Combat::instance().clear();
        CombatViewTest::TearDown();
    }

    // The views of the combat screen as the scene lays them out, over the shared combat model
    // (the opening reads whether the combat runs from it). A new combat starts in round 1.
    void build(bool newCombat, bool ownTurn = true) {
        auto record = testsupport::modelFixture("combatInit");
        if (newCombat) {
            // Round 1 without a running turn ticker makes the model count as not yet running, and
            // that decides between the full opening and the rejoin. The assertion after init
            // checks that the record had this effect.
            record["round"] = 1;
            record.erase("turnForceTicker");
        }
        // The number in the record is not the index used for model.character(): 2 gives the turn
        // to the player here, although the player's view is made from character(1).
        record["characterTurn"] = ownTurn ? 2 : 1;
        auto& model = game::model::Combat::instance();
        model.ownedHero = nullptr;
        model.init(record);
        // A fatal assertion needs a function that returns void, which is why build() hands its
        // results over in members.
        ASSERT_EQ(model.running, !newCombat);
        const double cx = centreX(), cy = engine->display().contentHeight() / 2;
        // The layers are stacked in the order of insertion, so the intro lies above the interface,
        // the animations, the heroes and the background.
        for (auto* layer : {&background, &heroes, &animation, &interface, &introLayer}) {
            *layer = platform::Group::create();
            stage()->insert(*layer);
        }
        endTurn = view::EndTurn::create(model, model.self);
        // The place has to be set before the opening is created, because for a new combat the
        // creation already moves the button 500 points to the right of it.
        endTurn->x = cx + 360;
        endTurn->y = cy - 113;
        interface->insert(endTurn);
        countdown = view::TurnCountdown::create(model.round);
        // As a child of the button, the countdown moves and scales along with it.
        endTurn->insert(countdown);
        banner = view::TurnInfo::create();
        interface->insert(banner);
        lava = view::Background::create();
        background->insert(lava);
        battlefield = view::Battlefield::create(model);
        background->insert(battlefield);
        own = view::Self::create(animation, battlefield, model.character(1));
        enemy = view::Enemy::create(animation, battlefield, model.character(2));
        for (auto& side : {std::static_pointer_cast<view::Character>(own), std::static_pointer_cast<view::Character>(enemy)}) {
            side->x = cx - 512;
            heroes->insert(side);
        }
        view::BuildUp::Views views{introLayer, endTurn, countdown, banner, lava, battlefield, {own, enemy}};
        // Comes last, since it needs all the views. For a new combat it hides them at once, so
        // they must not be expected visible after build() has returned.
        buildUp = view::BuildUp::create(model.character(1), model.character(2), views);
        stage()->insert(buildUp);
    }
    // A fresh engine with the recording controls and a suspend/resume handler of its own.
    std::shared_ptr<core::SuspendResumeHandler> restartWithHandler() {
        // Has to run before build(), as views of the old engine are of no use in the new one. The
        // handler that is returned is also the one installed globally, so a test can play suspend
        // and resume on it directly.
        restart(1365);
        controls.calls.clear();
        controls.now = [this] { return now(); };
        game::controller::combat::Controls::setCurrent(&controls);
        auto handler = core::SuspendResumeHandler::create({}, nullptr, nullptr);
        core::suspendResumeHandler() = handler;
        return handler;
    }
    // Runs the clock in 10 ms steps until `done` holds; the time it held first, or none.
    std::optional<double> timeWhen(const std::function<bool()>& done, double limitMs = 20000) {
        // The condition is tested before the clock moves, so one that already holds gives the
        // current time. The result is a clock reading with a precision of 10 ms, not the time
        // waited.
        for (double waited = 0; waited <= limitMs; waited += 10) {
            if (done()) return now();
            advance(10);
        }
        return std::nullopt;
    }
    // Whether a touch on the middle of the screen reaches the own avatar's surface under the blocker.
    bool blockerSwallows() const { return buildUp->touchBlocker() && !buildUp->touchBlocker()->isRemoved(); }

    RecordingControls controls;
    std::shared_ptr<platform::Group> background, heroes, animation, interface, introLayer;
    std::shared_ptr<view::EndTurn> endTurn;
    std::shared_ptr<view::TurnCountdown> countdown;
    std::shared_ptr<view::TurnInfo> banner;
    std::shared_ptr<view::Background> lava;
    std::shared_ptr<view::Battlefield> battlefield;
    std::shared_ptr<view::Self> own;
    std::shared_ptr<view::Enemy> enemy;
    std::shared_ptr<view::BuildUp> buildUp;
};

TEST(LavaDistortionRule, SamplesTheImageAtTheWanderingPoint) {
    struct Case {
        double u, v, t, su, sv;
    };
    // t = 0 at the origin: (sin 0 + cos 0 + sin 0) 0.01 and (cos 0 + sin 0 + sin 0) 0.02.
    const Case cases[] = {{0, 0, 0, 0.01, 0.02},
                          {0.5, 0.25, 0, 0.5 + (std::sin(0.5) + std::cos(1.5) + std::sin(2.0)) * 0.01,
                           0.25 + (std::cos(0.5) + std::sin(0.25) + std::sin(1.5)) * 0.02},
                          {0, 0, M_PI / 2, 0 + (1 + std::cos(M_PI / 2) + 1) * 0.01, (std::cos(M_PI / 2) + 1 + 1) * 0.02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.u) + "," + std::to_string(c.v) + " at " + std::to_string(c.t));
        // At the origin with t = π/2 the sines of t are 1 and the cosine is 0, so the sums are 2
        // and the point moves by 0.02 and 0.04.
        const auto s = LavaDistortion::samplePoint(c.u, c.v, c.t);
        EXPECT_NEAR(s.u, c.su, 1e-12);
        EXPECT_NEAR(s.v, c.sv, 1e-12);
    }
    // The wobble never exceeds 0.03 of the width and 0.06 of the height.
    for (double t = 0; t < 20; t += 0.37)
        for (double u = 0; u <= 1; u += 0.1) {
            const auto s = LavaDistortion::samplePoint(u, 1 - u, t);
            // Three terms of at most 1 each, times 0.01 across and 0.02 down, give the limits 0.03
            // and 0.06; the tiny addition only covers rounding.
            EXPECT_LE(std::abs(s.u - u), 0.03 + 1e-12);
            EXPECT_LE(std::abs(s.v - (1 - u)), 0.06 + 1e-12);
        }
    EXPECT_EQ(LavaDistortion::fullName(), "filter.vantorel.lavaDistortion");
}

TEST_F(OpeningTest, TheRocksLandTogetherAt300msAndTheCrashCallsBackOnceAt1000ms) {
    build(false);
    // A separate background, so that the crash is started by this test alone and not by the
    // opening that build() made.
    auto bg = view::Background::create();
    stage()->insert(bg);
    const auto& rocks = view::Background::rocks();
    EXPECT_DOUBLE_EQ(view::Background::bouncePeak(rocks[0]), -52.95);
    EXPECT_DOUBLE_EQ(view::Background::bouncePeak(rocks[3]), 409.6);
    // rock() counts from 1 and the table from 0, hence the shift by one here and below.
    for (int i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(bg->rock(i)->y, rocks[i - 1].startY) << "rock " << i;
    int calls = 0;
    const double start = now();
    bg->animateRocks([&] { ++calls; });
    advance(290);
    for (const auto& s : bg->hitSprites()) EXPECT_EQ(s->alpha, 0) << "no hit before the landing";
    advance(20);
    // Landed: every rock at its end, the hit sprites and both flashes going.
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(bg->rock(i)->y, rocks[i - 1].endY, 1.5) << "rock " << i;
    ASSERT_EQ(bg->hitSprites().size(), 3u);
    for (const auto& s : bg->hitSprites()) EXPECT_EQ(s->alpha, 1);
    advance(60);
    EXPECT_GT(bg->screenFlash()->alpha, 0.2);
    // The bounce peak half way through it.
    advance(650 - (now() - start));
    // The bounce lasts from 300 to 1000 ms, so its middle is at 650. The advance above is worked
    // out from the start time and therefore does not add up earlier steps.
    EXPECT_NEAR(bg->rock(4)->y, view::Background::bouncePeak(rocks[3]), 2);
    EXPECT_EQ(calls, 0);
    const auto settled = timeWhen([&] { return calls > 0; }, 2000);
    ASSERT_TRUE(settled.has_value());
    // Within a frame of the 1000 ms (tweens end on frame ticks).
    EXPECT_NEAR(*settled - start, 1000, 34);
    EXPECT_EQ(calls, 1) << "one callback for the four rocks";
    EXPECT_EQ(bg->rock(1), nullptr) << "the darkened rocks go";
    EXPECT_EQ(bg->rock(3), nullptr);
    // Rocks 2 and 4 stay as part of the arena, while 1 and 3 were only there for the crash.
    EXPECT_NEAR(bg->rock(2)->y, rocks[1].endY, 0.01);
    EXPECT_TRUE(bg->screenFlash()->isRemoved()) << "the flashes are over";
    advance(3000);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(bg->hitSprites().empty()) << "the hit sprites went when they had played";
}

TEST_F(OpeningTest, ANewCombatBuildsTheArenaAfterTheIntroAndReportsReadinessAfterTheBanner) {
    build(true);
    ASSERT_NE(buildUp->intro(), nullptr);
    for (const platform::DisplayObjectPtr& v : std::initializer_list<platform::DisplayObjectPtr>{lava, own, enemy, endTurn, countdown, banner})
        EXPECT_EQ(v->alpha, 0);
    const double endTurnHome = centreX() + 360;
    // The button waits 500 points to the right at double size, and its landing is later recognised
    // by both values having come down.
    EXPECT_DOUBLE_EQ(endTurn->x, endTurnHome + 500);
    EXPECT_DOUBLE_EQ(endTurn->xScale, 2);
    int completions = 0;
    buildUp->startIntro();
    // run() is called while the intro is still playing; the arena waits for the intro by itself.
    buildUp->run([&] { ++completions; });
    ASSERT_NE(buildUp->intro()->animator(), nullptr) << "the versus intro plays";
    EXPECT_TRUE(blockerSwallows());

    std::map<std::string, double> at;
    // Each call continues from where the clock stopped at the one before, so the events must be
    // recorded in the order they happen. One that is already over would get the current time
    // instead of its own.
    auto record = [&](const std::string& what, const std::function<bool()>& held) {
        auto t = timeWhen(held);
        ASSERT_TRUE(t.has_value()) << what;
        at[what] = *t;
    };
    record("lava", [&] { return lava->lavaImage()->filter().has_value(); });
    record("lava in", [&] { return lava->alpha >= 1; });
    record("rocks landed", [&] { return lava->hitSprites().size() == 3 && lava->hitSprites()[0]->alpha == 1; });
    record("rocks settled", [&] { return lava->rock(1) == nullptr; });
    // Checked without moving the clock, so the avatars have to appear in the very step in which
    // the rocks settle.
    EXPECT_EQ(own->alpha, 1) << "the avatars come with the settled rocks";
    record("button moves", [&] { return endTurn->x < endTurnHome + 500; });
    record("button landed", [&] { return endTurn->x <= endTurnHome && endTurn->xScale <= 1; });
    record("banner", [&] { return banner->text() != nullptr; });
    record("ready", [&] { return !controls.calls.empty(); });

    // A plain clock reading and not a difference: nothing advances the clock before the intro
    // starts. The lava then takes 1500 ms to fade in, which gives the 5500 below.
    EXPECT_NEAR(at["lava"], 4000, 10);
    EXPECT_EQ(lava->lavaImage()->filter()->name, "filter.vantorel.lavaDistortion");
    EXPECT_NEAR(at["lava in"], 5500, 20);
    EXPECT_NEAR(at["rocks landed"] - at["lava in"], 300, 20);
    // Together with the 300 ms fall this makes the 1000 ms of the whole crash.
    EXPECT_NEAR(at["rocks settled"] - at["rocks landed"], 700, 20);
    // The opponent's avatar starts 800 ms after the player's; the button moves when it is done.
    const double avatar = view::avatar::Abstract::BUILDUP_MS;
    EXPECT_NEAR(at["button moves"] - at["rocks settled"], 800 + avatar, 40);
    EXPECT_NEAR(at["button landed"] - at["button moves"], 300, 20);
    EXPECT_EQ(audio->count("K4_Action_Button_Land_01"), 1);
    // The piles fall and the hands are dealt; then the banner of the player's turn plays its
    // 1500 ms, and readiness comes only after it.
    EXPECT_GT(at["banner"], at["button landed"]);
    // Readiness is measured from the banner, because the time for piles and hands before it is not
    // fixed here.
    EXPECT_NEAR(at["ready"] - at["banner"], 1500, 40);
    EXPECT_EQ(controls.names(), (std::vector<std::string>{"animationComplete", "preparationDone"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(blockerSwallows()) << "the screen takes touches again";
    EXPECT_EQ(countdown->alpha, 1);
    for (const char* sound : {"K4_spielfeld_collision_01", "K4_Little_Cards_01_v01", "K4_Card_Dealing_01"})
        EXPECT_EQ(audio->count(sound), 1) << sound;
    // A further 5 seconds would bring out a timer left behind that reports a second time.
    advance(5000);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(controls.calls.size(), 2u);
}

TEST_F(OpeningTest, TheIntroShowsBothNamesAndItsLayoutRemovesItself) {
    build(true);
    // Set after build(), so the test also shows that the intro takes the account over no earlier
    // than at its start.
    game::model::Combat::instance().enemyAccount = {"Rook", 5};
    buildUp->startIntro();
    // Holding the pointer keeps the object alive after the intro has let go of it, so that its
    // removal can still be asked for at the end.
    auto animator = buildUp->intro()->animator();
    ASSERT_NE(animator, nullptr);
    advance(600);
    std::vector<std::string> texts;
    // The type is spelled out because the lambda calls itself through this variable. It descends
    // into groups and collects texts in drawing order.
    std::function<void(const platform::DisplayObjectPtr&)> walk = [&](const platform::DisplayObjectPtr& o) {
        if (auto t = std::dynamic_pointer_cast<core::widget::Text>(o)) texts.push_back(t->text);
        if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
            for (const auto& c : g->children()) walk(c);
    };
    walk(animator);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Rook"), texts.end()) << "the opponent's name";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "5"), texts.end()) << "the opponent's level";
    // The layout closes itself (2500 ms, then its close group) and takes the animator away.
    advance(3600);
    EXPECT_EQ(buildUp->intro()->animator(), nullptr);
    EXPECT_TRUE(animator->isRemoved());
}

TEST_F(OpeningTest, TheDevelopmentNameGoesWithTheIntro) {
    // A copy of the whole configuration, put back at the end, since the loop changes the global
    // one.
    const auto saved = gameconfig();
    for (const char* environment : {"dev", "live"}) {
        SCOPED_TRACE(environment);
        // Set before the build, because the name is created together with the intro and only
        // outside the live environment.
        gameconfig().environment = environment;
        restart(1365);
        controls.now = [this] { return now(); };
        game::controller::combat::Controls::setCurrent(&controls);
        build(true);
        auto name = buildUp->intro()->accountNameText();
        if (std::string(environment) == "live") {
            EXPECT_EQ(name, nullptr);
            continue;
        }
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text, "Unknown") << "no lobby account";
        // The name hangs on the stage and not in the intro's layer, so it does not vanish with
        // that layer by itself; the intro has to remove it in both ways it can end.
        EXPECT_EQ(name->parent(), stage());
        // The layout's end takes it away; so does the intro's removal before that end.
        buildUp->startIntro();
        advance(3500);
        EXPECT_TRUE(name->isRemoved()) << "gone with the intro's layout";
        build(true);
        name = buildUp->intro()->accountNameText();
        ASSERT_NE(name, nullptr);
        // Removes the layer with the intro in it before the layout was started, so the layout's
        // end cannot be what takes the name away.
        introLayer->removeSelf();
        EXPECT_TRUE(name->isRemoved()) << "gone with the intro";
    }
    installGameconfig(saved);
}

TEST_F(OpeningTest, ARunningCombatIsInPlaceAtOnceAndReportsReadinessInTheSameCall) {
    build(false, false);
    EXPECT_EQ(buildUp->intro(), nullptr) << "no intro for a rejoin";
    int completions = 0;
    // Called although there is no intro, so it has to do nothing in that case.
    buildUp->startIntro();
    buildUp->run([&] { ++completions; });
    // The clock has not moved since run(), so both reports and the completion must have come
    // within that call.
    EXPECT_EQ(controls.names(), (std::vector<std::string>{"animationComplete", "preparationDone"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(blockerSwallows());
    // The banner is left out, because it is still animated for a running combat and is looked at
    // 100 ms later.
    for (const platform::DisplayObjectPtr& v : std::initializer_list<platform::DisplayObjectPtr>{lava, own, enemy, endTurn, countdown})
        EXPECT_EQ(v->alpha, 1);
    for (int i : {2, 4}) EXPECT_DOUBLE_EQ(lava->rock(i)->y, view::Background::rocks()[i - 1].endY);
    EXPECT_EQ(lava->rock(1), nullptr);
    EXPECT_DOUBLE_EQ(endTurn->x, centreX() + 360) << "the button is at its place, unscaled";
    EXPECT_DOUBLE_EQ(endTurn->xScale, 1);
    EXPECT_TRUE(lava->lavaImage()->filter().has_value());
    // The piles still fill with their sound; the cards are dealt without one; the opponent's banner plays.
    EXPECT_EQ(audio->count("K4_Little_Cards_01_v01"), 1);
    EXPECT_EQ(audio->count("K4_Card_Dealing_01"), 0);
    EXPECT_EQ(audio->count("K4_spielfeld_collision_01"), 0);
    advance(100);
    EXPECT_GT(banner->alpha, 0) << "the active side's banner";
}

TEST_F(OpeningTest, AResumeWithReloadStopsTheOpeningWithoutReadinessAndFreesTheScreen) {
    struct Case {
        const char* when;
        double atMs;
    };
    // In the intro, while the rocks fall, while the banner plays.
    const Case cases[] = {{"intro", 1000}, {"rocks", 5600}, {"banner", 9800}};
    // 5600 ms lies between the end of the lava fade at 5500 and the landing of the rocks at 5800,
    // so the second case stops the rocks in mid-fall.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        auto handler = restartWithHandler();
        build(true);
        int completions = 0;
        buildUp->startIntro();
        buildUp->run([&] { ++completions; });
        advance(c.atMs);
        handler->onSuspend();
        auto* clock = engine->runtime().manualClock();
        // Moves the wall clock without running any timers. Taking off the seconds run so far gives
        // the old start, and adding 31 makes the resume appear 31 seconds after the suspend. At
        // 5600 ms, 5 whole seconds are taken off.
        clock->setEpochStart(clock->epochSeconds() - static_cast<std::int64_t>(now() / 1000) + 31);
        handler->onResume();
        EXPECT_TRUE(buildUp->isCancelled());
        EXPECT_FALSE(blockerSwallows()) << "touches reach the screen again";
        // Longer than the rest of the opening from any of the three moments, so a step that was
        // not cancelled would show.
        advance(20000);
        EXPECT_TRUE(controls.calls.empty()) << "neither animationComplete nor clientReady";
        EXPECT_EQ(completions, 0);
        EXPECT_NE(lava->rock(2), nullptr);
        core::suspendResumeHandler().reset();
    }
    // A short absence changes nothing.
    auto handler = restartWithHandler();
    build(true);
    // run() takes an empty completion, and here it runs without the intro having been started.
    buildUp->run(nullptr);
    advance(1000);
    handler->onSuspend();
    // Resumed at the same clock time, so the absence is zero and the opening must go on to its
    // readiness.
    handler->onResume();
    EXPECT_FALSE(buildUp->isCancelled());
    ASSERT_TRUE(timeWhen([&] { return !controls.calls.empty(); }).has_value());
}

TEST_F(OpeningTest, RemovingTheOpeningCancelsIt) {
    build(true);
    buildUp->run(nullptr);
    // In the middle of the lava fade from 4000 to 5500 ms, so an alpha below 1 after another 20
    // seconds proves that the running fade was stopped, not only the later steps.
    advance(4500);
    buildUp->removeSelf();
    advance(20000);
    EXPECT_TRUE(controls.calls.empty());
    EXPECT_LT(lava->alpha, 1) << "the lava fade stopped where it was";
}

}  // namespace
