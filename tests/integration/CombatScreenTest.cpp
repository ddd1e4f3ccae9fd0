// The combat screen as the player meets it against the devserver's computer opponent, rendered
// headless on the manual clock: its info button and the combat help over the real scene, the
// opponent's name plate and card plays, and an emote sent from the emote menu.
#include <SDL_image.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "CombatServer.h"
#include "SocketServer.h"
#include "connection/Connection.h"
#include "core/application/view/Manager.h"
#include "core/widget/Text.h"
#include "game/Application.h"
#include "game/controller/Combat.h"
#include "game/model/Combat.h"
#include "game/model/Inventory.h"
#include "game/model/inventory/Decks.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/Enemy.h"
#include "game/view/component/combat/avatar/Abstract.h"
#include "game/view/component/combat/battlefield/Abstract.h"
#include "game/view/component/combat/emote/Menu.h"
#include "game/view/component/combat/spellbar/Abstract.h"
#include "game/view/component/screenInfo/ScreenInfoAbstract.h"
#include "game/view/element/Bubble.h"
#include "game/view/element/card/Combat.h"
#include "game/view/element/screenInfo/InfoButton.h"
#include "game/view/element/screenInfo/InfoTextBox.h"
#include "game/view/element/submenu/Item.h"
#include "game/view/overlay/general/Question.h"
#include "game/view/scene/Combat.h"
#include "platform/display/Display.h"
#include "support/CombatClientRoad.h"
#include "support/CombatTouch.h"
#include "support/GlContext.h"

namespace {

using game::view::component::screenInfo::ScreenInfoAbstract;
namespace side = game::view::component::combat;

// Each test first calls enterCombat(), which starts the client and hands back the scene or null,
// and then waitOwnTurn(), because buttons and cards only count as ready once the opening, the
// queue and the opponent's turn are out of the way. After that the tests act by touch through
// tap() and read the result from the view objects or from the requests the socket server recorded.
// Those requests are kept for the whole test, so a test that sends a method more than once
// compares counts from before and after.
class CombatScreen : public testsupport::CombatClientRoad {
protected:
    // The flag is set here because enterCombat() starts the client later, and the tests save
    // screenshots of what it renders.
    CombatScreen() : CombatClientRoad("combat-screen", "device-cs") { drawn = true; }
    // From the city into a campaign combat; returns once the scene is there, the opening still running.
    std::shared_ptr<game::view::scene::Combat> enterCombat() {
        // A fatal ASSERT needs a function returning void, so a failed start is recorded with
        // ADD_FAILURE and reported as null. The caller's ASSERT_TRUE(view) then ends the test.
        try {
            startClient();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "no GL context: " << e.what();
            return nullptr;
        }
        // The game object is tested first because the condition already runs while the application
        // may not exist yet. The inventory is read only after initialisation has finished and the
        // city is showing.
        if (!pumpUntil([&] { return game() && game()->initialized && scene() == "game.city"; })) return nullptr;
        auto deckId = game()->getModel<game::model::Inventory>("inventory")->decks->getSelectedDeckId("pve");
        if (!deckId) return nullptr;
        combat()->startPveCampaign(*deckId, 1, 1, "easy");
        if (!pumpUntil([&] { return scene() == "game.combat"; })) return nullptr;
        return combatScene();
    }
    // All three conditions are needed: the turn may already be the player's while the opening or
    // queued combat events are still running, and a tap then would meet a screen in motion.
    // Returns false when the wait runs out.
    bool waitOwnTurn(const std::shared_ptr<game::view::scene::Combat>& view) {
        return pumpUntil([&] { return view->isOpened() && combat()->isOwnTurn() && idle(); }, 60000, 30);
    }
    // The touch goes to the point where the object's centre is now, not to the object itself, so
    // whatever takes touches at that point decides the outcome. This is what lets the tests show
    // that a covered or hidden button does nothing.
    void tap(const platform::DisplayObjectPtr& object) {
        const auto c = testsupport::centreOf(object);
        testsupport::tapAt(*engine, c.x, c.y);
    }
    using Help = std::shared_ptr<ScreenInfoAbstract>;
    // Searches only the direct children of the stage and skips a help that is no longer valid.
    // Null therefore means that no help is open.
    Help openHelp() const {
        for (const auto& child : engine->display().stage()->children())
            if (auto help = std::dynamic_pointer_cast<ScreenInfoAbstract>(child); help && help->isValid()) return help;
        return nullptr;
    }
    // Walks the tree depth first and appends to the list, so a caller can gather several subtrees
    // in one vector. A null object fails both casts and adds nothing.
    static void collectTexts(const platform::DisplayObjectPtr& object, std::vector<std::string>& out) {
        if (auto t = std::dynamic_pointer_cast<core::widget::Text>(object)) out.push_back(t->text);
        if (auto g = std::dynamic_pointer_cast<platform::Group>(object))
            for (const auto& child : g->children()) collectTexts(child, out);
    }
    std::string shot(const std::string& name) { return saveShot("combat-screen", name); }
    // The info button lies inside the design area and covers neither the surrender button nor the
    // opponent's spell bar and avatar.
    static void expectInfoButtonClear(const std::shared_ptr<game::view::scene::Combat>& view) {
        const auto info = view->getInfoButton()->getButton()->contentBounds();
        const auto& display = platform::Display::current();
        EXPECT_GE(info.xMin, 0);
        EXPECT_GE(info.yMin, 0);
        EXPECT_LE(info.xMax, display.contentWidth());
        auto enemy = std::dynamic_pointer_cast<side::Character>(view->getCharacter(2));
        // A fatal failure leaves only this helper; the calling test carries on.
        ASSERT_TRUE(enemy && view->surrenderButton());
        for (const platform::DisplayObjectPtr& other :
             {platform::DisplayObjectPtr(view->surrenderButton()), platform::DisplayObjectPtr(enemy->getSpellbarView()),
              platform::DisplayObjectPtr(enemy->getAvatar())}) {
            const auto b = other->contentBounds();
            // Two boxes are apart if one ends before the other begins on at least one axis, and
            // touching edges count as apart. With an info button from x 10 to 60, a neighbour
            // starting at x 60 passes whatever its height, while one starting at x 59 must be
            // clear vertically.
            const bool apart = info.xMax <= b.xMin || b.xMax <= info.xMin || info.yMax <= b.yMin || b.yMax <= info.yMin;
            EXPECT_TRUE(apart) << other->typeName() << " at " << b.xMin << "," << b.yMin << " - " << b.xMax << "," << b.yMax
                               << "; info at " << info.xMin << "," << info.yMin << " - " << info.xMax << "," << info.yMax;
        }
    }
};

TEST_F(CombatScreen, TheInfoButtonComesAfterTheOpeningAndOpensTheHelpOverTheRealCombatScreen) {
    auto view = enterCombat();
    ASSERT_TRUE(view);
    auto info = view->getInfoButton();
    ASSERT_TRUE(info && info->getButton());
    EXPECT_EQ(info->getParams().value("overlayClass", ""), "game.view.component.screenInfo.CombatInfo");
    EXPECT_FALSE(view->isOpened());
    EXPECT_FALSE(info->isVisible) << "hidden while the opening runs";
    EXPECT_TRUE(engine->device().screenAwake()) << "the combat keeps the screen awake";
    tap(info->getButton());
    EXPECT_FALSE(openHelp()) << "an invisible button opens nothing";
    ASSERT_TRUE(waitOwnTurn(view));
    EXPECT_TRUE(info->isVisible);
    expectInfoButtonClear(view);

    // The opponent's name plate shows the computer opponent's name.
    auto enemy = std::dynamic_pointer_cast<side::Enemy>(view->getCharacter(2));
    ASSERT_TRUE(enemy && enemy->getName());
    EXPECT_EQ(enemy->getName()->text, "Grim the Collector");
    shot("opened");

    // What the help lifts, found where the screen publishes it.
    std::vector<std::pair<platform::DisplayObjectPtr, platform::DisplayObjectPtr>> places;
    // The order matters, since the checks below address the entries by index. The parent is stored
    // with each object because lifting moves it elsewhere, and the end of the test compares
    // against it.
    for (const char* path : {"endTurnButton", "character.1", "character.2.avatar", "character.2.spellbar"}) {
        auto object = view->getTutorialObject(path).object;
        ASSERT_TRUE(object) << path;
        places.emplace_back(object, object->parent());
    }
    EXPECT_EQ(places[0].first, view->endTurnButton());
    EXPECT_EQ(places[1].first, view->getCharacter(1) ? std::dynamic_pointer_cast<platform::DisplayObject>(view->getCharacter(1)) : nullptr);
    EXPECT_EQ(places[2].first, enemy->getAvatar());
    EXPECT_EQ(places[3].first, enemy->getSpellbarView());
    EXPECT_TRUE(view->getTutorialObject("battlefield").object);
    EXPECT_EQ(view->getTutorialObject("draggingLayer").object, view->draggingLayer);
    EXPECT_TRUE(view->getTutorialObject("character.1.hand").object);
    EXPECT_TRUE(view->getTutorialObject("character.1.spellbar.spells.1").object);
    // Taken before the help opens, as the reference for showing that a change of parent leaves the
    // avatar where it was on screen.
    const auto avatarBefore = enemy->getAvatar()->contentBounds();

    tap(info->getButton());
    auto help = openHelp();
    ASSERT_TRUE(help) << "a tap on the info button opens the combat help";
    for (const auto& [object, parent] : places) EXPECT_TRUE(help->isLifted(object.get())) << object->typeName();
    EXPECT_TRUE(help->isLifted(info.get()));
    // The four objects in places plus the info button itself.
    EXPECT_EQ(help->liftedCount(), 5u);
    EXPECT_NEAR(enemy->getAvatar()->contentBounds().xMin, avatarBefore.xMin, 0.5) << "lifted in place";
    EXPECT_NEAR(enemy->getAvatar()->contentBounds().yMin, avatarBefore.yMin, 0.5);
    std::vector<std::string> texts;
    std::size_t boxes = 0;
    for (const auto& child : help->children())
        if (std::dynamic_pointer_cast<game::view::element::screenInfo::InfoTextBox>(child)) {
            ++boxes;
            collectTexts(child, texts);
        }
    EXPECT_EQ(boxes, 8u);
    // The empty check comes first because front() on an empty string is undefined.
    for (const auto& t : texts) EXPECT_TRUE(t.empty() || t.front() != '*') << t;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "End your turn here."), texts.end());
    for (int i = 0; i < 10; ++i) engine->runtime().advance(50);
    shot("help");

    // The lifted end-turn button takes no touch while the help is open.
    const auto endTurnsBefore = socket.requestIdsOf("endTurn").size();
    tap(view->endTurnButton());
    settle(200);
    EXPECT_TRUE(help->isOpen());
    EXPECT_EQ(socket.requestIdsOf("endTurn").size(), endTurnsBefore);
    // A second tap on the info button closes it and puts everything back.
    tap(info->getButton());
    EXPECT_FALSE(help->isOpen());
    EXPECT_FALSE(openHelp());
    // Closing must give each object back to the very parent it had before the help opened.
    for (const auto& [object, parent] : places) EXPECT_EQ(object->parent(), parent) << object->typeName();
    tap(view->endTurnButton());
    EXPECT_TRUE(pumpUntil([&] { return socket.requestIdsOf("endTurn").size() > endTurnsBefore; }, 4000))
        << "the end-turn button works again";
}

TEST_F(CombatScreen, OnANarrowScreenTheInfoButtonCoversNeitherTheSurrenderButtonNorTheOpponentsSpells) {
    // Must be set before enterCombat(), which starts the client with this width.
    windowWidth = 1024;
    auto view = enterCombat();
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitOwnTurn(view));
    // Confirms that the narrow width really took effect; otherwise the layout check below would
    // prove nothing about it.
    ASSERT_NEAR(platform::Display::current().contentWidth(), 1024, 1);
    expectInfoButtonClear(view);
    shot("opened-1024");
}

TEST_F(CombatScreen, TheOpponentsCardsFlyFaceDownAndAnEmoteShowsItsBubbleAboveTheOwnAvatar) {
    auto view = enterCombat();
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitOwnTurn(view));
    auto own = std::dynamic_pointer_cast<side::Character>(view->getCharacter(1));
    auto enemy = std::dynamic_pointer_cast<side::Enemy>(view->getCharacter(2));
    ASSERT_TRUE(own && enemy);

    // The emote: the own avatar opens the menu, an item sends it, the bubble pops on the interface layer.
    tap(own->getAvatar());
    for (int i = 0; i < 10; ++i) engine->runtime().advance(50);
    ASSERT_TRUE(view->emoteMenu->isShown());
    auto item = view->emoteMenu->dropDown()->getItems().at(1);
    tap(item);
    ASSERT_TRUE(pumpUntil([&] { return !socket.requestIdsOf("emote").empty(); }, 4000));
    std::shared_ptr<game::view::element::Bubble> bubble;
    // The bubble lives only briefly, so the search runs in small steps. The shared pointer keeps
    // the object alive after it leaves the layer, which allows the isRemoved() check later.
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (const auto& child : view->combatLayer.interface->children())
                if (auto b = std::dynamic_pointer_cast<game::view::element::Bubble>(child)) bubble = b;
            return bubble != nullptr;
        },
        8000, 5));
    EXPECT_EQ(bubble->getText()->text, "Well played!");
    for (int i = 0; i < 10; ++i) engine->runtime().advance(50);
    // Vertical positions grow downwards, so the bubble's lower edge has to lie above the avatar's
    // origin, with 12 units of tolerance.
    EXPECT_LT(bubble->contentBounds().yMax, own->getAvatar()->localToContent(0, 0).y + 12) << "above the own avatar";
    shot("emote");
    // 30 steps of 50 ms add 1500 ms to the 500 ms already run above, 2000 ms in all and so past
    // the bubble's 1800 ms.
    for (int i = 0; i < 30; ++i) engine->runtime().advance(50);
    EXPECT_TRUE(bubble->isRemoved()) << "gone 1800 ms after it opened";

    // The opponent's plays: a face-down copy grows on its way, turns face up and lands.
    bool sawBack = false, sawFront = false, landed = false;
    // The opponent may end a turn without a card in flight, so up to three turns are tried and the
    // loop stops at the first copy that lands.
    for (int turn = 0; turn < 3 && !landed; ++turn) {
        const auto sent = socket.requestIdsOf("endTurn").size();
        tap(view->endTurnButton());
        ASSERT_TRUE(pumpUntil([&] { return socket.requestIdsOf("endTurn").size() > sent; }, 4000));
        std::shared_ptr<game::view::element::card::Compact> copy;
        pumpUntil(
            [&] {
                // The wait also ends when the turn comes back or the combat finishes, so a turn
                // without a play does not use up the whole time limit.
                copy = enemy->flyingCard();
                return copy || (combat()->isOwnTurn() && idle()) || game::model::Combat::instance().isFinished;
            },
            60000, 5);
        if (!copy) continue;
        // Read before the clock moves on, while the copy is still at the start of its flight.
        sawBack = copy->side == "back";
        EXPECT_GE(copy->xScale, copy->defaultScale * 0.99);
        // Removal ends the wait too, in case the copy is gone before its front was seen; the size
        // check is then skipped.
        pumpUntil([&] { return copy->side == "front" || copy->isRemoved(); }, 8000, 5);
        if (copy->side == "front" && !copy->isRemoved()) {
            sawFront = true;
            EXPECT_NEAR(copy->xScale, copy->defaultScale * 1.3, 0.15) << "grown on its way";
            shot("opponent-play");
        }
        landed = pumpUntil([&] { return copy->isRemoved(); }, 8000, 5);
        // A finished combat brings no further player turn, so either outcome is accepted.
        ASSERT_TRUE(waitOwnTurn(view) || game::model::Combat::instance().isFinished);
    }
    EXPECT_TRUE(sawBack) << "the copy starts face down";
    EXPECT_TRUE(sawFront) << "and turns face up";
    EXPECT_TRUE(landed);
    for (int f = 1; f <= 5; ++f)
        if (auto card = enemy->battlefieldArea() ? std::dynamic_pointer_cast<side::battlefield::Abstract>(enemy->battlefieldArea())->cardView(f)
                                                 : nullptr) {
            EXPECT_DOUBLE_EQ(card->alpha, 1) << "field " << f << " shows its card";
        }
}

TEST_F(CombatScreen, TheSurrenderQuestionReadsItsTextAndItsButtonsWorkByTouch) {
    auto view = enterCombat();
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitOwnTurn(view));
    ASSERT_TRUE(view->canSurrender());
    using Question = game::view::overlay::general::Question;
    auto question = [&] { return std::dynamic_pointer_cast<Question>(game()->view->getCurrentOverlay()); };
    // Hides the fixture's settle() inside this test and runs a fixed 12 times 50 ms, 600 ms, for
    // the overlay to open or close.
    auto settle = [&] {
        for (int i = 0; i < 12; ++i) engine->runtime().advance(50);
    };

    tap(view->surrenderButton());
    settle();
    auto asked = question();
    ASSERT_TRUE(asked);
    std::vector<std::string> texts;
    collectTexts(asked, texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Do you really want to give up this battle?"), texts.end());
    for (const auto& t : texts) EXPECT_EQ(t.find('*'), std::string::npos) << t;
    shot("surrender-question");

    // "No" closes the question and the combat goes on.
    tap(asked->getNoButton());
    settle();
    EXPECT_EQ(question(), nullptr);
    // No request has gone out up to here, so the non-empty list after "Yes" can only come from
    // that tap.
    EXPECT_TRUE(socket.requestIdsOf("quit").empty());
    EXPECT_TRUE(view->canSurrender());

    // "Yes" gives the battle up.
    tap(view->surrenderButton());
    settle();
    // Fetched again because the pointer still holds the first question, which has been closed.
    asked = question();
    ASSERT_TRUE(asked);
    tap(asked->getYesButton());
    EXPECT_TRUE(pumpUntil([&] { return !socket.requestIdsOf("quit").empty(); }, 4000));
    EXPECT_EQ(question(), nullptr);
}

}  // namespace
