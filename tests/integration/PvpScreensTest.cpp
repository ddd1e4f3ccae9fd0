// The PvP entry, matchmaking and friendly-match screens and the highscore screen in the running
// client against the devserver's matchmaking, push and game servers, drawn headless by the real
// renderer (each screen written to build/pvp-screens/<name>.png for a look): what the player sees,
// and what reaches the server.
#include <filesystem>

#include <gtest/gtest.h>

#include "core/SuspendResumeHandler.h"
#include "core/helper.h"
#include "core/application/view/Manager.h"
#include "core/widget/Button.h"
#include "game/controller/Combat.h"
#include "game/model/Character.h"
#include "game/model/Checkpoints.h"
#include "game/model/Deck.h"
#include "game/model/Events.h"
#include "game/model/Pvp.h"
#include "game/view/component/city/MainNavi.h"
#include "game/view/component/highscore/Table.h"
#include "game/view/component/pageview/item/Deck.h"
#include "game/view/element/button/navigation/Pvp.h"
#include "game/view/overlay/combat/PvpWaiting.h"
#include "game/view/overlay/event/PvpHappyHour.h"
#include "game/view/overlay/settings/PvpMatch.h"
#include "game/view/scene/City.h"
#include "game/view/scene/Highscore.h"
#include "game/view/scene/selection/Deck.h"
#include "platform/display/Display.h"
#include "platform/engine/Engine.h"
#include "support/PushRoad.h"

namespace {

using nlohmann::json;
using PvpButton = game::view::element::button::navigation::Pvp;
using game::view::overlay::combat::PvpWaiting;
using game::view::overlay::event::PvpHappyHour;
using game::view::overlay::settings::PvpMatch;

class PvpScreens : public testsupport::PushRoad {
protected:
    PvpScreens() : PushRoad("pvp-screens") { drawn = true; }
    void SetUp() override {
        PushRoad::SetUp();
        std::filesystem::create_directories(dir());
    }
    void enter() {
        try {
            reachCity();
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL context: " << e.what();
        }
    }
    static std::string dir() { return std::string(ORV_BINARY_DIR) + "/pvp-screens"; }
    void advance(double ms) { engine->runtime().advance(ms); }
    void shot(const std::string& name) {
        advance(100);
        writeScreenshot(dir() + "/" + name + ".png");
    }
    std::string overlayName() const { return game()->view->getOverlayManager()->getCurrentOverlayName().value_or(""); }
    template <class T>
    std::shared_ptr<T> overlay() const {
        return std::dynamic_pointer_cast<T>(game()->view->getCurrentOverlay());
    }
    std::shared_ptr<PvpButton> pvpButton() const {
        auto city = std::dynamic_pointer_cast<game::view::scene::City>(game()->view->getScene("city"));
        if (!city || !city->getNavigation()) return nullptr;
        return std::dynamic_pointer_cast<PvpButton>(city->getNavigation()->buttons["pvp"]);
    }
    static void press(const platform::DisplayObjectPtr& button) {
        auto b = std::dynamic_pointer_cast<core::widget::Button>(button);
        ASSERT_NE(b, nullptr);
        b->triggerPressEvent();
    }
    bool until(const std::function<bool()>& done, double realMs = 8000) { return pumpUntil(done, realMs); }
    std::shared_ptr<game::model::Pvp> pvpModel() const { return model<game::model::Pvp>("pvp"); }
    std::shared_ptr<game::model::Events> events() const { return model<game::model::Events>("events"); }
    // Taps the first deck of the deck choice; its id.
    std::int64_t tapFirstDeck() {
        auto deckChoice = std::dynamic_pointer_cast<game::view::scene::selection::Deck>(game()->view->getScene("selection.deck"));
        EXPECT_NE(deckChoice, nullptr);
        if (!deckChoice) return 0;
        std::shared_ptr<game::model::Deck> deck;
        for (const auto& item : deckChoice->getItems())
            if (auto tile = std::dynamic_pointer_cast<game::view::component::pageview::item::Deck>(item); tile && !deck) deck = tile->getDeck();
        EXPECT_NE(deck, nullptr);
        if (!deck) return 0;
        deckChoice->choose(deck);
        return deck->id;
    }
    // Types into the input as the player would: focus, text, return.
    static void type(const std::shared_ptr<core::widget::InputBox>& input, const std::string& text) {
        input->setFocus();
        ASSERT_TRUE(input->field());
        input->field()->setText("");
        input->field()->injectText(text);
        input->field()->injectReturn();
    }
    std::shared_ptr<PvpMatch> openFriendly(std::int64_t deckId) {
        game()->view->showOverlay("settings.PvpMatch", {.params = {{"deckId", deckId}}});
        until([&] { return overlay<PvpMatch>() != nullptr; });
        settle(3000);
        return overlay<PvpMatch>();
    }
    // Another character the devserver knows by name.
    std::string rival() {
        server->gameWorld().editSession("rival-session", [](json& s) { s["character"]["characterName"] = "Rook"; });
        return "Rook";
    }
};

// The swords, the offer icon and the one countdown follow the matchmaking state, the queue's
// health, the waiting estimate and the two events, by their priority.
TEST_F(PvpScreens, TheButtonShowsSwordsIconAndTheCountdownOfTheHighestSource) {
    enter();
    auto button = pvpButton();
    ASSERT_NE(button, nullptr);
    auto state = pvpModel();
    // The devserver runs a happy hour of an hour, and its queue is healthy.
    ASSERT_TRUE(until([&] { return button->getCurrentEventId() == "pvpHappyHour" && state->isQueueHealthy.get(); }));
    advance(50);
    EXPECT_EQ(button->getSwordsEffect(), "glowing");
    EXPECT_EQ(button->getIconImage(), "");
    advance(3000);  // the city's bars fade in
    shot("button-happy-hour");
    // Once the happy hour is over, the waiting estimate comes back at its next tick.
    state->updateEstimatedWaitingTime(50);
    advance(50);
    EXPECT_EQ(button->getCurrentEventId(), "pvpHappyHour") << "outranked";
    events()->activateEvent("pvpHappyHour", 0, 0, 0);
    advance(50);
    EXPECT_EQ(button->getTimer(), nullptr);
    advance(1100);
    EXPECT_EQ(button->getCurrentEventId(), "waiting");
    shot("button-waiting");

    struct Case {
        std::string state;
        bool healthy;
        std::string swords, icon;
    };
    for (const auto& c : {Case{"None", false, "static", ""},
                          Case{"LevelMatching", false, "clashing", "game/assets/img/ui/pvp/icon_LevelMatching.png"},
                          Case{"AI", true, "clashing", "game/assets/img/ui/pvp/icon_AI.png"}, Case{"None", true, "glowing", ""}}) {
        SCOPED_TRACE(c.state + (c.healthy ? " healthy" : " unhealthy"));
        state->isQueueHealthy.set(c.healthy);
        state->setState(c.state);
        advance(50);
        EXPECT_EQ(button->getSwordsEffect(), c.swords);
        EXPECT_EQ(button->getIconImage(), c.icon);
        EXPECT_EQ(button->getIcon() != nullptr, !c.icon.empty());
    }
    // A health change during matchmaking keeps the swords clashing.
    state->setState("AI");
    advance(50);
    state->isQueueHealthy.set(false);
    advance(50);
    EXPECT_EQ(button->getSwordsEffect(), "clashing");
    shot("button-ai-offer");
    state->setState("None");

    // A happy hour in its preparation removes the waiting countdown without showing its own.
    auto happyHour = events()->getEvent("pvpHappyHour");
    events()->activateEvent("pvpHappyHour", 3, 5, 2);
    advance(50);
    EXPECT_EQ(button->getTimer(), nullptr);
    EXPECT_EQ(button->getCurrentEventId(), "");
    // Its running phase takes over; the season's end and the waiting estimate stay outranked.
    advance(4100);
    EXPECT_EQ(button->getCurrentEventId(), "pvpHappyHour");
    EXPECT_EQ(happyHour->state.get(), "running");
    events()->activateEvent("seasonEnding", 0, 100, 0);
    state->updateEstimatedWaitingTime(40);
    advance(1500);
    EXPECT_EQ(button->getCurrentEventId(), "pvpHappyHour");
    // After the happy hour the season's end comes back at its next tick.
    advance(6000);
    EXPECT_FALSE(happyHour->active.get());
    EXPECT_EQ(button->getCurrentEventId(), "seasonEnding");
    events()->activateEvent("seasonEnding", 0, 0, 0);
    advance(50);
    // An estimate that counts down to 0 removes the countdown; the next one shows it again.
    state->updateEstimatedWaitingTime(2);
    advance(50);
    EXPECT_EQ(button->getCurrentEventId(), "waiting");
    advance(2100);
    EXPECT_EQ(button->getTimer(), nullptr);
    state->updateEstimatedWaitingTime(30);
    advance(50);
    EXPECT_EQ(button->getCurrentEventId(), "waiting");
}

// The first press during a running happy hour announces it; its tap leads to the deck choice,
// whose deck starts the search. The next press goes straight to the deck choice.
TEST_F(PvpScreens, APressDuringTheHappyHourAnnouncesItOnceThenTheDeckStartsTheSearch) {
    enter();
    auto button = pvpButton();
    ASSERT_NE(button, nullptr);
    auto checkpoints = model<game::model::Checkpoints>("checkpoints");
    ASSERT_FALSE(checkpoints->hasReached("events", 1));
    events()->activateEvent("pvpHappyHour", 0, 600, 0);
    advance(100);
    button->triggerPressEvent();
    ASSERT_TRUE(until([&] { return overlayName() == "event.PvpHappyHour"; })) << overlayName();
    EXPECT_TRUE(checkpoints->hasReached("events", 1));
    EXPECT_TRUE(server->callsOf("Checkpoints.add").empty()) << "kept in the model only";
    auto announcement = overlay<PvpHappyHour>();
    ASSERT_NE(announcement, nullptr);
    advance(300);
    // Minutes and seconds of the running phase, hours hidden.
    const auto left = static_cast<std::int64_t>(events()->getEvent("pvpHappyHour")->durationRunning.get());
    EXPECT_EQ(announcement->getTimer()->getText(), core::helper::string::formatTime(left, {.hideHours = true}));
    EXPECT_EQ(announcement->getTimer()->getText().size(), 5u);
    shot("happy-hour");
    // A tap on the window reaches the full-screen tap area.
    const auto& display = platform::Display::current();
    ASSERT_TRUE(engine->display().input().injectTouch("began", display.contentWidth() / 2, display.contentHeight() / 2));
    ASSERT_TRUE(engine->display().input().injectTouch("ended", display.contentWidth() / 2, display.contentHeight() / 2));
    ASSERT_TRUE(until([&] { return scene() == "game.selection.deck" && overlayName().empty(); })) << scene() << " " << overlayName();

    const std::size_t found = server->callsOf("Pvp.findOpponent").size();
    const std::int64_t deckId = tapFirstDeck();
    ASSERT_TRUE(until([&] { return overlayName() == "combat.PvpWaiting"; })) << overlayName();
    ASSERT_TRUE(until([&] { return server->callsOf("Pvp.findOpponent").size() == found + 1; }));
    EXPECT_EQ(lastParams("Pvp.findOpponent"), (json{{"deckId", deckId}}));

    // Out of the queue again, the next press goes straight to the deck choice.
    ASSERT_TRUE(until([&] { return game()->getController<game::controller::Combat>("combat")->isInQueue(); }));
    press(overlay<PvpWaiting>()->getCancelButton());
    ASSERT_TRUE(until([&] { return overlayName().empty(); }));
    game()->view->redirect("city");
    ASSERT_TRUE(until([&] { return scene() == "game.city"; }));
    settle(3000);
    pvpButton()->triggerPressEvent();
    ASSERT_TRUE(until([&] { return scene() == "game.selection.deck"; }));
    EXPECT_EQ(overlayName(), "");
}

// The happy-hour announcement closes by itself when the event ends while it is open, and then
// opens the deck choice.
TEST_F(PvpScreens, TheHappyHourAnnouncementClosesWhenTheEventEnds) {
    enter();
    events()->activateEvent("pvpHappyHour", 0, 2, 1);
    advance(100);
    pvpButton()->triggerPressEvent();
    ASSERT_TRUE(until([&] { return overlayName() == "event.PvpHappyHour"; }));
    advance(3500);
    EXPECT_FALSE(events()->getEvent("pvpHappyHour")->active.get());
    EXPECT_TRUE(until([&] { return scene() == "game.selection.deck" && overlayName().empty(); })) << scene() << " " << overlayName();
}

// The wait shows the server's offers: the level match until accepted, then the computer with the
// big matching-enabled group; refusals show their codes and the cancel leaves only on success.
TEST_F(PvpScreens, TheWaitShowsTheOffersTheirAcceptanceAndRefusalsAndItsCancel) {
    enter();
    pvp->setOptions({.levelOfferAfterMs = 1500, .aiOfferAfterMs = 200000});
    auto combatController = game()->getController<game::controller::Combat>("combat");
    combatController->startPvp(21);
    ASSERT_TRUE(until([&] { return overlayName() == "combat.PvpWaiting"; }));
    auto wait = overlay<PvpWaiting>();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->getSearchGroup(), "smallSearchGroup");
    EXPECT_EQ(wait->getAcceptButton(), nullptr);
    EXPECT_EQ(wait->getMatchingEnabledGroup(), "");
    ASSERT_TRUE(until([&] { return combatController->isInQueue(); }));
    settle(2000);
    EXPECT_TRUE(engine->device().screenAwake()) << "the screen stays on while waiting";
    shot("waiting");

    // The level offer; the first acceptance is refused.
    ASSERT_TRUE(until([&] { return wait->getSearchGroup() == "bigSearchGroup"; }));
    EXPECT_EQ(wait->getOfferText(), "No opponent of your rating yet. Fight one of your level instead?");
    shot("waiting-level-offer");
    server->refuseMethod("Pvp.acceptLevelMatching", {"no_offer"});
    press(wait->getAcceptButton());
    EXPECT_TRUE(pvpModel()->isMatchingLevel.get()) << "set at once";
    ASSERT_TRUE(until([&] { return wait->getErrorText() == "This offer has run out."; })) << wait->getErrorText();
    settle(500);
    EXPECT_EQ(wait->getSearchGroup(), "bigSearchGroup") << "offered again";
    EXPECT_EQ(wait->getMatchingEnabledGroup(), "");
    server->clearMethodControls();
    press(wait->getAcceptButton());
    ASSERT_TRUE(until([&] { return server->callsOf("Pvp.acceptLevelMatching").size() == 2; }));
    settle(1000);
    EXPECT_TRUE(pvpModel()->isMatchingLevel.get());
    EXPECT_EQ(wait->getSearchGroup(), "smallSearchGroup") << "withdrawn";
    EXPECT_EQ(wait->getMatchingEnabledGroup(), "levelMatchingEnabledGroupSmall");
    shot("waiting-level-accepted");

    // A later computer offer shows with the big matching-enabled group.
    push->pushTo(session, "aiMatching", json::object());
    ASSERT_TRUE(until([&] { return wait->getSearchGroup() == "bigSearchGroup"; }));
    EXPECT_EQ(wait->getMatchingEnabledGroup(), "levelMatchingEnabledGroupBig");
    EXPECT_EQ(wait->getOfferText(), "Still no opponent. Fight a computer opponent now?");
    shot("waiting-ai-offer");

    // A refused cancel keeps the wait and shows the code; an unanswered one says so.
    server->refuseMethod("Pvp.cancelWaiting", {"not_in_queue"});
    press(wait->getCancelButton());
    ASSERT_TRUE(until([&] { return !wait->getErrorText().empty() && wait->getErrorText() != "This offer has run out."; }));
    EXPECT_EQ(wait->getErrorText(), "The request was refused. (not_in_queue)");
    EXPECT_EQ(overlayName(), "combat.PvpWaiting");
    shot("waiting-cancel-refused");
    server->clearMethodControls();
    server->dropMethod("Pvp.cancelWaiting");
    advance(500);  // the button's press lock
    press(wait->getCancelButton());
    ASSERT_TRUE(until([&] { return wait->getErrorText() == "The server did not answer."; })) << wait->getErrorText();
    EXPECT_EQ(overlayName(), "combat.PvpWaiting");
    server->clearMethodControls();
    advance(500);
    press(wait->getCancelButton());
    ASSERT_TRUE(until([&] { return overlayName().empty(); }));
    EXPECT_EQ(pvpModel()->state.get(), std::optional<std::string>("None"));
    EXPECT_EQ(pvp->queued(), 0);
    settle(1000);
    EXPECT_FALSE(engine->device().screenAwake());
}

// The request button follows the name's length in bytes; a request queues, a cancel clears the
// name, and refusals (with a code, without one, or no answer at all) leave the queue with the
// name kept and the error under the button.
TEST_F(PvpScreens, TheFriendlyMatchFollowsTheNameLimitsAndShowsEveryRefusal) {
    enter();
    auto match = openFriendly(22);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->getDeckId(), 22);
    ASSERT_NE(match->getRequestButton(), nullptr);
    EXPECT_FALSE(match->getRequestButton()->isActive()) << "empty";
    shot("friendly-idle");
    struct Name {
        std::string name;
        bool enabled;
    };
    // "Zö" is 3 bytes in two letters, "abcdefghijkë" 13 in twelve.
    for (const auto& n : {Name{"ab", false}, Name{"abc", true}, Name{"Zö", true}, Name{"abcdefghijkl", true},
                          Name{"abcdefghijk\xc3\xab", false}, Name{"abcdefghijklm", false}}) {
        SCOPED_TRACE(n.name);
        type(match->getInput(), n.name);
        settle(500);
        EXPECT_EQ(match->getRequestButton()->isActive(), n.enabled);
    }

    enum class Server { refusesWithCode, refusesWithoutCode, answersNot };
    struct Refusal {
        std::string name;
        Server server;
        std::string shown;
    };
    for (const auto& r : {Refusal{"Nobody", Server::refusesWithCode, "No player has this name."},
                          Refusal{"Quietone", Server::refusesWithoutCode, "The request was refused."},
                          Refusal{"Lostone", Server::answersNot, "The server did not answer."}}) {
        SCOPED_TRACE(r.name);
        server->clearMethodControls();
        if (r.server == Server::refusesWithoutCode) server->refuseMethod("Pvp.startFriendly", {});
        if (r.server == Server::answersNot) server->dropMethod("Pvp.startFriendly");
        settle(3000);
        const std::size_t sent = server->callsOf("Pvp.startFriendly").size();
        type(match->getInput(), r.name);
        settle(500);
        press(match->getRequestButton());
        EXPECT_TRUE(match->isQueued());
        EXPECT_EQ(match->getRequestButton(), nullptr);
        ASSERT_NE(match->getInQueueText(), nullptr);
        EXPECT_EQ(match->getInQueueText()->text, "In the queue...");
        EXPECT_NE(match->getCancelButton(), nullptr);
        EXPECT_FALSE(match->getInput()->options.active.value_or(true));
        ASSERT_TRUE(until([&] { return !match->isQueued(); }));
        EXPECT_EQ(server->callsOf("Pvp.startFriendly").size(), sent + 1);
        EXPECT_EQ(lastParams("Pvp.startFriendly"), (json{{"opponent", r.name}, {"deckId", 22}}));
        EXPECT_EQ(match->getName(), r.name) << "kept";
        ASSERT_NE(match->getErrorText(), nullptr);
        EXPECT_EQ(match->getErrorText()->text, r.shown);
        ASSERT_NE(match->getRequestButton(), nullptr);
        EXPECT_TRUE(match->getRequestButton()->isActive());
        EXPECT_EQ(match->getCancelButton(), nullptr);
        EXPECT_EQ(match->getInQueueText(), nullptr);
        settle(500);
        EXPECT_TRUE(match->getInput()->options.active.value_or(false)) << "active again";
        if (r.server == Server::refusesWithCode) shot("friendly-error");
    }
    server->clearMethodControls();
    settle(3000);

    // A name the devserver knows stays queued until the player cancels, which clears the name.
    const std::string name = rival();
    type(match->getInput(), name);
    settle(500);
    press(match->getRequestButton());
    ASSERT_TRUE(until([&] { return pvp->friendlyRequests().count(session) == 1; }));
    settle(3000);
    EXPECT_TRUE(match->isQueued()) << "a success changes nothing";
    EXPECT_EQ(match->getErrorText(), nullptr);
    shot("friendly-queued");
    press(match->getCancelButton());
    EXPECT_FALSE(match->isQueued());
    EXPECT_EQ(match->getName(), "");
    EXPECT_FALSE(match->getRequestButton()->isActive());
    ASSERT_TRUE(until([&] { return pvp->friendlyRequests().count(session) == 0; }));
    EXPECT_EQ(server->callsOf("Pvp.cancelFriendly").size(), 1u);
}

// A suspend while queued leaves the queue without a word to the server; the resume asks again
// with the same name and deck. Closing sends nothing.
TEST_F(PvpScreens, ASuspendWhileQueuedAsksAgainAtTheResume) {
    enter();
    const std::string name = rival();
    auto match = openFriendly(21);
    ASSERT_NE(match, nullptr);
    type(match->getInput(), name);
    settle(500);
    press(match->getRequestButton());
    ASSERT_TRUE(until([&] { return server->callsOf("Pvp.startFriendly").size() == 1; }));
    settle(1000);
    const std::size_t calls = callCount();
    core::suspendResumeHandler()->onSuspend();
    EXPECT_FALSE(match->isQueued());
    EXPECT_TRUE(match->shouldQueueOnResume());
    settle(2000);
    EXPECT_TRUE(methodsSince(calls, {"Pvp.startFriendly", "Pvp.cancelFriendly"}).empty());
    core::suspendResumeHandler()->onResume();
    ASSERT_TRUE(until([&] { return server->callsOf("Pvp.startFriendly").size() == 2; }));
    EXPECT_EQ(lastParams("Pvp.startFriendly"), (json{{"opponent", name}, {"deckId", 21}}));
    EXPECT_TRUE(match->isQueued());
    EXPECT_FALSE(match->shouldQueueOnResume());
    const std::size_t before = callCount();
    game()->view->hideOverlay();
    ASSERT_TRUE(until([&] { return overlayName().empty(); }));
    settle(2000);
    EXPECT_TRUE(methodsSince(before, {"Pvp.cancelFriendly", "Pvp.startFriendly"}).empty());
}

// The highscore screen asks for the character's league and places the rows by rank, the own row
// highlighted; a refusal shows its code with a retry.
TEST_F(PvpScreens, TheHighscoreShowsTheLeaguesRowsByRankAndItsRefusalWithARetry) {
    enter();
    server->refuseMethod("Highscore.get", {"league_closed"});
    game()->view->redirect("highscore");
    ASSERT_TRUE(until([&] { return scene() == "game.highscore"; })) << scene();
    auto screen = std::dynamic_pointer_cast<game::view::scene::Highscore>(game()->view->getScene("highscore"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(until([&] { return !screen->getErrorText().empty(); }));
    EXPECT_EQ(screen->getErrorText(), "The ranking could not be loaded. (league_closed)");
    EXPECT_TRUE(screen->table->getRows().empty());
    EXPECT_EQ(lastParams("Highscore.get"), (json{{"league", 2}}));
    advance(1000);  // the city's fade-out
    shot("highscore-refused");

    server->clearMethodControls();
    settle(3000);
    press(screen->getRetryButton());
    ASSERT_TRUE(until([&] { return screen->table->getRows().size() == 10; }));
    EXPECT_EQ(screen->getErrorText(), "");
    EXPECT_EQ(server->callsOf("Highscore.get").size(), 2u);
    const auto& rows = screen->table->getRows();
    for (const auto& [rank, row] : rows) {
        SCOPED_TRACE(rank);
        EXPECT_EQ(row->y, 10 + (rank - 1) * 62);
        EXPECT_EQ(row->isHighlighted(), rank == 4) << "the devserver ranks the player fourth";
    }
    EXPECT_EQ(rows.at(4)->getNameText()->text, model<game::model::Character>("character")->name.get());
    EXPECT_EQ(rows.at(1)->getRatingText()->text, "1950");
    shot("highscore");
}

}  // namespace
