// The developer sandbox through the real client against the devserver, headless: reached from the
// city's "Test" button in a development build, every button pressed by a synthetic tap, the two
// test screens and back, the combat result scene over the sandbox's picture; and no route to any
// of it in a live build.
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "HttpServer.h"
#include "core/ClassRegistry.h"
#include "core/animator/Animator.h"
#include "core/application/view/Manager.h"
#include "core/widget/Text.h"
#include "game/Application.h"
#include "game/model/Events.h"
#include "game/model/Pvp.h"
#include "game/model/card/combat/Active.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/element/button/Text.h"
#include "game/view/element/card/Big.h"
#include "game/view/element/card/Combat.h"
#include "game/view/element/card/Compact.h"
#include "game/view/scene/AbstractWithBars.h"
#include "game/view/scene/City.h"
#include "game/view/scene/Sandbox.h"
#include "game/view/scene/combat/Result.h"
#include "game/view/scene/sandbox/Battlefield.h"
#include "game/view/scene/sandbox/CardSize.h"
#include "support/ClientRoad.h"
#include "support/GlContext.h"

namespace {

// Drives the real client through the sandbox screens with injected touches and checks card values,
// models and scene names after each step. Set-up only prepares the client's identifier, the server
// and the account; each test starts the client itself through reachCity(), so it can still change
// the configuration first. After that, time moves only when a test pumps or advances the engine.
// Scenes are fetched with current<T>() and fetched again after each return to the sandbox before
// its buttons are used.
class SandboxRoad : public testsupport::ClientRoad {
protected:
    SandboxRoad() : ClientRoad("sandbox-road") {}
    void SetUp() override {
        ClientRoad::SetUp();
        writeIdentifier("device-s");
        drawn = true;
        startServer();
        // The account carries the identifier written above, so the client that starts later
        // belongs to it.
        server->lobby().addAccount("device-s", {{12, "Sif", "de", 696}});
    }
    // Starts the client, so anything that depends on the configuration must be set before this
    // call. A failed assertion here leaves only this helper and not the calling test, which is why
    // callers that use the city check it for null.
    void reachCity() {
        try {
            startClient();
        } catch (const std::exception& e) {
            ORV_NO_GL_CONTEXT(e.what());
        }
        // The order of the conditions matters: current() dereferences game(), so the null check
        // has to come first. The scene name alone is not enough, as current() also asks for a
        // loaded scene.
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() == "game.city" && current<game::view::scene::City>(); },
                              15000))
            << scene();
        advance(400);
    }
    // Runs the engine in steps of 10 ms instead of one leap, so that delays which start one
    // another get their turns. The time is rounded up to whole steps: 25 ms gives three steps, 30
    // ms, and 0 gives none.
    void advance(double ms) {
        for (double t = 0; t < ms; t += 10) engine->runtime().advance(10);
    }
    // The cast is unchecked and relies on the running application being the game's. Without an
    // application the result is null, which the first wait in reachCity() depends on.
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    // Gives null in place of a half-ready scene: when the name lacks the "game." prefix, when the
    // scene is of another type, or when it is not loaded yet. "game.combat.result" is looked up as
    // "combat.result". This makes it usable directly as a waiting condition.
    template <class T>
    std::shared_ptr<T> current() const {
        auto name = scene();
        const std::string prefix = "game.";
        if (name.rfind(prefix, 0) != 0) return nullptr;
        auto s = std::dynamic_pointer_cast<T>(game()->view->getScene(name.substr(prefix.size())));
        return s && s->isLoaded ? s : nullptr;
    }
    // Touches the middle of the object's bounds, so bounds from 100 to 160 give x = 130. The touch
    // is given by position and not by object, so the button must really be reachable at that
    // point. The engine runs 30 ms between press and release and 10 ms after it.
    void tap(const platform::DisplayObjectPtr& object) {
        ASSERT_TRUE(object);
        const auto b = object->contentBounds();
        const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        engine->display().input().injectTouch("began", x, y);
        engine->runtime().advance(30);
        engine->display().input().injectTouch("ended", x, y);
        engine->runtime().advance(10);
    }
    // The text button of the scene's view with that label.
    std::shared_ptr<game::view::element::button::Text> textButton(const platform::DisplayObjectPtr& root, const std::string& label) {
        // Searches depth first and returns the first match in child order. The label is compared
        // with the button's options, and a null root simply ends in null.
        if (auto b = std::dynamic_pointer_cast<game::view::element::button::Text>(root); b && b->options.text == label) return b;
        if (auto g = std::dynamic_pointer_cast<platform::Group>(root))
            for (const auto& c : g->children())
                if (auto found = textButton(c, label)) return found;
        return nullptr;
    }
    std::string shot(const std::string& name) { return saveShot("sandbox-screens", name); }
    std::size_t errorReports() const { return server->callsOf("Error.log").size(); }
};

TEST_F(SandboxRoad, EveryButtonOfTheSandboxAndItsTestScreensWorks) {
    reachCity();
    auto city = current<game::view::scene::City>();
    ASSERT_NE(city, nullptr);
    auto test = textButton(city->view(), "Test");
    ASSERT_NE(test, nullptr);
    // The press event is raised directly here; the sandbox's own buttons further down get real
    // touches.
    test->triggerPressEvent();
    ASSERT_TRUE(pumpUntil([&] { return current<game::view::scene::Sandbox>() != nullptr; })) << scene();
    advance(300);
    auto sandbox = current<game::view::scene::Sandbox>();
    // The count is taken before the first button, so that reports from the start of the client do
    // not matter in the comparison at the end.
    const auto reportsBefore = errorReports();
    shot("sandbox");
    auto card = sandbox->testCard();
    auto view = sandbox->battlefieldCard();
    ASSERT_TRUE(card && view);
    // The health of 9 is the base of the numbers that follow: 9 - 10 stops at 0, 0 + 10 stops at
    // 9, and 9 + 2 gives 11 because the buff raises the maximum too.
    EXPECT_EQ(card->current.hp.get(), 9);
    EXPECT_EQ(sandbox->selectedElement(), "fire");
    // A missing label ends only this lambda, not the test; the trace names the button in each
    // failure inside it.
    auto press = [&](const std::string& label, double thenMs = 100) {
        SCOPED_TRACE(label);
        auto b = sandbox->buttons().find(label);
        ASSERT_NE(b, sandbox->buttons().end());
        tap(b->second);
        advance(thenMs);
    };

    // The card's health: 10 damage half a second after the impact, never below 0; 10 healing never
    // above the maximum; a buff of 2 on health and damage once its impact is done.
    press("Damage", 400);
    // The tap adds 10 ms after the release, so 410 ms have passed since then. The next advance
    // makes it 610, and the half second of the delay lies between the two checks.
    EXPECT_EQ(card->current.hp.get(), 9) << "not yet";
    advance(200);
    EXPECT_EQ(card->current.hp.get(), 0);
    press("Heal", 200);
    EXPECT_EQ(card->current.hp.get(), 9);
    press("Buff", 1500);
    EXPECT_EQ(card->current.hp.get(), 11);
    EXPECT_EQ(card->max.hp.get(), 11);
    EXPECT_EQ(card->current.damage.get(), 2);
    EXPECT_EQ(card->max.damage.get(), 2);
    // These buttons have no value checked here; what they must not do is report an error, which
    // the last line of the test counts.
    for (const char* label : {"Death", "Spawn", "Trigger", "Flip", "Impact"}) press(label, 1500);
    press("Stun", 1500);
    EXPECT_GE(card->stunned.get(), 1);
    EXPECT_NE(view->decoration("freeze"), nullptr);
    // A second press after the buttons' press lock switches it back.
    press("Vergiften", 1000);
    EXPECT_TRUE(card->poisoned.get());
    press("Vergiften", 1000);
    EXPECT_FALSE(card->poisoned.get());
    press("Aura", 500);
    EXPECT_TRUE(card->aura.get());

    // The models of the running game.
    auto pvp = game()->getModel<game::model::Pvp>("pvp");
    auto events = game()->getModel<game::model::Events>("events");
    ASSERT_TRUE(pvp && events);
    // The label and the state it sets differ: "PvP Level" must give "LevelMatching". "None" is a
    // real string in the optional, not an empty optional.
    const std::pair<const char*, const char*> states[] = {
        {"PvP Primary", "Primary"}, {"PvP Level", "LevelMatching"}, {"PvP AI", "AI"}, {"PvP None", "None"}};
    for (const auto& [label, state] : states) {
        press(label);
        EXPECT_EQ(pvp->state.get(), std::optional<std::string>(state)) << label;
    }
    press("Queue good");
    EXPECT_TRUE(pvp->isQueueHealthy.get());
    press("Queue bad");
    EXPECT_FALSE(pvp->isQueueHealthy.get());
    press("Waiting time");
    EXPECT_EQ(pvp->estimatedWaitingTime.get(), 60);
    press("Happy Hour");
    EXPECT_TRUE(events->isActive("pvpHappyHour"));
    press("Season");
    EXPECT_TRUE(events->isActive("seasonEnding"));

    press("Animator", 1500);
    ASSERT_NE(sandbox->resultAnimator(), nullptr);
    shot("sandbox-animator");
    press("Animator", 600);
    EXPECT_EQ(sandbox->resultAnimator(), nullptr) << "a second press removes it";

    // The card-size screen and back by its arrow.
    press("Kartengröße");
    ASSERT_TRUE(pumpUntil([&] { return current<game::view::scene::sandbox::CardSize>() != nullptr; })) << scene();
    advance(300);
    auto sizes = current<game::view::scene::sandbox::CardSize>();
    EXPECT_NEAR(sizes->firstCard()->contentHeight(), 520, 1);
    // The second is 540 tall (its banner stands out of the card).
    EXPECT_NEAR(sizes->secondCard()->yScale / sizes->firstCard()->yScale, 540.0 / 520.0, 1e-9);
    const double centre = engine->display().contentWidth() / 2;
    EXPECT_NEAR(sizes->firstCard()->contentBounds().xMax, centre, 1) << "the first ends at the centre";
    EXPECT_NEAR(sizes->secondCard()->contentBounds().xMin, centre + 20, 1);
    tap(sizes->buttons().at("Flip"));
    tap(sizes->buttons().at("Feuerwerk"));
    advance(700);
    shot("sandbox-cardsize");
    tap(sizes->getBackButton());
    ASSERT_TRUE(pumpUntil([&] { return current<game::view::scene::Sandbox>() != nullptr; })) << scene();
    advance(300);

    // The battlefield screen: its three area effects, then back.
    sandbox = current<game::view::scene::Sandbox>();
    tap(sandbox->buttons().at("Battlefield"));
    ASSERT_TRUE(pumpUntil([&] { return current<game::view::scene::sandbox::Battlefield>() != nullptr; })) << scene();
    advance(300);
    auto field = current<game::view::scene::sandbox::Battlefield>();
    for (const char* label : {"Call of the Sea", "Curse of Elements", "Cleansing Storm"}) {
        // Checked before at(), so that a missing button fails with its label and not with an
        // exception.
        ASSERT_TRUE(field->buttons().count(label)) << label;
        tap(field->buttons().at(label));
        advance(400);
    }
    shot("sandbox-battlefield");
    // The three effects were started about 440 ms apart and may overlap; this gives them time to
    // run on before the screen is left.
    advance(3000);
    tap(field->getBackButton());
    ASSERT_TRUE(pumpUntil([&] { return current<game::view::scene::Sandbox>() != nullptr; })) << scene();
    advance(300);

    // The combat result over the sandbox's picture: nothing queued, so it comes back at its end.
    sandbox = current<game::view::scene::Sandbox>();
    tap(sandbox->buttons().at("CombatResult"));
    ASSERT_TRUE(pumpUntil([&] { return current<game::view::scene::combat::Result>() != nullptr; })) << scene();
    auto result = current<game::view::scene::combat::Result>();
    ASSERT_NE(result->capture(), nullptr) << "the picture of the combat stays";
    ASSERT_NE(result->animator(), nullptr);
    advance(500);
    shot("sandbox-result");
    // Nothing is tapped here: the result scene has to leave by itself within the limit.
    ASSERT_TRUE(pumpUntil([&] { return current<game::view::scene::Sandbox>() != nullptr; }, 8000)) << scene();
    // Leaves time for late error reports to reach the server before they are counted.
    settle(3000);
    EXPECT_EQ(errorReports(), reportsBefore) << "no button reported an error";
}

TEST_F(SandboxRoad, TheResultSceneShowsTheQueuedOverlaysOneAtATimeThenLeaves) {
    reachCity();
    auto view = game()->view;
    const char* queued[] = {"general.Question", "general.Error"};
    for (const char* name : queued) {
        // The overlays are queued before the redirect, so they already wait when the result scene
        // opens.
        core::application::layer::OverlayOptions o;
        o.params = {{"text", name}};
        view->queueOverlay(name, o);
    }
    core::application::view::RedirectOptions o;
    // The scene named here is where the result must go once the queue is empty; the waits below
    // check that it does not go earlier.
    o.params = {{"nextScene", "city"}, {"characterType", "hero"}, {"characterId", 2}};
    view->redirect("combat.result", o);
    ASSERT_TRUE(pumpUntil([&] { return current<game::view::scene::combat::Result>() != nullptr; })) << scene();
    advance(300);
    EXPECT_EQ(view->getCurrentOverlay(), nullptr) << "nothing before the layout ends";
    advance(1000);
    ASSERT_NE(view->getCurrentOverlay(), nullptr) << "the first queued overlay";
    EXPECT_STREQ(view->getCurrentOverlay()->typeName(), "game.view.overlay.general.Question");
    EXPECT_EQ(scene(), "game.combat.result");
    // Closing the first overlay is what brings up the second, with no other call in between.
    view->hideOverlay();
    advance(600);
    ASSERT_NE(view->getCurrentOverlay(), nullptr) << "the second follows the first's closing";
    EXPECT_STREQ(view->getCurrentOverlay()->typeName(), "game.view.overlay.general.Error");
    EXPECT_EQ(scene(), "game.combat.result");
    view->hideOverlay();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.city"; })) << scene();
}

TEST_F(SandboxRoad, ALiveBuildHasNoRouteToTheSandbox) {
    // Must come before reachCity(), which starts the client with this configuration.
    config.environment = "live";
    reachCity();
    auto city = current<game::view::scene::City>();
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(textButton(city->view(), "Test"), nullptr) << "no Test button";
    auto& registry = core::ClassRegistry::instance();
    // A missing button would still leave the scenes reachable by name, so the registry is asked
    // for each of the three as well.
    for (const char* name : {game::view::scene::Sandbox::REGISTRY_NAME, game::view::scene::sandbox::Battlefield::REGISTRY_NAME,
                             game::view::scene::sandbox::CardSize::REGISTRY_NAME})
        EXPECT_FALSE(registry.isAvailable(name)) << name;
}

}  // namespace
