// The game's preloaded effects on a headless engine: built after the controllers, 40 ms apart,
// hidden, kept once per class and parameter and released on unload; one that cannot be built
// leaves the loading going on to the first screen.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "HttpServer.h"
#include "core/ClassRegistry.h"
#include "core/GlobalEvent.h"
#include "game/Application.h"
#include "game/view/component/achievements/Overlay.h"
#include "game/view/effect/Registry.h"
#include "game/view/effect/combat/card/Highlight.h"
#include "gameconfig.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"
#include "support/GlContext.h"
#include "support/Pump.h"

namespace {

using game::view::effect::Preloader;

// Starts the game against a local server on a headless engine that draws, and asks the preloader
// which effects it holds. The snapshot arrives over a real connection, so the tests pump the
// runtime until a condition is met and then step the manual clock by exact milliseconds to see
// when each effect appears. The preloader belongs to the process and not to the game, so it is
// emptied before and after each test. Replaced effect factories have to be put back for the same
// reason.
class EffectPreload : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that go on side by side out of each other's data.
        dataRoot = std::filesystem::temp_directory_path() / ("orv-effect-preload-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataRoot);
        try {
            engine = std::make_unique<platform::Engine>(platform::EngineOptions{.graphics = true,
                                                                                .headless = true,
                                                                                .manualClock = true,
                                                                                .resourceDir = ORV_RESOURCE_DIR,
                                                                                .dataRoot = dataRoot,
                                                                                .audioDriver = "dummy"});
        } catch (const std::exception& e) {
            // This engine draws, so creating it can throw where no GL context is to be had; the
            // macro is given the reason.
            ORV_NO_GL_CONTEXT(e.what());
        }
        // The order counts: the server must be up before its URL is asked for, and the config
        // installed before a game is created.
        ASSERT_TRUE(server.start());
        config.lobbyUrl = server.gameUrl();
        installGameconfig(config);
        Preloader::instance().clear();
    }
    void TearDown() override {
        // The game, the global pointer and the preloader all hold on to objects that belong to the
        // engine, so they let go before engine.reset().
        game.reset();
        core::gameApplication().reset();
        core::globalEvent().clear();
        Preloader::instance().clear();
        server.stop();
        engine.reset();
        std::filesystem::remove_all(dataRoot);
    }
    // The game through its snapshot load until its init chain has reached the effects.
    void startGame() {
        game = game::Application::create();
        core::gameApplication() = game;
        game->init();
        ASSERT_TRUE(testsupport::pumpUntil(engine->runtime(), [&] { return game->initialized; }));
    }
    static std::shared_ptr<platform::DisplayObject> held(const std::string& className, const std::string& param = "") {
        // Null means that nothing is held for this pair. The empty parameter is a key of its own,
        // apart from any named one.
        return Preloader::instance().instanceOf(className, param);
    }

    std::filesystem::path dataRoot;
    std::unique_ptr<platform::Engine> engine;
    devserver::HttpServer server;
    GameConfig config;
    std::shared_ptr<game::Application> game;
};

TEST_F(EffectPreload, TheTwoEffectsArePreloadedFortyMsApartHiddenBeforeTheFirstScreen) {
    game = game::Application::create();
    core::gameApplication() = game;
    game->init();
    // init() returns while the snapshot is still on its way.
    EXPECT_EQ(Preloader::instance().size(), 0u) << "nothing before the controllers are done";
    ASSERT_TRUE(testsupport::pumpUntil(engine->runtime(), [&] { return game->initialized; }));
    // The first effect is built by the time the game counts as initialized; only the second one
    // waits for the clock.
    auto highlight = held("combat.card.Highlight");
    ASSERT_NE(highlight, nullptr);
    EXPECT_FALSE(highlight->isVisible);
    EXPECT_EQ(held("achievements.Reached"), nullptr);
    EXPECT_EQ(game->achievementOverlay, nullptr);
    // 29 ms is still too early; the 11 ms that follow make up the 40 ms gap.
    engine->runtime().advance(29);
    EXPECT_EQ(held("achievements.Reached"), nullptr);
    engine->runtime().advance(11);
    auto reached = held("achievements.Reached");
    ASSERT_NE(reached, nullptr);
    EXPECT_FALSE(reached->isVisible);
    EXPECT_EQ(held("combat.card.Highlight"), highlight) << "kept, not built again";
    // With the second effect held, all four loading steps are counted.
    EXPECT_EQ(game->getLoadingStep(), 4);
    // Then the prompt layer and the first screen.
    EXPECT_TRUE(testsupport::pumpUntil(engine->runtime(), [&] { return game->achievementOverlay != nullptr; }));
    EXPECT_TRUE(testsupport::pumpUntil(engine->runtime(), [&] { return engine->scenes().getSceneName("current") == "game.city"; }));
}

TEST_F(EffectPreload, AnEffectThatCannotBeBuiltLeavesTheLoadingGoingOn) {
    auto& registry = core::ClassRegistry::instance();
    // Registering the name again replaces the real factory with one that throws, as a missing
    // image sheet would make it do.
    game::view::effect::registerEffect("combat.card.Highlight", [](const std::string&) -> std::shared_ptr<platform::DisplayObject> {
        throw std::runtime_error("sheet missing");
    });
    // A destructor puts the real factory back even when a failed assertion leaves the test early;
    // later tests would otherwise get the throwing one.
    struct Restore {
        ~Restore() {
            game::view::effect::registerEffect("combat.card.Highlight",
                                               [](const std::string&) { return game::view::effect::combat::card::Highlight::create(); });
        }
    } restore;
    // The class is still known, so the missing effect below comes from the throwing factory and
    // not from an unknown name.
    ASSERT_TRUE(registry.isAvailable("game.view.effect.combat.card.Highlight"));
    startGame();
    // A failed build leaves no entry behind, and the next effect still comes 40 ms later.
    EXPECT_EQ(held("combat.card.Highlight"), nullptr);
    engine->runtime().advance(40);
    EXPECT_NE(held("achievements.Reached"), nullptr);
    // The failed effect must not hold up the count, or the loading would stop short of its fourth
    // step.
    EXPECT_EQ(game->getLoadingStep(), 4);
    EXPECT_TRUE(testsupport::pumpUntil(engine->runtime(), [&] { return game->achievementOverlay != nullptr; }));
    EXPECT_TRUE(testsupport::pumpUntil(engine->runtime(), [&] { return engine->scenes().getSceneName("current") == "game.city"; }));
}

TEST_F(EffectPreload, OneEffectPerClassAndParameterUntilItIsUnloaded) {
    startGame();
    engine->runtime().advance(40);
    // Taken once both startup effects are in, so the later counts do not depend on how many the
    // game preloads by itself.
    const std::size_t before = Preloader::instance().size();
    struct Case {
        const char* className;
        const char* param;
    } cases[] = {{"combat.card.Impact", "fire"}, {"combat.card.Impact", "water"}, {"combat.card.Highlight", "big"}};
    // The highlight is already held with an empty parameter, yet "big" must still give a new one.
    // Asking for the same pair a second time must return the same object.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.param);
        game->preloadEffect(c.className, c.param);
        auto first = held(c.className, c.param);
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->isVisible);
        game->preloadEffect(c.className, c.param);
        EXPECT_EQ(held(c.className, c.param), first);
    }
    // Six requests for three pairs add three effects.
    EXPECT_EQ(Preloader::instance().size(), before + 3);
    EXPECT_NE(held("combat.card.Impact", "fire"), held("combat.card.Impact", "water"));

    // A weak pointer watches the effect without keeping it alive, so it can tell whether the
    // unload released the last owner.
    std::weak_ptr<platform::DisplayObject> fire = held("combat.card.Impact", "fire");
    game->unloadEffect("combat.card.Impact", "fire");
    EXPECT_EQ(held("combat.card.Impact", "fire"), nullptr);
    EXPECT_TRUE(fire.expired()) << "nothing keeps the unloaded effect";
    EXPECT_NE(held("combat.card.Impact", "water"), nullptr) << "the other parameter stays";
    game->unloadEffect("combat.card.Impact", "fire");  // none held: nothing
    // Three added and one unloaded; the second unload takes nothing more away.
    EXPECT_EQ(Preloader::instance().size(), before + 2);

    // An unknown class is held by nothing and stops nothing.
    game->preloadEffect("combat.card.Nothing");
    EXPECT_EQ(held("combat.card.Nothing"), nullptr);
    EXPECT_EQ(Preloader::instance().size(), before + 2);
}

}  // namespace
