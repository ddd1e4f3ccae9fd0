/*
 * Starts and tears down a small world around each test derived from CombatViewTest. start() builds
 * the engine first, then installs the error reporter, the controller and the audio provider as
 * global hooks, and loads the combat model last; stop() takes the elements off the stage before it
 * lets go of the model, the hooks and the engine. The elements call the two recorders, whose
 * fields a test reads afterwards or, for the controller, sets beforehand to choose the answers.
 * The clock is manual, so a timed change shows only after advance().
 */
#pragma once
// The combat screen's elements on a logic-only engine (manual clock, no renderer) over the real
// resources, with a combat model from the recorded snapshot (the local player is server number 2),
// a recording stand-in for the combat controller and one for the game's audio.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalEvent.h"
#include "core/animator/AudioController.h"
#include "core/helper/errorReport.h"
#include "game/model/Combat.h"
#include "game/view/element/combat/Controller.h"
#include "platform/engine/Engine.h"
#include "support/ModelFixture.h"

namespace combatviewtest {

// Answers the elements from public fields that a test may change at any time, and notes the orders
// it receives. With the defaults, card plays, spell casts and targets are all permitted.
class RecordingController : public game::view::element::combat::Controller {
public:
    bool tutorial = false;
    bool abilityIconsAlwaysActive = true;
    int endTurns = 0;
    std::vector<int> emotes;
    // The own fields the tutorial allows (none: all), with the hand slots it was asked for.
    std::optional<std::vector<int>> allowedFields;
    // Gets an entry on each isFieldAllowedTarget call, even when the answer is false, so its
    // length is the number of questions asked.
    std::vector<std::optional<int>> askedSlots;
    bool isTutorialActive() const override { return tutorial; }
    bool areAbilityIconsAlwaysActive() const override { return abilityIconsAlwaysActive; }
    void endTurn() override { ++endTurns; }
    void emote(int id) override { emotes.push_back(id); }
    bool isFieldAllowedTarget(int field, std::optional<int> handSlot) override {
        askedSlots.push_back(handSlot);
        return !allowedFields || std::find(allowedFields->begin(), allowedFields->end(), field) != allowedFields->end();
    }

    // Card plays and spell casts: allowed unless told, each recorded.
    bool dragCards = true, ownTurn = true, playable = true, playAnswer = true, castable = true;
    std::vector<std::pair<int, int>> plays;
    struct Cast {
        int spellIndex = 0, characterNr = 0;
        nlohmann::json field;
    };
    std::vector<Cast> casts;
    // The server numbers of the own side and the opponent.
    int viewerNr = 1, enemyNr = 2;
    // The spell targets the tutorial allows (none: all).
    std::optional<std::vector<std::optional<int>>> allowedSpellFields;
    bool canDragCards() const override { return dragCards; }
    bool isOwnTurn() const override { return ownTurn; }
    bool canPlayCard(int) const override { return playable; }
    // The attempt is recorded even when playAnswer is false, so a test can also see a play that
    // was refused.
    bool playCard(int handSlot, int field) override {
        plays.emplace_back(handSlot, field);
        return playAnswer;
    }
    bool canCastSpell(int) const override { return castable; }
    bool canCharacterCastSpell(int, int) const override { return castable; }
    // Accepts every cast; castable steers only the two questions above, not this answer.
    bool castSpell(int spellIndex, int targetCharacterNr, const nlohmann::json& targetField) override {
        casts.push_back({spellIndex, targetCharacterNr, targetField});
        return true;
    }
    // Group 1 is the own side; any other number gives the opponent.
    int characterNr(int group) const override { return group == 1 ? viewerNr : enemyNr; }
    bool isSpellTargetAllowed(std::optional<int> field, int) override {
        // The list holds optionals, so std::nullopt can itself be an allowed entry, for a target
        // without a field. An empty list allows nothing, whereas an unset one allows everything.
        return !allowedSpellFields || std::find(allowedSpellFields->begin(), allowedSpellFields->end(), field) != allowedSpellFields->end();
    }
};

class RecordingAudio : public core::animator::AudioController {
public:
    // The handle returned to the caller is also the record, so a later stopSound marks the very
    // object that the test looks at.
    struct Play : core::animator::SoundPlay {
        std::string name;
        bool stopped = false;
    };
    std::vector<std::shared_ptr<Play>> plays;
    core::animator::SoundPlayPtr playSound(const std::string& name, const core::animator::SoundOptions&) override {
        auto p = std::make_shared<Play>();
        p->name = name;
        plays.push_back(p);
        return p;
    }
    // Stopped plays stay in the list, and a handle that is not in it is ignored.
    void stopSound(const core::animator::SoundPlayPtr& play) override {
        for (auto& p : plays)
            if (p == play) p->stopped = true;
    }
    void pauseSound(const core::animator::SoundPlayPtr&) override {}
    void resumeSound(const core::animator::SoundPlayPtr&) override {}
    // Counts every start under that name, including plays stopped since.
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& p : plays) n += p->name == name;
        return n;
    }
    // Searches from the newest play backwards; nullptr if the name was not played.
    std::shared_ptr<Play> last(const std::string& name) const {
        for (auto it = plays.rbegin(); it != plays.rend(); ++it)
            if ((*it)->name == name) return *it;
        return nullptr;
    }
};

class CombatViewTest : public ::testing::Test {
protected:
    void SetUp() override { start(1365); }
    void TearDown() override { stop(); }

    // A screen of that width (768 high).
    void start(int width) {
        // The process id and the test name keep tests running side by side out of each other's
        // folder.
        dataRoot = std::filesystem::temp_directory_path() /
                   ("orv-combatview-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        platform::EngineOptions o;
        o.graphics = false;
        o.manualClock = true;
        o.windowWidth = width;
        o.windowHeight = 768;
        o.resourceDir = ORV_RESOURCE_DIR;
        o.dataRoot = dataRoot;
        o.audioDriver = "dummy";
        engine = std::make_unique<platform::Engine>(o);
        // The event object is shared by the whole process, so anything an earlier test left in it
        // has to go.
        core::globalEvent().clear();
        // The reporter captures this and must not outlive the fixture, which is why stop() resets
        // it.
        core::helper::errorReport::setReporter(
            [this](core::helper::errorReport::Level, const std::string& title, const nlohmann::json&) { reports.push_back(title); });
        game::view::element::combat::Controller::setCurrent(&controller);
        audio = std::make_shared<RecordingAudio>();
        // The lambda holds its own shared pointer, so the provider does not depend on the audio
        // member.
        core::animator::AudioController::setProvider([a = audio] { return a; });
        combat = std::make_shared<game::model::Combat>();
        combat->ownedHero = nullptr;
        combat->init(testsupport::modelFixture("combatInit"));
    }
    void stop() {
        // engine is null after the first call, so a further stop() does nothing.
        if (!engine) return;
        // The elements go first, while the model, the hooks and the engine they may use still
        // exist.
        auto stageGroup = engine->display().stage();
        while (stageGroup->numChildren() > 0) stageGroup->child(1)->removeSelf();
        combat.reset();
        core::animator::AudioController::setProvider(nullptr);
        game::view::element::combat::Controller::setCurrent(nullptr);
        core::helper::errorReport::resetReporter();
        core::globalEvent().clear();
        engine.reset();
        // With an error code, remove_all reports a file system failure there instead of throwing
        // during teardown.
        std::error_code ec;
        std::filesystem::remove_all(dataRoot, ec);
    }
    // Engine, audio recorder and combat are new afterwards, so pointers taken earlier refer to the
    // old ones. The controller and reports are not reset: changed answers and recorded calls carry
    // over.
    void restart(int width) {
        stop();
        start(width);
    }

    platform::Input& input() { return engine->display().input(); }
    const std::shared_ptr<platform::Group>& stage() { return engine->display().stage(); }
    void advance(double ms) { engine->runtime().advance(ms); }
    double now() const { return engine->runtime().nowMs(); }
    double centreX() const { return engine->display().contentWidth() / 2; }

    std::filesystem::path dataRoot;
    std::unique_ptr<platform::Engine> engine;
    RecordingController controller;
    std::shared_ptr<RecordingAudio> audio;
    std::shared_ptr<game::model::Combat> combat;
    std::vector<std::string> reports;
};

// A card record of the combat ("ready" unless told).
inline nlohmann::json cardRecord(int id, const std::string& element, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json c = {{"cardId", id}, {"element", element}, {"damageBase", 3}, {"hpBase", 5}, {"level", 1}, {"mana", 2},
                        {"damage", 3},  {"hp", 5},            {"hpMax", 5},      {"ready", true}};
    // Extra keys win over the defaults: {{"hp", 3}} gives 3 of 5 health. Keys without a default,
    // such as "stunned", are added.
    for (auto& [k, v] : extra.items()) c[k] = v;
    return c;
}

}  // namespace combatviewtest
