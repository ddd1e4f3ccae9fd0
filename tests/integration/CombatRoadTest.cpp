// A whole campaign combat through the real combat screen, headless on the manual clock, against
// the devserver's computer opponent: from the first screen to the result and back to the world.
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "CombatServer.h"
#include "HttpServer.h"
#include "SocketServer.h"
#include "connection/Connection.h"
#include "connection/Server.h"
#include "core/application/view/Manager.h"
#include "core/widget/Button.h"
#include "game/Application.h"
#include "game/controller/Combat.h"
#include "game/model/Combat.h"
#include "game/model/Inventory.h"
#include "game/model/inventory/Decks.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/avatar/Abstract.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/component/combat/spellbar/Abstract.h"
#include "game/view/component/combat/spellbar/spell/Targeting.h"
#include "game/view/element/card/Combat.h"
#include "core/widget/Text.h"
#include "game/view/overlay/combat/Result.h"
#include "game/view/overlay/player/rewards/AbstractReward.h"
#include "game/view/component/combat/Background.h"
#include "game/view/component/combat/BuildUp.h"
#include "game/view/component/combat/Intro.h"
#include "game/view/scene/Combat.h"
#include "game/view/scene/combat/Result.h"
#include "support/CombatClientRoad.h"
#include "support/CombatTouch.h"
#include "support/DevSceneShot.h"
#include "support/GlContext.h"

namespace {

class CombatRoad : public testsupport::CombatClientRoad {
protected:
    CombatRoad() : CombatClientRoad("combat-road", "device-c") {}
    // Steps the clock until the server acknowledged every request the combat socket sent: what
    // the client sent has arrived.
    bool acknowledged() {
        return pumpUntil([] { return !connection::combat().outstandingId() && !connection::combat().hasWaiting(); }, 20000, 10);
    }
    // Steps the clock until nothing is sent, queued or played.
    void settleCombat() {
        ASSERT_TRUE(pumpUntil([&] { return !connection::combat().outstandingId() && !connection::combat().hasWaiting() && idle(); }, 20000, 30))
            << combat()->queue()->describe().dump();
        settle(200);
    }
    std::string shot(const std::string& name) { return saveShot("combat-screens", name); }
    void dragHandCard(game::view::component::combat::Character& side, int slot, int field) {
        testsupport::dragHandCard(*engine, side, slot, field);
    }
    void aimSpell(game::view::component::combat::Character& side, int spellIndex, double toX, double toY,
                  const std::function<void()>& beforeDrop = {}) {
        testsupport::aimSpell(*engine, side, spellIndex, toX, toY, beforeDrop);
    }
    // The params of the last request of a method.
    nlohmann::json lastParams(const std::string& method) const {
        nlohmann::json last;
        for (const auto& r : socket.requests())
            if (r["data"].value("method", "") == method) last = r["data"].value("params", nlohmann::json::object());
        return last;
    }
    // A rough check that the capture is not one flat colour.
    static int distinctColours(const std::string& png) {
        testsupport::SurfacePtr s(IMG_Load(png.c_str()), SDL_FreeSurface);
        if (!s) return 0;
        std::set<int> seen;
        for (int y = 0; y < s->h; y += 16)
            for (int x = 0; x < s->w; x += 16) {
                auto p = testsupport::pixelAt(s.get(), x, y);
                seen.insert((p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32);
            }
        return static_cast<int>(seen.size());
    }
};

TEST_F(CombatRoad, ACampaignCombatIsPlayedToItsResultAndBackToTheWorld) {
    drawn = true;
    try {
        startClient();
    } catch (const std::exception& e) {
        ORV_NO_GL_CONTEXT(e.what());
    }
    // The captures draw the screen; the frames between them are stepped without drawing.
    engine->setPresenting(false);
    ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() == "game.city"; })) << scene();
    auto deckId = game()->getModel<game::model::Inventory>("inventory")->decks->getSelectedDeckId("pve");
    ASSERT_TRUE(deckId.has_value());
    auto controller = combat();
    controller->startPveCampaign(*deckId, 1, 1, "easy");
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.combat"; })) << scene();
    auto view = combatScene();
    ASSERT_NE(view, nullptr);
    auto& model = game::model::Combat::instance();
    EXPECT_FALSE(view->isOpened());
    // A new combat opens with the versus intro; the arena builds after it, under a touch blocker.
    ASSERT_NE(view->buildUp(), nullptr);
    ASSERT_NE(view->buildUp()->intro(), nullptr);
    ASSERT_NE(view->buildUp()->intro()->animator(), nullptr);
    EXPECT_NE(view->buildUp()->touchBlocker(), nullptr);
    for (int i = 0; i < 70; ++i) engine->runtime().advance(10);
    shot("opening");
    ASSERT_TRUE(pumpUntil([&] { return view->combatBackground()->rock(1) == nullptr; }, 15000, 30)) << "the rocks settle";
    EXPECT_TRUE(socket.requestIdsOf("clientReady").empty()) << "not ready while the arena builds";
    shot("opening-arena");
    // The opening ends: the server hears of it in order, the player's turn follows.
    ASSERT_TRUE(pumpUntil([&] { return view->isOpened() && controller->isOwnTurn() && idle(); }, 30000, 30));
    settleCombat();
    const auto methods = socket.requests();
    std::vector<std::string> order;
    for (const auto& r : methods) {
        auto m = r["data"].value("method", "");
        if (m == "get" || m == "animationComplete" || m == "clientReady") order.push_back(m);
    }
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"get", "animationComplete", "clientReady"}));
    ASSERT_NE(view->getCharacter(1), nullptr);
    ASSERT_NE(view->getCharacter(2), nullptr);
    EXPECT_TRUE(view->canSurrender()) << "the surrender button shows in the own turn";

    // Plays each turn: cards onto free fields, the first spell at the opponent, then the end-turn
    // button's tap. Counts what the screen showed on the way.
    const double enemyHpStart = model.enemy->hp.get();
    int turns = 0, plays = 0, casts = 0, attacksSeen = 0;
    bool midShot = false;
    auto self = std::dynamic_pointer_cast<game::view::component::combat::Character>(view->getCharacter(1));
    ASSERT_NE(self, nullptr);
    while (!model.isFinished && turns < 60) {
        // A field takes one card a turn (a card lands in the model only when its flight ends).
        // The cards go by touch: dragged from the hand onto a free own field.
        std::set<int> taken;
        for (int h = 1; h <= 3; ++h) {
            if (!controller->canPlayCard(h)) continue;
            for (int f = 1; f <= 5; ++f) {
                if (taken.count(f) || model.self->battlefieldArea.cards.getByIndex(f)) continue;
                const auto sent = socket.requestIdsOf("playCard").size();
                dragHandCard(*self, h, f);
                ASSERT_TRUE(acknowledged());
                if (socket.requestIdsOf("playCard").size() > sent) {
                    taken.insert(f);
                    ++plays;
                }
                break;
            }
        }
        // The first spell by touch: its ring dragged onto the opponent's hero. Its first aim goes
        // at the own hero, which the spell cannot target: nothing is sent.
        if (controller->canCastSpell(1)) {
            auto enemySide = std::dynamic_pointer_cast<game::view::component::combat::Character>(view->getCharacter(2));
            const auto sent = socket.requestIdsOf("castSpell").size();
            if (casts == 0) {
                const auto ownHero = self->getAvatar()->getGlobalCenterCoords();
                aimSpell(*self, 1, ownHero.x, ownHero.y);
                settle(1000);
                ASSERT_TRUE(acknowledged());
                EXPECT_EQ(socket.requestIdsOf("castSpell").size(), sent) << "a refused target sends nothing";
                engine->runtime().advance(250);
            }
            const auto hero = enemySide->getAvatar()->getGlobalCenterCoords();
            aimSpell(*self, 1, hero.x, hero.y, [&] {
                if (casts == 0) shot("aiming");
            });
            ASSERT_TRUE(acknowledged());
            if (socket.requestIdsOf("castSpell").size() > sent) {
                ++casts;
                const auto params = lastParams("castSpell");
                EXPECT_EQ(params.value("spellIndex", 0), 1);
                EXPECT_EQ(params.value("targetCharacterNr", 0), std::stoi(model.enemyGroup));
                EXPECT_EQ(params.value("targetField", nlohmann::json()), 0) << params.dump();
            }
        }
        settleCombat();
        if (!midShot && plays > 0) {
            shot("mid-play");
            midShot = true;
        }
        if (model.isFinished) break;
        // Own cards on the field attack in the server's round end.
        for (int f = 1; f <= 5; ++f)
            if (model.self->battlefieldArea.cards.getByIndex(f)) ++attacksSeen;
        EXPECT_EQ(view->endTurnButton()->state() == "EnemyTurn", false) << "turn " << turns;
        // The end-turn button's tap, at its middle on screen.
        const auto endTurnsSent = socket.requestIdsOf("endTurn").size();
        const auto button = testsupport::centreOf(view->endTurnButton());
        testsupport::tapAt(*engine, button.x, button.y);
        ASSERT_TRUE(acknowledged());
        ASSERT_EQ(socket.requestIdsOf("endTurn").size(), endTurnsSent + 1) << "the tap ends the turn, turn " << turns;
        ++turns;
        ASSERT_TRUE(pumpUntil([&] { return (controller->isOwnTurn() || model.isFinished) && idle(); }, 60000, 30))
            << "turn " << turns << " own " << controller->isOwnTurn() << " queue " << controller->queue()->describe().dump();
        // A card flying back from its attack lands after the queue moved on; then nothing flies.
        engine->runtime().advance(900);
        EXPECT_EQ(self->flights(), 0u) << "every flight of the side ended, turn " << turns;
        for (int f = 1; f <= 5; ++f)
            if (auto card = view->getCharacter(1)->battlefieldArea()->getCard(f)) {
                EXPECT_FALSE(card->isAttacking()) << "field " << f;
            }
    }
    ASSERT_TRUE(model.isFinished) << "after " << turns << " turns";
    EXPECT_GT(plays, 0);
    EXPECT_GT(casts, 0);
    EXPECT_GT(attacksSeen, 0);
    EXPECT_LT(model.enemy->hp.get(), enemyHpStart);
    ASSERT_TRUE(pumpUntil([&] { return idle(); }, 30000, 30)) << controller->queue()->describe().dump();
    // The result: the push service is not part of this client yet, so it is handed over as the
    // push would.
    controller->onCombatResult(combatServer.lastResult());
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.combat.result"; }, 8000)) << scene();
    // The last frame of the combat stays while the portrait comes; then the result overlay.
    auto resultScene = std::dynamic_pointer_cast<game::view::scene::combat::Result>(game()->view->getScene("combat.result"));
    ASSERT_NE(resultScene, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return resultScene->isLoaded; }, 8000));
    EXPECT_NE(resultScene->capture(), nullptr);
    EXPECT_EQ(resultScene->nextScene(), "campaign.world");
    for (int i = 0; i < 40; ++i) engine->runtime().advance(10);
    EXPECT_EQ(game()->view->getCurrentOverlay(), nullptr) << "the overlay waits for the portrait";
    shot("result-scene");
    ASSERT_TRUE(pumpUntil([&] {
        auto o = game()->view->getCurrentOverlay();
        return o && std::string(o->typeName()) == "game.view.overlay.combat.Result";
    }, 8000));
    EXPECT_EQ(game()->view->getScene("combat"), nullptr) << "the combat scene is removed";
    EXPECT_EQ(combatServer.winner() == 1, model.getCombatResult().isWon());
    for (int i = 0; i < 10; ++i) engine->runtime().advance(100);
    const auto resultPng = shot("result");
    EXPECT_GT(distinctColours(resultPng), 3);
    auto result = std::dynamic_pointer_cast<game::view::overlay::combat::Result>(game()->view->getCurrentOverlay());
    ASSERT_NE(result, nullptr);
    // The server's result as the layout shows it: the outcome, the turns and the gold reward's tile.
    ASSERT_TRUE(pumpUntil([&] { return result->isCloseAllowed; }, 8000));
    const bool won = combatServer.winner() == 1;
    auto text = [&](const char* asset) {
        auto t = std::dynamic_pointer_cast<core::widget::Text>(result->animator->getDisplayObject(asset));
        return t ? t->text : std::string("(none)");
    };
    EXPECT_EQ(text("resultText"), won ? "Victory" : "Defeat");
    const nlohmann::json serverResult = combatServer.lastResult();
    EXPECT_EQ(text("turnsText"), serverResult["stats"]["combat"]["turns"].dump() + " turns");
    ASSERT_EQ(result->rewardButtons.size(), 1u);
    EXPECT_EQ(result->rewardButtons[0]->name, "gold");
    EXPECT_EQ(result->rewardButtons[0]->amount, won ? 50 : 10);
    for (int i = 0; i < 10; ++i) engine->runtime().advance(100);
    // A tap anywhere once the rewards are in closes it, and the result scene moves on.
    testsupport::tapAt(*engine, 20, 384);
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.campaign.world"; }, 8000)) << scene();
    EXPECT_FALSE(controller->isCombatActive());
}

}  // namespace
