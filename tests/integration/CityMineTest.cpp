// The city and the mine against the devserver, drawn headless on the manual clock: the buildings,
// their upgrade popup and countdown, the palace's taxes, the labels, the decorative buildings, and
// the mine's fields, digs, fog, rebuild and action-point purchase.
#include <filesystem>
#include <fstream>

#include <set>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "HttpServer.h"
#include "Startup.h"
#include "core/ClassRegistry.h"
#include "core/SuspendResumeHandler.h"
#include "core/application/view/Manager.h"
#include "core/widget/Text.h"
#include "game/Application.h"
#include "game/controller/Buildings.h"
#include "game/model/City.h"
#include "game/model/Inventory.h"
#include "game/model/Mine.h"
#include "game/model/Taxes.h"
#include "game/model/Translate.h"
#include "game/view/effect/resource/Rotating.h"
#include "game/view/overlay/building/Upgrade.h"
#include "game/view/overlay/general/Error.h"
#include "game/view/overlay/mine/BuyActionPoints.h"
#include "game/view/scene/Abstract.h"
#include "game/view/scene/City.h"
#include "game/view/scene/Mine.h"
#include "platform/display/Image.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"
#include "support/ClientRoad.h"

namespace {

using nlohmann::json;
namespace city = game::view::component::city;
namespace mine = game::view::component::mine;

// Scenes that the city leads to and that are built elsewhere: a bare scene under each name.
class StandIn : public game::view::scene::Abstract {
public:
    explicit StandIn(std::string name) : Abstract(std::move(name)) {}
};

// Runs before every test. A path that already has a class is skipped, so repeated calls change
// nothing and a real scene registered earlier keeps its place.
void registerStandIns() {
    for (const auto& [path, name] : std::vector<std::pair<std::string, std::string>>{
             {"game.view.scene.Library", "library"},
             {"game.view.scene.scrollListVertical.card.Upgrade", "scrollListVertical.card.upgrade"},
             {"game.view.scene.selection.Deckedit", "selection.deckedit"}}) {
        if (core::ClassRegistry::instance().isAvailable(path)) continue;
        // The factory outlives the list this loop runs over, so it captures its own copy of the
        // name.
        const std::string n = name;
        core::registerClass<core::application::view::Scene>(path, [n] { return std::make_shared<StandIn>(n); });
    }
}

// Fixture that starts the server but not the client. A test can therefore edit the server's world
// first and then call reachCity, which makes the client read the edited state. Tests that go on to
// the mine call openMine after that.
class CityMine : public testsupport::ClientRoad {
protected:
    CityMine() : ClientRoad("city-mine") {}
    void SetUp() override {
        registerStandIns();
        ClientRoad::SetUp();
        writeIdentifier("device-c");
        config.environment = "external";
        drawn = true;
        startServer();
        server->lobby().addAccount("device-c", {{9, "Cai", "de", 696}});
    }
    // Starts the client drawing headless and waits for the city.
    void reachCity() {
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() == "game.city" && cityScene() && cityScene()->isLoaded; },
                              15000))
            << scene();
        // The furniture fades in after the scene has loaded; 400 ms brings it to full alpha before
        // a test looks at it.
        advance(400);
    }
    // The clock moves on by `ms` with no real time for answers.
    void advance(double ms) {
        // Moves in whole steps of 10 ms, so a value between steps is rounded up: advance(25) makes
        // three steps and moves the clock by 30 ms.
        for (double t = 0; t < ms; t += 10) engine->runtime().advance(10);
    }
    // Lets loopback answers in while the clock moves on by `ms`.
    void wait(double ms) { settle(ms); }
    // The cast is unchecked and keeps a null pointer null, which is why the wait in reachCity asks
    // for game() before it reads a member.
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    std::shared_ptr<game::view::scene::City> cityScene() const {
        return std::dynamic_pointer_cast<game::view::scene::City>(game()->view->getScene("city"));
    }
    std::shared_ptr<game::view::scene::Mine> mineScene() const {
        return std::dynamic_pointer_cast<game::view::scene::Mine>(game()->view->getScene("mine"));
    }
    // Null when no overlay is open and also when the open one has another type, so waiting for a
    // non-null result checks the type as well.
    template <class T>
    std::shared_ptr<T> overlay() const {
        return std::dynamic_pointer_cast<T>(game()->view->getCurrentOverlay());
    }
    // Reads the client's inventory model, not the server's state, so a change shows only once the
    // client has applied it.
    double purse(const std::string& kind) const {
        return game()->getModel<game::model::Inventory>("inventory")->resources->get(kind)->get();
    }
    // Counts the calls of one method from index `from` of the server's log. Tests take the log's
    // size just before an action and pass it here, so that earlier calls of the same method do not
    // count. Requests that are not objects are passed over.
    std::size_t callsOf(const std::string& method, std::size_t from = 0) const {
        std::size_t n = 0;
        const auto calls = server->calls();
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].request.is_object() && calls[i].request.value("method", "") == method) ++n;
        return n;
    }
    // Gives an empty string both for an empty text and for an object that is null or no text.
    // Where that difference matters, a test checks the type itself.
    std::string textOf(const platform::DisplayObjectPtr& o) const {
        auto t = std::dynamic_pointer_cast<core::widget::Text>(o);
        return t ? t->text : "";
    }
    // Opens the mine from the city's decorative mine and waits for it.
    void openMine() {
        // Taps the building in the city's map, so the city has to be the scene on show.
        tap(cityScene()->map->getDecoBuilding("mine"));
        ASSERT_TRUE(pumpUntil([&] { return scene() == "game.mine" && mineScene() && mineScene()->isLoaded; })) << scene();
        advance(100);
    }
    void saveShot(const std::string& name) {
        // Without the variable no picture is written and the test goes on. With it, a failed save
        // is reported as a failure but does not stop the test.
        const char* dir = std::getenv("ORV_SCREENSHOT_DIR");
        if (!dir) return;
        std::string error;
        EXPECT_TRUE(engine->saveScreenshot((std::filesystem::path(dir) / name).string(), &error)) << error;
    }

};

TEST_F(CityMine, TheCityShowsItsBuildingsAndFadesItsFurnitureInWithoutTheLabels) {
    reachCity();
    auto c = cityScene();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getShownParams(), (json{{"showLabels", true}}));
    ASSERT_EQ(c->map->getLogicBuildings().size(), 5u);
    for (int id = 1; id <= 5; ++id) {
        auto b = c->map->getLogicBuilding(id);
        ASSERT_TRUE(b) << id;
        EXPECT_EQ(b->id, id);
        EXPECT_EQ(b->getHUD()->getOptions().level, b->getModel()->getCurrentLevel());
    }
    EXPECT_EQ(c->getLabels()->alpha, 0);
    for (const auto& o : c->getTransition()->getHudObjects()) EXPECT_EQ(o->alpha, 1) << o->typeName();
    saveShot("city.png");

    // Leaving and coming back keeps the same map and buildings; the furniture fades in again.
    auto map = c->map;
    // Held across the change of scene, so that the comparison below is one of object identity and
    // not of equal contents.
    auto palace = map->getLogicBuilding(1);
    tap(map->getDecoBuilding("mine"));
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.mine"; }));
    game()->view->redirect("city");
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.city" && c->isLoaded; }));
    EXPECT_EQ(c->map, map);
    EXPECT_EQ(map->getLogicBuilding(1), palace);
    // Checked with no further advance after the wait, which ends as soon as the scene is loaded,
    // so the fade is still under way.
    EXPECT_LT(c->getQuestionMarkButton()->alpha, 1);
    advance(400);
    EXPECT_EQ(c->getQuestionMarkButton()->alpha, 1);
    EXPECT_EQ(c->getLabels()->alpha, 0);
}

TEST_F(CityMine, TheDecorativeBuildingsLeadToTheirScreens) {
    reachCity();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"mine", "game.mine"},
        {"deck", "game.selection.deckedit"},
        {"card_upgrade", "game.scrollListVertical.card.upgrade"},
        {"library", "game.library"},
    };
    for (const auto& [asset, target] : cases) {
        SCOPED_TRACE(asset);
        tap(cityScene()->map->getDecoBuilding(asset));
        // The target is copied into the lambda because C++17 cannot capture a structured binding
        // by reference. EXPECT instead of ASSERT lets the remaining buildings be tried after one
        // fails.
        EXPECT_TRUE(pumpUntil([&, t = target] { return scene() == t; }, 3000)) << scene();
        game()->view->redirect("city");
        ASSERT_TRUE(pumpUntil([&] { return scene() == "game.city" && cityScene()->isLoaded; }));
        advance(50);
    }
}

TEST_F(CityMine, LeavingTheCityDuringTheLabelSequenceCancelsIt) {
    reachCity();
    auto c = cityScene();
    // Two moments of the sequence: at 50 ms the labels are still coming in, at 700 ms they stand
    // in full.
    for (const double after : {50.0, 700.0}) {
        SCOPED_TRACE(after);
        c->getQuestionMarkButton()->triggerPressEvent();
        advance(after);
        game()->view->redirect("mine");
        ASSERT_TRUE(pumpUntil([&] { return scene() == "game.mine"; }));
        // Longer than the whole sequence, which the end of this test sees finished within 2700 ms.
        // A step left over from before the scene change would have run by now and would show in
        // the alphas.
        advance(3000);
        EXPECT_EQ(c->getLabels()->alpha, 0);
        for (const auto& o : c->getTransition()->getHudObjects()) EXPECT_EQ(o->alpha, 1) << o->typeName();
        game()->view->redirect("city");
        ASSERT_TRUE(pumpUntil([&] { return scene() == "game.city" && c->isLoaded; }));
        // The city fades in again after each return, and the next round presses a button that
        // belongs to that furniture.
        advance(400);
    }
    // Shown in full: in after 100 ms, out after 1500 ms more.
    c->getQuestionMarkButton()->triggerPressEvent();
    // Falls between the end of the fade-in and the start of the fade-out; the 2000 ms further down
    // then carry the clock past the end.
    advance(700);
    EXPECT_EQ(c->getLabels()->alpha, 1);
    saveShot("city-labels.png");
    advance(2000);
    EXPECT_EQ(c->getLabels()->alpha, 0);
}

TEST_F(CityMine, AnUpgradeStartsTheCountdownInEveryPopupAndTheCitysReadEndsIt) {
    reachCity();
    auto c = cityScene();
    auto shrine = c->map->getLogicBuilding(2);
    // Kept for the end of the test, where the level has to be exactly one higher.
    const double level = shrine->getModel()->getCurrentLevel();
    EXPECT_TRUE(shrine->getHUD()->getAnimator()->getDisplayObject("upgrade1")) << "the shrine can be upgraded";
    tap(shrine->getImage());
    ASSERT_TRUE(pumpUntil([&] { return overlay<game::view::overlay::building::Upgrade>() != nullptr; }));
    advance(300);
    auto popup = overlay<game::view::overlay::building::Upgrade>();
    ASSERT_TRUE(popup->getButton());
    EXPECT_TRUE(popup->getButton()->isActive());
    // A shrine's values are its gems, each current and next as "min - max".
    const auto values = popup->valueTexts();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"3 - 5", "4 - 6"}));
    saveShot("upgrade.png");
    const double gold = purse("gold");
    // Taken before the press, so that the count below covers just this upgrade.
    const auto sent = server->calls().size();
    popup->getButton()->triggerPressEvent();
    // Two things have to happen: the model gets a running duration, and the popup closes by itself
    // after the accepted upgrade.
    ASSERT_TRUE(pumpUntil([&] { return shrine->getModel()->upgradingDuration.get() > 0 && !game()->view->getCurrentOverlay(); }));
    EXPECT_EQ(callsOf("Buildings.upgrade", sent), 1u);
    EXPECT_LT(purse("gold"), gold);
    // More than a second of clock time passes, so the countdown is checked while it runs and not
    // only at its start.
    advance(1100);
    EXPECT_TRUE(shrine->getHUD()->getOptions().upgradeInProgress);
    EXPECT_TRUE(shrine->getTimer());
    EXPECT_TRUE(c->map->getLogicBuilding(1)->getHUD()->getAnimator()->getDisplayObject("upgrade1"))
        << "other icons keep their markers";

    // The palace's popup shows the running upgrade's countdown instead of its button.
    tap(c->map->getLogicBuilding(1)->getImage());
    ASSERT_TRUE(pumpUntil([&] { return overlay<game::view::overlay::building::Upgrade>() != nullptr; }));
    advance(1200);
    // The first popup closed with the accepted upgrade, so the variable must take the new one.
    popup = overlay<game::view::overlay::building::Upgrade>();
    EXPECT_FALSE(popup->getButton());
    EXPECT_TRUE(popup->getAnimator()->getDisplayObject("upgradeInProgressGroup"));
    EXPECT_EQ(textOf(popup->getErrorText()), game::model::translate("building", "upgradeInProgress"));
    // Asserted apart from the next check, because textOf would hide a missing text behind an empty
    // string.
    ASSERT_TRUE(std::dynamic_pointer_cast<core::widget::Text>(popup->getCountDownText()));
    EXPECT_NE(textOf(popup->getCountDownText()).find(':'), std::string::npos);

    // The server's read after the end finishes it: a level up, a banner, the popup built anew.
    server->gameWorld().finishBuildingUpgrades();
    // The upgrade ended on the server only. The client learns of it through this read, not through
    // its own countdown.
    game()->getController<game::controller::Buildings>("buildings")->reloadData(nullptr);
    // A duration of -1 means that no upgrade is running.
    ASSERT_TRUE(pumpUntil([&] { return shrine->getModel()->upgradingDuration.get() == -1; }));
    advance(200);
    EXPECT_EQ(shrine->getModel()->getCurrentLevel(), level + 1);
    EXPECT_FALSE(shrine->getHUD()->getOptions().upgradeInProgress);
    EXPECT_FALSE(shrine->getTimer());
    EXPECT_TRUE(shrine->getLevelUpPopup());
    // The pointer is still the one from before the read: the open popup rebuilds its contents in
    // place and gets its button back.
    ASSERT_TRUE(pumpUntil([&] { return popup->getButton() != nullptr; }));
    EXPECT_FALSE(popup->getAnimator()->getDisplayObject("upgradeInProgressGroup"));
}

TEST_F(CityMine, ARefusedUpgradeShowsTheServersErrorAndKeepsThePopupOpen) {
    reachCity();
    // Affects only the upgrade call, so the city still loads its buildings and opens the popup as
    // usual.
    server->refuseMethod("Buildings.upgrade", {"not_enough_resources"});
    tap(cityScene()->map->getLogicBuilding(2)->getImage());
    ASSERT_TRUE(pumpUntil([&] { return overlay<game::view::overlay::building::Upgrade>() != nullptr; }));
    advance(300);
    auto popup = overlay<game::view::overlay::building::Upgrade>();
    popup->getButton()->triggerPressEvent();
    // The popup shows the refusal's own string here, so it is compared directly and not through
    // translate.
    ASSERT_TRUE(pumpUntil([&] { return textOf(popup->getErrorText()) == "not_enough_resources"; }));
    EXPECT_EQ(overlay<game::view::overlay::building::Upgrade>(), popup);
    // After the refusal the button is gone and the error stands in the popup, while the model
    // below has no upgrade started.
    EXPECT_FALSE(popup->getButton());
    EXPECT_EQ(cityScene()->map->getLogicBuilding(2)->getModel()->upgradingDuration.get(), -1);
}

TEST_F(CityMine, ThePalaceGoldShowsOnceAtOneAndATapCollectsItIntoTheResourceBar) {
    reachCity();
    auto taxes = game()->getModel<game::model::Taxes>("taxes");
    // Stops the model's own counting, so that the gold changes only through the values set here.
    taxes->stopTick();
    auto palace = cityScene()->map->getLogicBuilding(1);
    auto icon = palace->getHUD();
    taxes->current.set(0.9);
    advance(50);
    EXPECT_FALSE(icon->getGoldButton());
    // Taken while the gold is below one. The step from 0.9 to 1.0 must add one build, and the step
    // from 1.0 to 5 none.
    const int builds = icon->getBuildCount();
    taxes->current.set(1.0);
    advance(50);
    EXPECT_TRUE(icon->getGoldButton());
    EXPECT_EQ(icon->getBuildCount(), builds + 1);
    taxes->current.set(5);
    advance(50);
    EXPECT_EQ(icon->getBuildCount(), builds + 1) << "a rise does not rebuild the icon";
    saveShot("city-gold.png");

    // The server holds 40 while the client's model says 5. The purse must grow by 40, which shows
    // that the answer decides the amount and not the client's own count.
    server->gameWorld().edit([](json& s) { s["palace"]["info"] = {{"goldCurrent", 40}, {"goldMax", 500}, {"goldRate", 0}}; });
    const double gold = purse("gold");
    const auto sent = server->calls().size();
    tap(icon->getGoldButton());
    ASSERT_TRUE(pumpUntil([&] { return callsOf("Palace.collect", sent) == 1; }));
    EXPECT_FALSE(game()->view->getCurrentOverlay()) << "the tap is the gold's, not the building's";
    // The gold flies to the bar; the purse takes it when the first coin arrives.
    ASSERT_TRUE(pumpUntil([&] { return purse("gold") == gold + 40; }));
    advance(100);
    // Collecting takes the gold back below one, and the button goes with it.
    EXPECT_FALSE(icon->getGoldButton());
}

TEST_F(CityMine, MineFieldsLieOnTheHexagonGridAndTwoQuickTapsDigOnce) {
    reachCity();
    openMine();
    auto map = mineScene()->map;
    // The map is 31 by 31 fields, with x and y from 0 to 30.
    ASSERT_EQ(map->fields.size(), 961u);
    // The three positions fit steps of 96 across and 63 down, with odd rows 48 further left. Field
    // 0,1 lies at 336 - 48 = 288 and 314 + 63 = 377. Field 30,30 is in an even row and lies at 336
    // + 30 * 96 = 3216 and 314 + 30 * 63 = 2204.
    for (const auto& [x, y, left, top] : std::vector<std::array<double, 4>>{{0, 0, 336, 314}, {0, 1, 288, 377}, {30, 30, 3216, 2204}}) {
        auto f = map->getField(static_cast<int>(x), static_cast<int>(y));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->x, left) << x << "," << y;
        EXPECT_EQ(f->y, top) << x << "," << y;
    }
    saveShot("mine.png");
    // The masked pictures are drawn from their files (a missing one would draw a placeholder).
    map->centerToCoords(map->getField(15, 15)->x + 50, map->getField(15, 15)->y + 45);
    advance(100);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{15, 16}, {16, 17}}) {
        auto picture = std::dynamic_pointer_cast<platform::Image>(map->getField(x, y)->image);
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->isPlaceholder()) << picture->filePath();
    }
    auto field = map->getField(15, 16);
    // A field that cannot be mined would make the taps below meaningless, so this ends the test
    // early.
    ASSERT_TRUE(field->model->mineable.get());
    // The offsets 50 and 45 lead from the field's corner to its middle. The map is scrolled there
    // first, so that the tap lands on the field in view.
    map->centerToCoords(field->x + 50, field->y + 45);
    advance(50);
    const auto sent = server->calls().size();
    // Both taps come with no clock time between them. The first sets `interacting`, and while that
    // is set the second must not send another call.
    tap(field);
    tap(field);
    EXPECT_TRUE(field->interacting);
    // The type is -1 until the field is dug, so any other value means that the answer has been
    // applied.
    ASSERT_TRUE(pumpUntil([&] { return field->model->type.get() != -1; }));
    // Gives a second call real time to reach the server; counting at once could miss it.
    wait(300);
    EXPECT_EQ(callsOf("Mine.interact", sent), 1u);
    EXPECT_FALSE(field->interacting);
    // Type 0 is a field dug out completely, with nothing left on it.
    EXPECT_EQ(field->model->type.get(), 0);
}

TEST_F(CityMine, ADugFindFliesIntoTheBarAndAFieldDugOutErasesTheFog) {
    // The server keeps the map as one list, row after row: 16 * 31 + 14 = 510 is the field with x
    // 14 and y 16, the one tapped below. The edit comes before reachCity, so the client reads it
    // with the mine.
    server->gameWorld().edit([](json& s) { s["mine"]["map"][16 * 31 + 14]["quality"] = 2; });
    reachCity();
    openMine();
    auto map = mineScene()->map;
    auto field = map->getField(14, 16);
    const double water = purse("water"), gold = purse("gold");
    // Counted before the tap. The find leaves ground behind and so erases no fog, which is why the
    // count at the end is higher by one and not by two.
    const int reveals = map->shadow->revealCount();
    map->centerToCoords(field->x + 50, field->y + 45);
    advance(50);
    tap(field);
    ASSERT_TRUE(pumpUntil([&] { return field->model->type.get() != -1; }));
    // Gold is not on the mine's bar: its share applies the answer's purse at once; the water flies
    // from the field into the bar, four icons of it. They leave 50 ms apart and each flies for a
    // random time, so the first may land before the last leaves: every icon seen is counted.
    EXPECT_EQ(purse("gold"), gold + 50);
    EXPECT_EQ(purse("water"), water + 4);
    // Holds shared pointers, so an icon that has landed stays alive here and its address cannot be
    // taken by a later icon and counted as the same one.
    std::set<std::shared_ptr<game::view::effect::resource::Rotating>> seen;
    // Returns how many water icons are on the scene now and, as a side effect, adds them to
    // `seen`. Both waits below rely on being called again and again for that.
    auto flying = [&] {
        int n = 0;
        for (const auto& child : mineScene()->view()->children())
            if (auto icon = std::dynamic_pointer_cast<game::view::effect::resource::Rotating>(child); icon && icon->getType() == "water") {
                seen.insert(icon);
                ++n;
            }
        return n;
    };
    // flying() has to stand first, because it fills the set whose size is then tested.
    ASSERT_TRUE(pumpUntil([&] { return flying() > 0 && seen.size() >= 4; }));
    // Keeps collecting until the last icon is gone, so a fifth one would still show up in the
    // count below.
    EXPECT_TRUE(pumpUntil([&] { return flying() == 0; }));
    EXPECT_EQ(seen.size(), 4u) << "four icons of water flew";
    EXPECT_GT(field->model->type.get(), 0) << "a find leaves ground behind";
    // A neighbour dug out by a map change erases the fog without a tap.
    game()->getModel<game::model::Mine>("mine")->updateFields(json::array({{{"x", 3}, {"y", 7}, {"fieldtype", 0}}}));
    advance(50);
    // Only the field at 3,7 went to type 0, so there is one reveal more than before the tap.
    EXPECT_EQ(map->shadow->revealCount(), reveals + 1);
    auto dug = map->getField(3, 7);
    const auto [bx, by] = map->shadow->lastBrush();
    // The brush starts at half the field's middle less 360 * 1.48 * 0.25 = 133.2. By the grid's
    // steps field 3,7 lies at 576 and 755, which gives 626 * 0.5 - 133.2 = 179.8 across and 800 *
    // 0.5 - 133.2 = 266.8 down.
    EXPECT_DOUBLE_EQ(bx, (dug->x + 50) * 0.5 - 360 * 1.48 * 0.25);
    EXPECT_DOUBLE_EQ(by, (dug->y + 45) * 0.5 - 360 * 1.48 * 0.25);
    saveShot("mine-dug.png");
}

TEST_F(CityMine, AFullWarehouseIsShownOnTheField) {
    reachCity();
    openMine();
    server->refuseMethod("Mine.interact", {"warehouse_full"});
    auto map = mineScene()->map;
    auto field = map->getField(13, 16);
    map->centerToCoords(field->x + 50, field->y + 45);
    advance(50);
    tap(field);
    ASSERT_TRUE(pumpUntil([&] { return !map->shownErrors.empty(); }));
    // Comparing the whole list also proves that the error was shown once and not repeated.
    EXPECT_EQ(map->shownErrors, (std::vector<std::string>{game::model::translate("mine", "error_warehouse_full")}));
    // The refusal ends the interaction but leaves the field undug.
    EXPECT_FALSE(field->interacting);
    EXPECT_EQ(field->model->type.get(), -1);
}

TEST_F(CityMine, AReloadAfterALostAnswerReplacesTheFieldViewsInsteadOfAddingToThem) {
    reachCity();
    openMine();
    auto map = mineScene()->map;
    // Counts of the first set of views. If the reload added new views beside the old ones, both
    // counts would grow.
    const int children = map->contentChildCount();
    const auto borders = map->getBorders().size();
    // This pointer keeps the old view alive after the map has dropped it, so that its removed
    // state can be read at the end.
    auto old = map->getField(13, 16);
    server->dropMethod("Mine.interact");
    map->centerToCoords(old->x + 50, old->y + 45);
    advance(50);
    tap(old);
    const auto sent = server->calls().size();
    // The read alone is not enough, since the views are replaced only once its answer is applied;
    // a different object at the same coordinates shows that.
    ASSERT_TRUE(pumpUntil([&] { return callsOf("Mine.get", sent) == 1 && map->getField(13, 16) != old; }, 15000));
    advance(50);
    EXPECT_EQ(map->fields.size(), 961u);
    EXPECT_EQ(map->getBorders().size(), borders);
    EXPECT_EQ(map->contentChildCount(), children);
    EXPECT_TRUE(old->isRemoved());
    EXPECT_FALSE(old->interactEffect) << "the old field's digging effect went with it";
}

TEST_F(CityMine, TheServersRebuildOrderRebuildsTheMineBehindTheLoadingPopup) {
    // With no action points left, the dig further down is answered with the order to rebuild.
    server->gameWorld().edit([](json& s) { s["mine"]["actionPoints"]["current"] = 0; });
    reachCity();
    openMine();
    // The old scene and map are held, so that the new ones can be told from them and the old map's
    // removal can be checked.
    auto oldScene = mineScene();
    auto oldMap = oldScene->map;
    auto field = oldMap->getField(13, 16);
    oldMap->centerToCoords(field->x + 50, field->y + 45);
    advance(50);
    tap(field);
    // The overlay is recognised by its type name, with a null check first because there may be no
    // overlay yet.
    ASSERT_TRUE(pumpUntil([&] { return game()->view->getCurrentOverlay() &&
                                       std::string(game()->view->getCurrentOverlay()->typeName()) == "game.view.overlay.mine.Loading"; }));
    EXPECT_EQ(scene(), "game.city");
    // The name of the scene is the same before and after the rebuild, so the scene object is
    // compared as well. The popup must also have closed.
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.mine" && mineScene() != oldScene && !game()->view->getCurrentOverlay(); }, 15000));
    EXPECT_TRUE(oldMap->isRemoved());
    EXPECT_EQ(mineScene()->map->fields.size(), 961u);
}

TEST_F(CityMine, AFailingMineReadDuringTheRebuildShowsTheErrorWithARetry) {
    server->gameWorld().edit([](json& s) { s["mine"]["actionPoints"]["current"] = 0; });
    reachCity();
    openMine();
    // Set only after the mine has opened, so that it strikes the read made during the rebuild.
    server->refuseMethod("Mine.get");
    auto field = mineScene()->map->getField(13, 16);
    mineScene()->map->centerToCoords(field->x + 50, field->y + 45);
    advance(50);
    tap(field);
    ASSERT_TRUE(pumpUntil([&] { return overlay<game::view::overlay::general::Error>() != nullptr; }, 15000));
    // Time for the popup to be closed or replaced by something else; the error has to be there
    // still, over the city.
    advance(300);
    EXPECT_TRUE(overlay<game::view::overlay::general::Error>());
    EXPECT_EQ(scene(), "game.city");
    // Lifts the refusal before the retry. The edit after it gives the mine action points again, so
    // the repeated read finds a mine that can be used.
    server->clearMethodControls();
    server->gameWorld().edit([](json& s) { s["mine"]["actionPoints"]["current"] = 5; });
    auto retry = std::dynamic_pointer_cast<core::widget::Button>(overlay<game::view::overlay::general::Error>()->getRetryButton());
    ASSERT_TRUE(retry);
    retry->triggerPressEvent();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.mine" && mineScene() && !game()->view->getCurrentOverlay(); }, 15000));
}

TEST_F(CityMine, ThePurchaseRefillsTheActionPointsAndARefusalIsShown) {
    // Must precede reachCity, so that the client starts with 2 points and offers the purchase.
    server->gameWorld().edit([](json& s) { s["mine"]["actionPoints"] = {{"current", 2}, {"next", 0}}; });
    reachCity();
    openMine();
    auto counter = mineScene()->actionPoints;
    // The button is created by the counter and may come after the scene has loaded.
    ASSERT_TRUE(pumpUntil([&] { return counter->buyActionPointsButton != nullptr; }));
    // Refused by the server: the error in the popup, which stays; nothing changes.
    server->refuseMethod("Shop.buyActionPoints", {"not_enough_resources"});
    counter->buyActionPointsButton->triggerPressEvent();
    ASSERT_TRUE(pumpUntil([&] { return overlay<game::view::overlay::mine::BuyActionPoints>() != nullptr; }));
    advance(300);
    auto popup = overlay<game::view::overlay::mine::BuyActionPoints>();
    ASSERT_TRUE(popup->buyButton->isActive());
    // Read before the first attempt and used twice: the refusal must leave it as it is, the
    // purchase must take 10 from it.
    const double premium = purse("premium");
    popup->buy();
    ASSERT_TRUE(pumpUntil([&] { return !popup->getShownError().empty(); }));
    EXPECT_EQ(popup->getShownError(), game::model::translate("shop", "not_enough_resources"));
    EXPECT_EQ(overlay<game::view::overlay::mine::BuyActionPoints>(), popup);
    EXPECT_EQ(purse("premium"), premium);
    // Bought: 20 points, 10 premium less, the buttons gone.
    server->clearMethodControls();
    // The same popup is used again, which works only because the refusal left it open.
    popup->buy();
    ASSERT_TRUE(pumpUntil([&] { return !game()->view->getCurrentOverlay(); }));
    advance(100);
    // The purchase sets the points to 20 and does not add to the 2 that were left, which would
    // give 22.
    EXPECT_EQ(game()->getModel<game::model::Mine>("mine")->actionPoints.get(), 20);
    EXPECT_EQ(purse("premium"), premium - 10);
    EXPECT_FALSE(counter->buyActionPointsButton);
    EXPECT_FALSE(counter->invisibleBuyButton);
}

TEST_F(CityMine, TheFogIsMadeAnewFromTheDugFieldsAfterAResume) {
    reachCity();
    openMine();
    auto map = mineScene()->map;
    int dug = 0;
    // Each comparison counts as 0 or 1, so the sum is the number of fields dug out.
    for (const auto& f : map->fields) dug += f->model->type.get() == 0;
    // With no dug field the last check would compare zero with zero and prove nothing.
    ASSERT_GT(dug, 0);
    auto before = map->shadow->canvas;
    core::suspendResumeHandler()->onSuspend();
    // Suspending drops the fog at once, before any clock time passes.
    EXPECT_FALSE(map->shadow);
    core::suspendResumeHandler()->onResume();
    // The fog is made again as the clock runs after the resume, not necessarily within the
    // onResume call.
    advance(2000);
    ASSERT_TRUE(map->shadow);
    EXPECT_NE(map->shadow->canvas, before);
    // The new fog counts from zero and gets one reveal for each dug field. Erasing a field twice
    // or leaving one out would change the number.
    EXPECT_EQ(map->shadow->revealCount(), dug);
}

}  // namespace

namespace {

TEST_F(CityMine, AnOverlayQueuedWhileTheCityIsShownComesUpWhenTheOpenOneCloses) {
    reachCity();
    tap(cityScene()->map->getLogicBuilding(2)->getImage());
    ASSERT_TRUE(pumpUntil([&] { return overlay<game::view::overlay::building::Upgrade>() != nullptr; }));
    advance(300);
    game()->view->queueOverlay("mine.BuyActionPoints");
    // Gives the queued overlay the chance to push in; the upgrade popup must still be the current
    // one afterwards.
    advance(300);
    auto popup = overlay<game::view::overlay::building::Upgrade>();
    ASSERT_TRUE(popup) << "the queued one waits";
    // Closing the open popup is what lets the queue move on; nothing else in this test asks for
    // the second overlay.
    popup->closeOverlay();
    EXPECT_TRUE(pumpUntil([&] { return overlay<game::view::overlay::mine::BuyActionPoints>() != nullptr; }));
}

}  // namespace

namespace {

TEST_F(CityMine, ABuildingAtItsHighestLevelShowsItsNameAndOnlyItsCurrentValues) {
    // A building without a "next" entry counts as being at its highest level. The entry is erased
    // before the client starts, so the first read already lacks it.
    server->gameWorld().edit([](json& s) { s["buildings"]["info"]["5"].erase("next"); });
    reachCity();
    auto water = cityScene()->map->getLogicBuilding(5);
    EXPECT_FALSE(water->getHUD()->getAnimator()->getDisplayObject("upgrade1"));
    // The reason is asked of the building itself, apart from the marker on its icon and the
    // popup's own group.
    EXPECT_EQ(water->getLockedReason(), game::model::translate("building", "maxBuildingLevel"));
    tap(water->getImage());
    ASSERT_TRUE(pumpUntil([&] { return overlay<game::view::overlay::building::Upgrade>() != nullptr; }));
    advance(300);
    auto popup = overlay<game::view::overlay::building::Upgrade>();
    auto header = std::dynamic_pointer_cast<platform::Group>(popup->getHeader());
    ASSERT_TRUE(header);
    // The name is the header's third child, and its key is the building's id padded to four
    // digits, so 5 becomes "0005".
    EXPECT_EQ(textOf(header->child(2)), game::model::translate("buildingName", "0005"));
    EXPECT_TRUE(popup->getAnimator()->getDisplayObject("maxLevelGroup"));
    EXPECT_FALSE(popup->getButton());
    const auto values = popup->valueTexts();
    ASSERT_EQ(values.size(), 3u);
    // The popup still lists its three values as pairs, but the second half of each stays empty
    // because there is no next level to compare with.
    for (const auto& [current, next] : values) {
        EXPECT_FALSE(current.empty());
        EXPECT_TRUE(next.empty());
    }
    saveShot("upgrade-max.png");
}

}  // namespace
