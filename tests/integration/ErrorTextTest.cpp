// What a player reads when a call to the game server fails: each refusal code the devserver gives,
// codes the table has no text for, a refusal without a code and a connection failure, reached by
// taps on the drawn screen, each show a readable text (the code's own or the screen's general one)
// and no raw translation key ("*key*").
#include <gtest/gtest.h>

#include <functional>

#include "GameWorld.h"
#include "HttpServer.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/model/Campaign.h"
#include "game/view/overlay/campaign/Mission.h"
#include "game/view/overlay/mine/BuyActionPoints.h"
#include "platform/display/Group.h"
#include "platform/display/Text.h"
#include "support/ClientRoad.h"
#include "support/GlContext.h"

namespace {

using nlohmann::json;

// Walks the display tree depth first and collects the string of each Text it meets. The early
// return also cuts off everything below a hidden or fully transparent object, so a visible text
// inside a hidden group is not counted. Only an object's own flags are looked at: a text that is
// covered or lies off the screen still counts.
void drawnTexts(const platform::DisplayObjectPtr& object, std::vector<std::string>& out) {
    if (!object || !object->isVisible || object->alpha <= 0) return;
    if (auto t = std::dynamic_pointer_cast<platform::Text>(object)) out.push_back(t->text());
    if (auto g = std::dynamic_pointer_cast<platform::Group>(object))
        for (const auto& child : g->children()) drawnTexts(child, out);
}

class ErrorText : public testsupport::ClientRoad {
protected:
    // Drawing is switched on in the constructor because SetUp already starts the client.
    ErrorText() : ClientRoad("error-text") { drawn = true; }
    void SetUp() override {
        ClientRoad::SetUp();
        writeIdentifier("device-e");
        startServer();
        server->lobby().addAccount("device-e", {{8, "Bea", "de", "w1"}});
        try {
            startClient();
        } catch (const std::exception& e) {
            ORV_NO_GL_CONTEXT(e.what());
        }
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() != "game.main"; })) << scene();
    }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }

    // Sends a touch to the centre of the object's content box and lifts it 30 ms later, so the
    // press takes the same input path as a finger. The assertion leaves only this helper; the
    // calling test runs on.
    void tap(const platform::DisplayObjectPtr& object) {
        ASSERT_NE(object, nullptr);
        const auto box = object->contentBounds();
        const double x = (box.xMin + box.xMax) / 2, y = (box.yMin + box.yMax) / 2;
        engine->display().input().injectTouch("began", x, y);
        engine->runtime().advance(30);
        engine->display().input().injectTouch("ended", x, y);
    }
    // Polls until the current overlay is a T. If that never happens the result is null, so a
    // caller that uses the overlay has to check it first.
    template <class T>
    std::shared_ptr<T> openOverlay(const std::string& name, json params) {
        core::application::layer::OverlayOptions o;
        o.params = std::move(params);
        game()->view->showOverlay(name, o);
        std::shared_ptr<T> shown;
        pumpUntil([&] { return (shown = std::dynamic_pointer_cast<T>(game()->view->getCurrentOverlay())) != nullptr; });
        return shown;
    }
    void closeOverlays() {
        // At most four rounds, so an overlay that refuses to go ends the loop instead of hanging
        // the test.
        for (int i = 0; i < 4 && game()->view->getCurrentOverlay(); ++i) {
            game()->view->hideOverlay({.time = 0});
            engine->runtime().advance(300);
        }
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        drawnTexts(engine->display().stage(), out);
        return out;
    }
};

struct Case {
    const char* screen;  // "mission start", "tutorial set", "action points"
    // Empty stands for a refusal that carries no code; the list is not used when the call is
    // dropped.
    std::vector<std::string> codes;
    bool dropped;        // a transport failure instead of a refusal
    const char* shown;   // the text the player reads
};

TEST_F(ErrorText, EveryFailedCallShowsTheTextOfItsCodeOrTheGeneralText) {
    using game::view::overlay::campaign::Mission;
    // The text depends on the screen as well as the code: "server_busy" reads as a lost connection
    // in the tutorial set but as a failed purchase in the action point popup.
    const Case cases[] = {
        {"mission start", {"battle_locked"}, false, "This battle is not open yet."},
        {"mission start", {"not_enough_energy"}, false, "Something went wrong. Please try again."},
        {"mission start", {"no_such_code_at_all"}, false, "Something went wrong. Please try again."},
        {"mission start", {}, false, "Something went wrong. Please try again."},
        {"mission start", {}, true, "Something went wrong. Please try again."},
        {"tutorial set", {"server_busy"}, false, "No connection to the server."},
        {"tutorial set", {}, true, "No connection to the server."},
        {"action points", {"not_enough_resources"}, false, "Not enough resources"},
        {"action points", {"error"}, false, "The purchase failed."},
        {"action points", {"server_busy"}, false, "The purchase failed."},
        {"action points", {}, false, "The purchase failed."},
        {"action points", {}, true, "No connection to the server."},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.screen) + " " + (c.dropped ? "dropped" : c.codes.empty() ? "(no code)" : c.codes.front());
        SCOPED_TRACE(label);
        const std::string method = std::string(c.screen) == "mission start"  ? "Pve.startFightCampaign"
                                   : std::string(c.screen) == "tutorial set" ? "Campaign.getBattlesetData"
                                                                             : "Shop.buyActionPoints";
        server->clearMethodControls();
        // The selected battle may start as a campaign fight or as a tutorial fight.
        std::vector<std::string> methods = {method};
        if (method == "Pve.startFightCampaign") methods.push_back("Pve.startFightTutorial");
        // The controls are in place before the overlay opens, because the tutorial set makes its
        // call on opening, without a tap.
        for (const auto& m : methods) {
            if (c.dropped) server->dropMethod(m);
            else server->refuseMethod(m, c.codes);
        }

        if (std::string(c.screen) == "mission start") {
            auto mission = openOverlay<Mission>("campaign.Mission", {{"battleSetId", 1}});
            ASSERT_NE(mission, nullptr);
            ASSERT_TRUE(pumpUntil([&] { return mission->getAttackButton() != nullptr; }));
            engine->runtime().advance(800);
            tap(mission->getAttackButton());
        } else if (std::string(c.screen) == "tutorial set") {
            // The tutorial set unfinished and without its battles: the mission fetches them first and,
            // since it cannot be closed, offers a retry.
            game()->getModel<game::model::Campaign>("campaign")->battleSets.insert(
                std::make_shared<game::model::campaign::Battleset>(json{{"id", 0}, {"finishedDifficulty", "none"}, {"finishedBattle", 1}}), 0);
            openOverlay<Mission>("campaign.Mission", {{"battleSetId", 0}});
        } else {
            auto popup = openOverlay<game::view::overlay::mine::BuyActionPoints>("mine.BuyActionPoints", json::object());
            ASSERT_NE(popup, nullptr);
            engine->runtime().advance(500);
            tap(popup->buyButton);
        }
        bool found = false;
        // Once seen, a text stays found, so one that shows only for a moment is enough. The match
        // is by substring, which lets the expected words stand inside a longer text.
        pumpUntil([&] {
            for (const auto& t : texts()) found = found || t.find(c.shown) != std::string::npos;
            return found;
        });
        engine->runtime().advance(1000);
        EXPECT_TRUE(found) << "no \"" << c.shown << "\" on screen";
        // The length check keeps a lone "*" or "**" from being taken for a key, while
        // "*battle_locked*" would fail here. Only what is on screen after the extra second is
        // looked at.
        for (const auto& t : texts()) EXPECT_FALSE(t.size() > 2 && t.front() == '*' && t.back() == '*') << t;
        saveShot("error-texts", label);
        server->clearMethodControls();
        // The next case may open the same kind of overlay. One left standing would satisfy
        // openOverlay at once, and the tap would go to the old screen.
        closeOverlays();
    }
}

}  // namespace
