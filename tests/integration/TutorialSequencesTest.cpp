// The world, closing, booster and city tutorial sequences in the running game against the
// devserver: their steps on their real screens, what each lifts and waits for, the checkpoints and
// local resources they change, and the first step of each drawn headless to
// build/tutorial-sequences/<sequence>.png for a look.
#include <filesystem>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/application/layer/OverlayLayerManager.h"
#include "core/application/view/Manager.h"
#include "core/widget/Text.h"
#include "game/Application.h"
#include "game/controller/Tutorial.h"
#include "game/model/Character.h"
#include "game/model/Checkpoints.h"
#include "game/model/Inventory.h"
#include "game/model/Translate.h"
#include "game/view/component/city/MainNavi.h"
#include "game/view/component/shop/Booster.h"
#include "game/view/component/shop/Category.h"
#include "game/view/component/tutorial/TutorialDragging.h"
#include "game/view/component/tutorial/TutorialOverlay.h"
#include "game/view/element/ResourceBar.h"
#include "game/view/element/button/Resource.h"
#include "game/view/overlay/account/NameInput.h"
#include "game/view/overlay/booster/RevealCard.h"
#include "game/view/scene/City.h"
#include "game/view/scene/campaign/World.h"
#include "game/view/scene/selection/Shop.h"
#include "game/view/scene/selection/shop/Booster.h"
#include "game/view/scene/shop/booster/Opening.h"
#include "core/animator/Animator.h"
#include "platform/display/Image.h"
#include "platform/display/Display.h"
#include "core/widget/ScrollListVertical.h"
#include "core/widget/scrollListVertical/Row.h"
#include "game/model/Mine.h"
#include "game/model/Card.h"
#include "core/widget/scrollListVertical/Item.h"
#include "game/view/component/campaign/WorldMap.h"
#include "game/view/component/city/map/buildings/Abstract.h"
#include "game/view/component/city/map/buildings/BuildingIcon.h"
#include "game/view/component/mine/Field.h"
#include "game/view/component/mine/Map.h"
#include "game/view/overlay/building/Upgrade.h"
#include "game/view/overlay/campaign/Mission.h"
#include "game/view/overlay/card/Detail.h"
#include "game/view/overlay/card/Upgrade.h"
#include "game/view/scene/Mine.h"
#include "game/view/scene/deckmanager/CardSelection.h"
#include "game/view/scene/scrollListVertical/HeroSelection.h"
#include "game/view/scene/scrollListVertical/card/Upgrade.h"
#include "game/view/scene/selection/Deckedit.h"
#include "game/view/component/pageview/item/deck/Empty.h"
#include "CombatServer.h"
#include "PushServer.h"
#include "PvpServer.h"
#include "SocketServer.h"
#include "connection/Server.h"
#include "game/controller/Combat.h"
#include "game/model/Combat.h"
#include "game/model/Tutorial.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/battlefield/Abstract.h"
#include "game/view/component/tutorial/BattleTutorialOverlay.h"
#include "game/view/element/card/Combat.h"
#include "game/view/overlay/combat/Result.h"
#include "game/view/scene/Combat.h"
#include "support/ClientRoad.h"
#include "support/CombatTouch.h"

namespace {

using nlohmann::json;
using game::view::component::tutorial::TutorialOverlay;
using Opening = game::view::scene::shop::booster::Opening;

class TutorialSequences : public testsupport::ClientRoad {
protected:
    TutorialSequences() : ClientRoad("tutorial-sequences") {}
    void SetUp() override {
        ClientRoad::SetUp();
        writeIdentifier("device-q");
        startServer();
        server->lobby().addAccount("device-q", {{8, "Quin", "de", 696}});
    }
    // Starts the client, drawn, on a snapshot with these checkpoints.
    void start(const json& checkpoints) {
        server->gameWorld().edit([&](json& s) { s["checkpoints"]["checkpoints"] = checkpoints; });
        drawn = true;
        startClient();
        ASSERT_TRUE(pump([&] { return game() && game()->initialized && scene() != "game.main"; })) << scene();
    }
    bool pump(const std::function<bool()>& done, double realMs = 8000) { return pumpUntil(done, realMs); }
    void advance(double ms) {
        for (double t = 0; t < ms; t += 50) engine->runtime().advance(std::min(50.0, ms - t));
    }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    std::shared_ptr<game::controller::Tutorial> tutorial() const { return game()->getController<game::controller::Tutorial>("tutorial"); }
    std::shared_ptr<TutorialOverlay> step() const { return tutorial()->getCurrentStepObj(); }
    std::string running() const { return tutorial()->getCurrentTutorial().value_or(""); }
    // "sequence.step" of the step on screen, "" without.
    std::string at() const { return running().empty() ? "" : running() + "." + std::to_string(tutorial()->getCurrentStep()); }
    bool reach(const std::string& sequenceStep, double realMs = 8000) {
        return pump([&] { return at() == sequenceStep; }, realMs);
    }
    template <class T>
    std::shared_ptr<T> sceneOf(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(game()->view->getScene(name));
    }
    std::string overlayName() const { return game()->view->getOverlayManager()->getCurrentOverlayName().value_or(""); }
    std::shared_ptr<game::model::inventory::Resources> purse() const {
        return game()->getModel<game::model::Inventory>("inventory")->resources;
    }

    void tapAt(double x, double y) {
        engine->display().input().injectTouch("began", x, y);
        engine->display().input().injectTouch("ended", x, y);
    }
    // The first object at the point to take a touch or a tap, a step's pointing finger and its
    // touch detector (which lets every touch through) aside.
    static platform::DisplayObjectPtr takerAt(double x, double y) {
        const auto stage = platform::Display::current().stage();
        std::vector<platform::DisplayObjectPtr> hits;
        stage->hitTest({x, y}, platform::Matrix{}, hits);
        std::set<const platform::DisplayObject*> detectors;
        for (const auto& finger : allOf<game::view::component::tutorial::TutorialDragging>(stage))
            detectors.insert(finger->getTouchDetector().get());
        for (const auto& hit : hits) {
            if (!hit->hasEventListener("touch") && !hit->hasEventListener("tap")) continue;
            if (detectors.count(hit.get())) continue;
            bool pointer = false;
            for (auto p = hit; p && !pointer; p = p->parent())
                pointer = std::dynamic_pointer_cast<game::view::component::tutorial::TutorialDragging>(p) != nullptr;
            if (!pointer) return hit;
        }
        return nullptr;
    }
    static std::string chainOf(platform::DisplayObjectPtr o) {
        std::string out;
        for (; o; o = o->parent()) out += std::string(out.empty() ? "" : " < ") + o->typeName();
        return out;
    }
    // A tap at the middle of what is to be touched once it is there for a finger (within 3 s on
    // the clock): inside the design area, and the first object there to take the touch is it or
    // part of it.
    void tapOn(const platform::DisplayObjectPtr& object) {
        ASSERT_TRUE(object);
        auto centre = [&] {
            const auto b = object->contentBounds();
            return platform::Point{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
        };
        auto takes = [&] {
            const auto c = centre();
            const auto taker = takerAt(c.x, c.y);
            // The object, a part of it, or what holds it (a building takes the taps on its picture),
            // though not a step's layer.
            return taker && (taker == object || isInside(taker, object.get()) ||
                             (isInside(object, taker.get()) && !std::dynamic_pointer_cast<TutorialOverlay>(taker) &&
                              taker != platform::Display::current().stage()));
        };
        for (int i = 0; i < 60 && !takes(); ++i) advance(50);
        const auto [x, y] = centre();
        const auto& display = platform::Display::current();
        EXPECT_TRUE(x >= 0 && y >= 0 && x <= display.contentWidth() && y <= display.contentHeight())
            << object->typeName() << " centred at " << x << "," << y << " (" << at() << ")";
        EXPECT_TRUE(takes()) << object->typeName() << " is covered at its centre by " << chainOf(takerAt(x, y)) << " (" << at() << ")";
        expectBoxClear(step());
        tapAt(x, y);
    }
    // What the step lifts, on its two layers.
    static std::vector<platform::DisplayObjectPtr> liftedBy(const std::shared_ptr<TutorialOverlay>& s) {
        std::vector<platform::DisplayObjectPtr> out;
        for (const auto& layer : {s->getBackgroundLayer(), s->getForegroundLayer()})
            if (layer && !layer->isRemoved())
                for (const auto& c : layer->children())
                    if (s->isLifted(c.get())) out.push_back(c);
        return out;
    }
    // The step's shown text box lies over nothing the step lifts (a few points of its frame aside).
    void expectBoxClear(const std::shared_ptr<TutorialOverlay>& s) const {
        auto box = s ? s->getTextBox() : nullptr;
        if (!box || box->isRemoved() || box->alpha <= 0) return;
        const auto b = box->contentBounds();
        for (const auto& o : liftedBy(s)) {
            if (!o->isVisible || o->alpha <= 0) continue;
            // Of the mine's offered fields only those within reach can be dug.
            if (auto field = std::dynamic_pointer_cast<game::view::component::mine::Field>(o); field && field->model && !field->model->mineable.get())
                continue;
            // A lifted card details overlay takes taps on the whole screen; what it shows is its group.
            auto details = std::dynamic_pointer_cast<game::view::overlay::card::Detail>(o);
            const auto l = details && details->detailGroup ? details->detailGroup->contentBounds() : o->contentBounds();
            const double w = std::min(b.xMax, l.xMax) - std::max(b.xMin, l.xMin);
            const double h = std::min(b.yMax, l.yMax) - std::max(b.yMin, l.yMin);
            EXPECT_FALSE(w > 6 && h > 6) << at() << ": the text box " << b.xMin << "," << b.yMin << " " << b.xMax << "," << b.yMax
                                         << " covers " << o->typeName() << " " << l.xMin << "," << l.yMin << " " << l.xMax << ","
                                         << l.yMax;
        }
    }
    // A text step: once its box is fully shown, the box covers nothing the step lifts, the
    // tap-to-continue layer lies over the whole design area and is the first to take a tap on the
    // box, where the player taps. Returns once the step has taken that tap.
    void tapTextStep(const std::shared_ptr<TutorialOverlay>& s) {
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->getTextBox());
        const std::string before = at();
        for (int i = 0; i < 80 && !s->isTapToContinue(); ++i) advance(50);
        ASSERT_TRUE(s->isTapToContinue()) << before;
        // What the step lifts is shown, at a size the player can see.
        for (const auto& o : liftedBy(s)) {
            const auto l = o->contentBounds();
            EXPECT_TRUE(o->isVisible && o->alpha > 0 && l.xMax - l.xMin > 4 && l.yMax - l.yMin > 4)
                << before << ": " << o->typeName() << " lifted unseen, alpha " << o->alpha << " at " << l.xMin << "," << l.yMin << " "
                << l.xMax << "," << l.yMax;
        }
        expectBoxClear(s);
        // The back key leaves a blocking step, its screen and the overlay under it as they are.
        if (s->getOptions().isClickBlocking.value_or(true)) {
            const std::string screen = scene(), open = overlayName();
            engine->display().input().injectKey("back", "down");
            engine->display().input().injectKey("back", "up");
            advance(100);
            EXPECT_EQ(at(), before) << "after the back key";
            EXPECT_EQ(scene(), screen) << before << " after the back key";
            EXPECT_EQ(overlayName(), open) << before << " after the back key";
            ASSERT_FALSE(s->isRemoved()) << before;
        }
        auto layer = s->getClickLayer();
        ASSERT_TRUE(layer && layer->parent()) << before;
        const auto& display = platform::Display::current();
        const auto l = layer->contentBounds();
        EXPECT_TRUE(l.xMin <= 0 && l.yMin <= 0 && l.xMax >= display.contentWidth() && l.yMax >= display.contentHeight())
            << before << ": the tap layer spans " << l.xMin << "," << l.yMin << " " << l.xMax << "," << l.yMax;
        const auto box = s->getTextBox();
        const auto bb = box->contentBounds();
        EXPECT_TRUE(bb.xMin >= 0 && bb.yMin >= 0 && bb.xMax <= display.contentWidth() && bb.yMax <= display.contentHeight() &&
                    bb.xMax - bb.xMin >= 200)
            << before << ": the text box lies at " << bb.xMin << "," << bb.yMin << " " << bb.xMax << "," << bb.yMax;
        const auto c = testsupport::centreOf(box);
        EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x <= display.contentWidth() && c.y <= display.contentHeight())
            << before << ": the text box centred at " << c.x << "," << c.y;
        const auto taker = takerAt(c.x, c.y);
        EXPECT_TRUE(taker && (taker == layer || isInside(taker, layer.get())))
            << before << ": a tap on the text box goes to " << chainOf(taker);
        tapAt(c.x, c.y);
        advance(50);
        EXPECT_TRUE(at() != before || box->isRemoved() || box->alpha <= 0)
            << before << ": the tap on the text box did nothing";
    }
    // The tap on the text box of the step on screen, which moves on to another step.
    void tapToContinue() {
        const std::string before = at();
        ASSERT_NO_FATAL_FAILURE(tapTextStep(step()));
        EXPECT_NE(at(), before);
    }
    void tapToContinueOn(const std::shared_ptr<TutorialOverlay>& s) { tapTextStep(s); }
    // The objects of that class in the subtree, in tree order.
    template <class T>
    static std::vector<std::shared_ptr<T>> allOf(const platform::DisplayObjectPtr& root) {
        std::vector<std::shared_ptr<T>> out;
        std::function<void(const platform::DisplayObjectPtr&)> walk = [&](const platform::DisplayObjectPtr& o) {
            if (auto t = std::dynamic_pointer_cast<T>(o)) out.push_back(t);
            if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
                for (const auto& c : g->children()) walk(c);
        };
        walk(root);
        return out;
    }
    // The texts in the subtree, in tree order.
    static std::string textsOf(const platform::DisplayObjectPtr& root) {
        std::string out;
        std::function<void(const platform::DisplayObjectPtr&)> walk = [&](const platform::DisplayObjectPtr& o) {
            if (!o) return;
            if (auto t = std::dynamic_pointer_cast<core::widget::Text>(o)) out += (out.empty() ? "" : " ") + t->text;
            if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
                for (const auto& c : g->children()) walk(c);
        };
        walk(root);
        return out;
    }
    std::string boxText() const {
        auto s = step();
        return s && s->getTextBox() && !s->getTextBox()->isRemoved() ? textsOf(s->getTextBox()) : "";
    }
    static std::string text(const std::string& key, const json& params = nullptr) { return game::model::translate("tutorial", key, params); }
    static bool hasFinger(const std::shared_ptr<TutorialOverlay>& s) {
        for (const auto& c : s->children())
            if (std::dynamic_pointer_cast<game::view::component::tutorial::TutorialDragging>(c)) return true;
        return false;
    }
    // Draws the screen into build/tutorial-sequences/<name>.png.
    void shot(const std::string& name) {
        const auto dir = std::filesystem::path(ORV_BINARY_DIR) / shotDir;
        std::filesystem::create_directories(dir);
        engine->runtime().advanceFrames(2);
        writeScreenshot((dir / (name + ".png")).string());
    }
    std::vector<json> tracked(std::size_t from = 0) const {
        std::vector<json> out;
        const auto all = server->calls();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].request.value("method", "") == "Tutorial.trackStep") out.push_back(all[i].request.value("params", json()));
        return out;
    }
    static platform::DisplayObjectPtr naviButton(const platform::DisplayObjectPtr& navigation, const std::string& name) {
        auto navi = std::dynamic_pointer_cast<game::view::component::city::MainNavi>(navigation);
        if (!navi || !navi->buttons.count(name)) return nullptr;
        return navi->buttons.at(name);
    }
    static bool isInside(const platform::DisplayObjectPtr& object, const platform::DisplayObject* ancestor) {
        for (auto p = object ? object->parent() : nullptr; p; p = p->parent())
            if (p.get() == ancestor) return true;
        return false;
    }
    std::string widthShot(const std::string& name) const { return name + "-" + std::to_string(windowWidth); }
    std::string shotDir = "tutorial-sequences";
};

TEST_F(TutorialSequences, AfterTheTutorialCombatsWithoutANameTheWorldSequenceLeadsToTheNameAndTheCardUpgrade) {
    start(json::object());
    ASSERT_TRUE(pump([&] { return scene() == "game.campaign.world"; })) << scene();
    auto world = sceneOf<game::view::scene::campaign::World>("campaign.world");
    ASSERT_TRUE(world);
    // The bars are hidden while the map animates; the sequence starts when it is done.
    if (running().empty()) {
        EXPECT_FALSE(world->getMainNavi()->isVisible);
        EXPECT_FALSE(world->getNavigationBar()->isVisible);
    }
    ASSERT_TRUE(reach("world.1", 15000)) << at();
    EXPECT_TRUE(world->getMainNavi()->isVisible);
    EXPECT_EQ(boxText(), text("world_1"));
    EXPECT_TRUE(*step()->getOptions().hasTinting);
    advance(400);
    shot("world");
    tapToContinue();
    ASSERT_EQ(at(), "world.2");
    EXPECT_FALSE(*step()->getOptions().hasTinting);
    EXPECT_TRUE(*step()->getOptions().isClickBlocking);
    EXPECT_EQ(boxText(), text("world_2"));
    tapToContinue();

    // Step 3: only the home button is usable, with a finger on it.
    ASSERT_EQ(at(), "world.3");
    auto navigation = world->getMainNavi();
    auto home = naviButton(navigation, "home");
    ASSERT_TRUE(home);
    auto third = step();
    EXPECT_TRUE(third->isLifted(home.get()));
    EXPECT_TRUE(hasFinger(third));
    EXPECT_EQ(boxText(), text("world_3"));
    advance(400);
    tapAt(300, 300);  // beside the button: blocked
    advance(100);
    EXPECT_EQ(at(), "world.3");
    tapOn(home);
    ASSERT_TRUE(pump([&] {
        advance(20);
        return at() == "world.4";
    })) << at() << " " << scene();
    EXPECT_EQ(scene(), "game.city");
    EXPECT_TRUE(third->isRemoved());
    // Put back as the world hid: in the navigation, or gone with the buttons the city rebuilt.
    EXPECT_FALSE(isInside(home, third.get()));
    EXPECT_TRUE(isInside(home, navigation.get()) || home->isRemoved()) << home->isRemoved();
    EXPECT_EQ(boxText(), text("world_4"));
    tapToContinue();

    // Step 5: the name input, which only a name the server takes closes.
    ASSERT_EQ(at(), "world.5");
    ASSERT_TRUE(pump([&] { return overlayName() == "account.NameInput"; }));
    auto input = std::dynamic_pointer_cast<game::view::overlay::account::NameInput>(game()->view->getCurrentOverlay());
    ASSERT_TRUE(input);
    // The player taps the field, types and taps the submit button.
    auto type = [&](const std::string& name) {
        auto& line = *input->getName();
        tapOn(line.getField());
        ASSERT_TRUE(pump([&] { return line.getField()->field() != nullptr; }));
        line.getField()->field()->setText("");
        line.getField()->field()->injectText(name);
        line.getField()->field()->injectReturn();
    };
    advance(600);
    server->refuseMethod("Character.changeNameTutorial", {"name_taken"});
    type("Quinlan");
    ASSERT_TRUE(pump([&] { return input->getSubmitButton()->isActive(); }));
    advance(500);
    tapOn(input->getSubmitButton());
    ASSERT_TRUE(pump([&] { return !server->callsOf("Character.changeNameTutorial").empty(); }));
    settle(3000);
    EXPECT_EQ(overlayName(), "account.NameInput");
    EXPECT_EQ(at(), "world.5");
    server->clearMethodControls();
    type("Quinlan");
    ASSERT_TRUE(pump([&] { return input->getSubmitButton()->isActive(); }));
    advance(500);
    tapOn(input->getSubmitButton());
    ASSERT_TRUE(pump([&] { return server->callsOf("Character.changeNameTutorial").size() == 2; }));
    ASSERT_TRUE(pump([&] {
        advance(20);
        return running() == "world_post_name";
    })) << at() << " " << overlayName() << " " << server->callsOf("Character.changeNameTutorial").size() << " "
        << input->getSubmitButton()->isActive() << " [" << input->getName()->getValue() << "]";
    EXPECT_EQ(lastParams("Character.changeNameTutorial"),
              (json{{"characterId", 8}, {"shard", "de"}, {"world", 696}, {"newCharacterName", "Quinlan"}}));
    EXPECT_EQ(server->lobby().charactersOf("device-q").at(0).name, "Quinlan");
    EXPECT_EQ(overlayName(), "");

    // The greeting names the new name; then the card upgrade building leads on.
    ASSERT_EQ(at(), "world_post_name.1");
    EXPECT_EQ(boxText(), text("world_6", {{"name", "Quinlan"}}));
    EXPECT_NE(boxText().find("Quinlan"), std::string::npos);
    advance(400);
    shot("world_post_name");
    tapToContinue();
    ASSERT_EQ(at(), "world_post_name.2");
    auto city = sceneOf<game::view::scene::City>("city");
    auto building = city->map->getDecoBuilding("card_upgrade");
    ASSERT_TRUE(building);
    EXPECT_TRUE(step()->isLifted(building.get()));
    EXPECT_TRUE(hasFinger(step()));
    EXPECT_EQ(boxText(), text("world_7"));
    // The tap on the building ends the step; the card upgrade list then starts its own sequence.
    advance(600);
    tapOn(building);
    ASSERT_TRUE(pump([&] {
        advance(20);
        return running() == "city2";
    })) << at();
    EXPECT_FALSE(step()->isLifted(building.get()));
    EXPECT_TRUE(isInside(building, city->map.get()));

    // Each sequence's tracking names its number.
    std::set<int> ids;
    EXPECT_TRUE(pump([&] {
        for (const auto& t : tracked())
            if (t.contains("step")) ids.insert(t["step"].get<int>());
        return ids.count(24) && ids.count(25) && ids.count(6);
    }));
}

class BoosterSequence : public TutorialSequences {
protected:
    // Card upgrade done, booster not: the city starts the booster sequence. `shotName` names the
    // picture of its first step (tests running side by side each write their own).
    void reachBoosterShop(const std::string& shotName = "") {
        start({{"1", {1}}, {"4", {1}}});
        ASSERT_TRUE(reach("booster.1", 15000)) << at() << " " << scene();
        auto city = sceneOf<game::view::scene::City>("city");
        auto shopButton = naviButton(city->getNavigation(), "shop");
        ASSERT_TRUE(shopButton);
        EXPECT_TRUE(step()->isLifted(shopButton.get()));
        EXPECT_TRUE(hasFinger(step()));
        EXPECT_EQ(boxText(), text("pre_booster_1"));
        advance(400);
        if (!shotName.empty()) shot(shotName);
        tapOn(shopButton);
        ASSERT_TRUE(pump([&] {
            advance(20);
            return at() == "booster.2";
        })) << at() << " " << scene();
        EXPECT_EQ(scene(), "game.selection.shop");
        ASSERT_NO_FATAL_FAILURE(tapBoosterTile());
        ASSERT_TRUE(pump([&] {
            advance(20);
            return at() == "booster.3";
        })) << at();
        EXPECT_EQ(boxText(), text("booster_1"));
        tapToContinue();
        EXPECT_EQ(boxText(), text("booster_2"));
        tapToContinue();
        ASSERT_EQ(at(), "booster.5");
    }
    // Step 2 on the shop's categories: only the boosters tile is lifted (the treasures stay under
    // the tint); a tap on it leads into the booster shop.
    void tapBoosterTile() {
        auto shop = sceneOf<game::view::scene::selection::Shop>("selection.shop");
        ASSERT_TRUE(shop && shop->pagedList && shop->pagedList->currentPageItems);
        // The tiles on the page and the one the step lifted.
        std::shared_ptr<game::view::component::shop::Category> boosters, treasures;
        for (const auto& root : {platform::DisplayObjectPtr(shop->pagedList->currentPageItems), platform::DisplayObjectPtr(step())})
            for (const auto& tile : allOf<game::view::component::shop::Category>(root))
                (tile->record->type == "booster" ? boosters : treasures) = tile;
        ASSERT_TRUE(boosters && treasures);
        EXPECT_TRUE(step()->isLifted(boosters.get()));
        EXPECT_FALSE(step()->isLifted(treasures.get()));
        EXPECT_FALSE(step()->getTextBox());
        advance(600);
        // A tap on the treasures does nothing under the step.
        const auto t = testsupport::centreOf(treasures);
        tapAt(t.x, t.y);
        advance(600);
        EXPECT_EQ(scene(), "game.selection.shop");
        EXPECT_EQ(at(), "booster.2");
        tapOn(boosters);
    }
    std::shared_ptr<game::view::component::shop::Booster> firstOffer() const {
        auto s = sceneOf<game::view::scene::selection::shop::Booster>("selection.shop.booster");
        if (!s || !s->pagedList || !s->pagedList->currentPageItems) return nullptr;
        const auto items = s->pagedList->currentPageItems->children();
        return items.size() > 1 ? std::dynamic_pointer_cast<game::view::component::shop::Booster>(items[1]) : nullptr;
    }
    platform::DisplayObjectPtr goldCounter() const {
        auto s = sceneOf<game::view::scene::selection::shop::Booster>("selection.shop.booster");
        auto bar = std::dynamic_pointer_cast<game::view::element::ResourceBar>(s->foregroundLayer.getViewElement("game.view.element.ResourceBar"));
        return bar ? bar->resourceDisplayObjs.at("gold") : nullptr;
    }
    // Step 5's gift: the purse and the counter show 2000 more, the buy button is usable.
    double receiveGift() {
        const double before = purse()->gold.get();
        auto gold = goldCounter();
        EXPECT_TRUE(step()->isLifted(gold.get()));
        EXPECT_EQ(boxText(), text("booster_3"));
        advance(400);
        EXPECT_DOUBLE_EQ(purse()->gold.get(), before);
        advance(150);
        EXPECT_DOUBLE_EQ(purse()->gold.get(), before + 2000);
        // The counter counts up to the gift.
        advance(2000);
        std::string digits;
        for (char ch : textsOf(gold))
            if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
        EXPECT_EQ(digits, std::to_string(static_cast<int>(before + 2000))) << textsOf(gold);
        auto offer = firstOffer();
        EXPECT_TRUE(offer && offer->button && step()->isLifted(offer->button.get()));
        return before;
    }
    // Steps 6 to 10: the three cards of the opening revealed one after another, the second and
    // third fused by the step's tap; the sequence ends back in the booster shop.
    void revealTheThreeCards() {
        // Step 6: the three cards are usable; a tap on one opens its reveal.
        advance(2000);
        auto opening = sceneOf<Opening>(Opening::SCENE_NAME);
        ASSERT_TRUE(opening);
        for (const auto& card : opening->cards) EXPECT_TRUE(card && step()->isLifted(card.get()));
        EXPECT_EQ(boxText(), text("booster_4"));
        auto revealSlot = [&](int n) {
            ASSERT_TRUE(opening->cards[n - 1]);
            tapOn(opening->cards[n - 1]);
        };
        auto revealOverlay = [&] { return std::dynamic_pointer_cast<game::view::overlay::booster::RevealCard>(game()->view->getCurrentOverlay()); };
        revealSlot(3);
        ASSERT_TRUE(pump([&] {
            advance(50);
            return at() == "booster.7";
        })) << at();
        // Step 7: the new card shown; the tap presses OK and frees the screen for the next card.
        auto seventh = step();
        ASSERT_TRUE(revealOverlay());
        EXPECT_TRUE(seventh->isLifted(revealOverlay()->drawn.get()));
        advance(2000);
        EXPECT_EQ(textsOf(revealOverlay()->drawn).find('*'), std::string::npos) << "a raw key: " << textsOf(revealOverlay()->drawn);
        ASSERT_TRUE(revealOverlay()->okButton);
        shot(widthShot("booster.7"));
        tapToContinueOn(seventh);
        ASSERT_TRUE(pump([&] {
            advance(50);
            return seventh->liftedCount() == 0 && !seventh->getClickLayer()->parent();
        }));
        EXPECT_EQ(at(), "booster.7");
        EXPECT_TRUE(seventh->getBackgroundLayer()->isRemoved());

        // Step 8: the devserver's second card is one the player owns: the tap fuses it.
        revealSlot(1);
        ASSERT_TRUE(pump([&] {
            advance(50);
            return at() == "booster.8";
        })) << at();
        auto eighth = step();
        EXPECT_EQ(boxText(), text("booster_7")) << "the fusion text for a card the player owns";
        advance(2500);
        ASSERT_TRUE(revealOverlay() && revealOverlay()->fusionButton);
        shot(widthShot("booster.8"));
        tapToContinueOn(eighth);
        // Once the fused card is shown the screen is free and a finger points at OK.
        ASSERT_TRUE(pump([&] {
            advance(100);
            return revealOverlay() && revealOverlay()->okButton && eighth->liftedCount() == 0 && hasFinger(eighth);
        })) << "no finger at OK after the fusion";
        advance(600);
        tapOn(revealOverlay()->okButton);
        advance(600);

        // Step 9: the third card fused by the tap; its presentation leads to step 10.
        revealSlot(2);
        ASSERT_TRUE(pump([&] {
            advance(50);
            return at() == "booster.9";
        })) << at();
        EXPECT_EQ(boxText(), text("booster_7"));
        advance(2500);
        ASSERT_TRUE(revealOverlay() && revealOverlay()->fusionButton);
        shot(widthShot("booster.9"));
        tapToContinueOn(step());
        const std::size_t decksBefore = server->callsOf("Decks.get").size();
        ASSERT_TRUE(pump([&] {
            advance(100);
            return at() == "booster.10";
        }, 15000)) << at() << " fusing " << (revealOverlay() && revealOverlay()->fusionIsInProgress) << " ok "
                   << (revealOverlay() && revealOverlay()->okButton) << " fuse " << (revealOverlay() && revealOverlay()->fusionButton);
        ASSERT_TRUE(pump([&] { return server->callsOf("Decks.get").size() > decksBefore; }));
        EXPECT_EQ(boxText(), text("booster_8"));
        ASSERT_TRUE(revealOverlay() && revealOverlay()->okButton);
        tapToContinueOn(step());
        EXPECT_EQ(at(), "");
        ASSERT_TRUE(pump([&] {
            advance(50);
            return scene() == "game.selection.shop.booster";
        })) << scene();
    }
};

TEST_F(BoosterSequence, TenStepsOverFiveScreensWithTheGiftReplacedByTheAnswer) {
    ASSERT_NO_FATAL_FAILURE(reachBoosterShop("booster"));
    const double before = receiveGift();
    auto offer = firstOffer();
    ASSERT_TRUE(offer && offer->button->isActive());
    auto fifth = step();
    tapOn(offer->button);
    advance(50);
    // The screen stays tinted and blocked until the opening scene.
    EXPECT_EQ(at(), "booster.5");
    EXPECT_FALSE(fifth->isLifted(offer->button.get()));
    EXPECT_FALSE(fifth->isLifted(goldCounter().get()));
    EXPECT_TRUE(fifth->getBackgroundLayer() && !fifth->getBackgroundLayer()->isRemoved());
    EXPECT_TRUE(fifth->getTextBox()->isRemoved());
    ASSERT_TRUE(pump([&] {
        advance(20);
        return at() == "booster.6";
    })) << at() << " " << scene();
    // The answer set the server's purse: the gift is gone, the price paid.
    EXPECT_EQ(lastParams("Shop.buyBooster"), (json{{"boosterId", 1}}));
    EXPECT_DOUBLE_EQ(purse()->gold.get(), before - 300);
    EXPECT_TRUE(game()->getModel<game::model::Checkpoints>("checkpoints")->hasReached("tutorial_booster", 1));
    EXPECT_TRUE(server->callsOf("Checkpoints.add").empty()) << "the booster checkpoint is only local";

    ASSERT_NO_FATAL_FAILURE(revealTheThreeCards());
    // Steps 1 to 10 were shown, then the end: eleven trackings of sequence 5.
    std::vector<int> subSteps;
    pump([&] {
        subSteps.clear();
        for (const auto& t : tracked())
            if (t.value("step", 0) == 5) subSteps.push_back(t["subStep"].get<int>());
        return subSteps.size() >= 11;
    });
    std::sort(subSteps.begin(), subSteps.end());
    EXPECT_EQ(subSteps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// The reveal steps on the narrower screen: the box finds room beside the card there too.
class BoosterSequenceNarrow : public BoosterSequence {
protected:
    BoosterSequenceNarrow() { windowWidth = 1024; }
};

TEST_F(BoosterSequenceNarrow, TheRevealStepsKeepTheirBoxesOffTheCard) {
    ASSERT_NO_FATAL_FAILURE(reachBoosterShop());
    receiveGift();
    auto offer = firstOffer();
    ASSERT_TRUE(offer && offer->button->isActive());
    tapOn(offer->button);
    ASSERT_TRUE(pump([&] {
        advance(20);
        return at() == "booster.6";
    })) << at() << " " << scene();
    ASSERT_NO_FATAL_FAILURE(revealTheThreeCards());
}

TEST_F(BoosterSequence, ARefusedPurchaseTakesTheGiftBackAndReleasesTheScreen) {
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "no answer" : "refused");
        ASSERT_NO_FATAL_FAILURE(reachBoosterShop());
        const double before = receiveGift();
        auto offer = firstOffer();
        ASSERT_TRUE(offer && offer->button->isActive());
        auto fifth = step();
        if (dropped) server->dropMethod("Shop.buyBooster");
        else server->refuseMethod("Shop.buyBooster", {"not_enough_resources"});
        tapOn(offer->button);
        ASSERT_TRUE(pump([&] {
            advance(50);
            return at().empty();
        }, 40000)) << at();
        EXPECT_TRUE(fifth->isRemoved());
        EXPECT_DOUBLE_EQ(purse()->gold.get(), before);
        EXPECT_FALSE(game()->getModel<game::model::Checkpoints>("checkpoints")->hasReached("tutorial_booster", 1));
        EXPECT_EQ(game()->view->getCurrentOverlay()->typeName(), std::string("game.view.overlay.general.Error"));
        EXPECT_TRUE(offer->button->parent() && !offer->button->isRemoved());
        // The button has its own press back: with the gift gone it buys nothing more for the step.
        server->clearMethodControls();
        TearDown();
        SetUp();
    }
}

// The buy step gets a paid answer without a card it can show (each record's `cardResult` a list):
// nothing is thrown, the pack bursts, the sequence ends and the booster shop is the player's again.
TEST_F(BoosterSequence, ABoosterAnswerOfABadShapeOnTheBuyStepEndsInTheFreeShop) {
    ASSERT_NO_FATAL_FAILURE(reachBoosterShop());
    const double before = receiveGift();
    auto offer = firstOffer();
    ASSERT_TRUE(offer && offer->button->isActive());
    int guarded = 0;
    const auto observer = engine->runtime().addErrorObserver([&] { ++guarded; });
    server->rewriteMethod("Shop.buyBooster", [](json& answer) {
        for (auto& record : answer["result"]) record["cardResult"] = json::array();
    });
    tapOn(offer->button);
    ASSERT_TRUE(pump([&] {
        advance(50);
        return at().empty() && scene() == "game.selection.shop.booster";
    }, 20000)) << at() << " " << scene();
    EXPECT_EQ(guarded, 0) << "thrown to the runtime's guard";
    // The server took the price; the gift is not kept on top of it.
    EXPECT_DOUBLE_EQ(purse()->gold.get(), before - 300);
    server->clearMethodControls();
    // Nothing of the step blocks the shop: its buy button buys again.
    advance(1000);
    auto again = firstOffer();
    ASSERT_TRUE(again && again->button);
    const auto sent = server->callsOf("Shop.buyBooster").size();
    tapOn(again->button);
    EXPECT_TRUE(pump([&] {
        advance(20);
        return server->callsOf("Shop.buyBooster").size() == sent + 1;
    })) << "the shop's button is blocked";
    engine->runtime().removeErrorObserver(observer);
}

// A player past the tutorial, with these groups replaced (null: not reached at all).
json checkpointsWith(const json& replaced) {
    json all = {{"1", {1}},  {"3", {1}},  {"4", {1}},  {"5", {1}},  {"6", {1, 2, 3, 4}},
                {"8", {1}},  {"9", {1}},  {"10", {1}}, {"11", {1}}, {"13", {1, 2}}};
    for (const auto& [group, ids] : replaced.items()) {
        if (ids.is_null()) all.erase(group);
        else all[group] = ids;
    }
    return all;
}

class CitySequences : public TutorialSequences {
protected:
    std::vector<json> added(std::size_t from) const {
        std::vector<json> out;
        const auto all = server->calls();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].request.value("method", "") == "Checkpoints.add") out.push_back(all[i].request.value("params", json()));
        return out;
    }
    bool waitUntil(const std::function<bool()>& done, double realMs = 8000) {
        return pump([&] {
            advance(20);
            return done();
        }, realMs);
    }
    std::shared_ptr<game::view::scene::City> city() const { return sceneOf<game::view::scene::City>("city"); }
    std::shared_ptr<game::view::scene::Mine> mine() const { return sceneOf<game::view::scene::Mine>("mine"); }
    template <class T>
    std::shared_ptr<T> overlay() const {
        return std::dynamic_pointer_cast<T>(game()->view->getCurrentOverlay());
    }
    void reachCity() {
        ASSERT_TRUE(pump([&] { return scene() == "game.city" && city() && city()->isLoaded; }, 15000)) << scene();
        advance(400);
    }
    // A tap on the city's building or deco that leads to the screen.
    void tapDeco(const std::string& name) {
        reachCity();
        auto deco = city()->map->getDecoBuilding(name);
        ASSERT_TRUE(deco) << name;
        tapOn(deco);
    }
    void openMine() { tapDeco("mine"); }
    // The mine step offers the fields that pass `offered`; a dig of a reachable one ends it.
    void digOffered(const std::function<bool(const game::model::mine::Field&)>& offered) {
        const std::string before = at();
        std::shared_ptr<game::view::component::mine::Field> first;
        for (const auto& f : mine()->map->fields)
            if (f && f->model && offered(*f->model)) {
                EXPECT_TRUE(step()->isLifted(f.get()));
                if (!first || (!first->model->mineable.get() && f->model->mineable.get())) first = f;
            }
        ASSERT_TRUE(first);
        // The map was centred 100 points below the first offered field within reach: it shows at
        // the map's centre, 100 points up.
        const auto centre = mine()->map->localToContent(0, 0);
        const auto shown = first->localToContent(0, 0);
        EXPECT_NEAR(shown.x, centre.x, 1);
        EXPECT_NEAR(shown.y, centre.y - 100, 1);
        ASSERT_TRUE(first->model->mineable.get());
        EXPECT_FALSE(*step()->getOptions().hasTinting);
        advance(600);
        tapOn(first);
        ASSERT_TRUE(waitUntil([&] { return at() != before; })) << at();
        EXPECT_FALSE(step() && step()->isLifted(first.get()));
        EXPECT_TRUE(isInside(first, mine()->map.get())) << "back on the map";
    }
    void openBuilding(int id) {
        reachCity();
        tapOn(city()->map->getLogicBuilding(id)->getImage());
    }
    platform::DisplayObjectPtr valueRow(int n) const {
        auto popup = overlay<game::view::overlay::building::Upgrade>();
        return popup ? popup->getAnimator()->getDisplayObject("valueEntryGroup" + std::to_string(n)) : nullptr;
    }
};

// One case per sequence of the city and the closing: the checkpoints and devserver state, the way
// to its screen by touch (the screen's own check starts it), and the walk through its steps to its
// end with what each step lifts; then the checkpoint the sequence asks the server for, if any.
TEST_F(CitySequences, EachSequenceRunsOnItsScreenToItsCheckpoint) {
    struct Case {
        const char* sequence;
        json checkpoints;
        std::function<void()> reachScreen;
        std::function<void()> walk;
        std::vector<json> sent;  // "Checkpoints.add" params, in order
        std::function<void(json&)> seed = {};  // the devserver's state beyond the checkpoints
    };
    const std::vector<Case> cases = {
        {"city2", checkpointsWith({{"4", nullptr}}),
         [&] {
             // The city starts the greeting sequence first; its second step points at the building.
             reachCity();
             ASSERT_TRUE(waitUntil([&] { return at() == "world_post_name.1"; })) << at();
             tapToContinue();
             ASSERT_EQ(at(), "world_post_name.2");
             advance(400);
             tapOn(city()->map->getDecoBuilding("card_upgrade"));
         },
         [&] {
             EXPECT_EQ(boxText(), text("city2_1"));
             tapToContinue();
             // No card 78 among the devserver's cards: the first item of the first row is offered.
             auto list = sceneOf<game::view::scene::scrollListVertical::card::Upgrade>("scrollListVertical.card.upgrade");
             auto item = list->scrollListVertical->getRows().front()->getItems().front();
             EXPECT_TRUE(step()->isLifted(item.get()));
             tapOn(item);
             ASSERT_TRUE(waitUntil([&] { return at() == "city2.3"; })) << at();
             auto upgrade = overlay<game::view::overlay::card::Upgrade>();
             ASSERT_TRUE(upgrade);
             EXPECT_TRUE(step()->isLifted(upgrade->getTutorialObject("cardDetail.beforeUpgrade").object.get()));
             EXPECT_TRUE(step()->isLifted(upgrade->getTutorialObject("cardDetail.afterUpgrade").object.get()));
             tapToContinue();
             EXPECT_TRUE(step()->isLifted(upgrade->upgradeStepButtonGroup.get()));
             // Step 5 lends what the offered card's upgrade costs, in its element, and rebuilds the
             // button against it; the press by touch takes the loan back.
             auto group = upgrade->upgradeStepButtonGroup;
             auto card = std::dynamic_pointer_cast<game::model::Card>(
                 std::dynamic_pointer_cast<core::widget::scrollListVertical::Item>(item)->getModel());
             ASSERT_TRUE(card && group->card);
             const std::string element = card->element;
             const double held = purse()->get(element)->get(), price = group->price();
             ASSERT_GT(price, 0);
             tapToContinue();
             ASSERT_EQ(at(), "city2.5");
             EXPECT_DOUBLE_EQ(purse()->get(element)->get(), held + price);
             ASSERT_TRUE(group->button->isActive()) << "built against the loan";
             EXPECT_TRUE(step()->isLifted(group.get()));
             EXPECT_TRUE(step()->isLifted(upgrade->resourceBar->resourceDisplayObjs.at(element).get()));
             auto builtWithLoan = group->button;
             advance(400);
             tapOn(group->button);
             ASSERT_TRUE(waitUntil([&] { return at() == "city2.6"; })) << at();
             EXPECT_NE(group->button, builtWithLoan) << "rebuilt when the loan is taken back";
             EXPECT_TRUE(pump([&] { return !server->callsOf("Cards.upgrade").empty(); })) << "the upgrade was asked for";
             // The answer sets the server's purse: the loan is gone, the price was paid from it.
             const double after = server->gameWorld().snapshotOf(connection::game().session)["resources"]["resources"][element].get<double>();
             EXPECT_TRUE(pump([&] { return purse()->get(element)->get() == after; })) << purse()->get(element)->get() << " " << after;
             EXPECT_TRUE(game()->getModel<game::model::Checkpoints>("checkpoints")->hasReached("tutorial_card_upgrade", 1));
             tapToContinue();
         },
         {}},
        {"city3", checkpointsWith({{"5", nullptr}}),
         [&] { tapDeco("deck"); },
         [&] {
             // The devserver's player has two decks: the new-deck tile is the third.
             auto decks = sceneOf<game::view::scene::selection::Deckedit>("selection.deckedit");
             ASSERT_EQ(decks->getItems().size(), 3u);
             auto newTile = std::dynamic_pointer_cast<game::view::component::pageview::item::deck::Empty>(decks->getItems()[2]);
             ASSERT_TRUE(newTile && newTile->button);
             EXPECT_TRUE(step()->isLifted(newTile.get()));
             EXPECT_FALSE(step()->isLifted(decks->getItems()[1].get()));
             EXPECT_EQ(boxText(), text("city3_1"));
             advance(400);
             tapOn(newTile->button);
             ASSERT_TRUE(waitUntil([&] { return at() == "city3.2"; })) << at();
             auto heroes = sceneOf<game::view::scene::scrollListVertical::HeroSelection>("scrollListVertical.heroSelection");
             ASSERT_TRUE(heroes && heroes->selectedHeroDetails);
             // The details of the preselected hero, lifted once the scene has moved in.
             EXPECT_TRUE(waitUntil([&] { return step()->isLifted(heroes->selectedHeroDetails.get()); }));
             advance(400);
             shot("city3_2");
             tapToContinue();
             tapToContinue();
             ASSERT_EQ(at(), "city3.4");
             EXPECT_FALSE(*step()->getOptions().isClickBlocking);
             // The player chooses a hero; the card selection's creation moves on.
             auto next = std::dynamic_pointer_cast<core::widget::Button>(heroes->getTutorialObject("continueButton").object);
             ASSERT_TRUE(next);
             advance(400);
             tapOn(next);
             ASSERT_TRUE(waitUntil([&] { return at() == "city3.5"; })) << at();
             auto cards = sceneOf<game::view::scene::deckmanager::CardSelection>("deckmanager.cardSelection");
             // The filter is lifted once the scene has moved in, where it is shown.
             ASSERT_TRUE(waitUntil([&] { return step()->isLifted(cards->filterView.get()); })) << at();
             auto liftedCards = [&] {
                 std::size_t n = 0;
                 for (const auto& row : cards->scrollListVertical->getVisibleRows())
                     for (const auto& item : row->getItems()) n += step()->isLifted(item.get());
                 return n;
             };
             EXPECT_TRUE(waitUntil([&] { return liftedCards() == 10u; })) << liftedCards();
             tapToContinue();
             // Step 6: the air switch, on screen inside the design area, tapped there.
             ASSERT_EQ(at(), "city3.6");
             auto air = cards->filterView->switchGroup->getGroup().at("air");
             EXPECT_TRUE(step()->isLifted(air.get()));
             const auto b = air->contentBounds();
             const auto& display = platform::Display::current();
             EXPECT_TRUE(b.xMin >= 0 && b.yMin >= 0 && b.xMax <= display.contentWidth() && b.yMax <= display.contentHeight())
                 << b.xMin << "," << b.yMin << " " << b.xMax << "," << b.yMax;
             advance(200);
             tapOn(air);
             ASSERT_TRUE(waitUntil([&] { return at() == "city3.7"; })) << at();
             advance(100);
             auto first = cards->scrollListVertical->getVisibleRows().front()->getItems().front();
             EXPECT_TRUE(step()->isLifted(first.get()));
             auto deck = game()->getModel<game::model::Inventory>("inventory")->decks->edit;
             ASSERT_TRUE(deck);
             advance(800);
             tapOn(first);
             ASSERT_TRUE(waitUntil([&] { return at() == "city3.8"; })) << at();
             const int inDeck = deck->cards.getCount();
             tapToContinue();
             ASSERT_EQ(at(), "city3.9");
             ASSERT_FALSE(cards->cardsInDeck.empty());
             tapOn(cards->cardsInDeck.front());
             ASSERT_TRUE(waitUntil([&] { return at() == "city3.10"; })) << at();
             EXPECT_EQ(deck->cards.getCount(), inDeck - 1);
             tapToContinue();
         },
         {{{"group", 5}, {"id", 1}}}},
        {"city4_1", checkpointsWith({{"6", nullptr}}), [&] { openMine(); },
         [&] {
             tapToContinue();
             ASSERT_EQ(at(), "city4_1.2");
             digOffered([](const game::model::mine::Field& f) { return f.mineable.get(); });
             ASSERT_EQ(at(), "city4_1.3");
             EXPECT_TRUE(step()->isLifted(mine()->actionPoints.get()));
             tapToContinue();
             // The devserver's mine holds finds: "city4_2" follows at once.
             EXPECT_EQ(at(), "city4_2.1");
             // Ended from outside, the step puts the fields it offered back onto the map and
             // reports nothing left behind.
             std::vector<std::shared_ptr<game::view::component::mine::Field>> offered;
             for (const auto& f : mine()->map->fields)
                 if (f && step()->isLifted(f.get())) offered.push_back(f);
             ASSERT_FALSE(offered.empty());
             const auto reports = server->callsOf("Error.log").size();
             tutorial()->finishCurrentTutorial();
             for (const auto& f : offered) EXPECT_TRUE(isInside(f, mine()->map.get()));
             settle(3000);
             EXPECT_EQ(server->callsOf("Error.log").size(), reports);
         },
         {{{"group", 6}, {"id", 1}}}},
        // "city4_2" always starts "city4_3", which starts "city4_4" for a find of quality 3 or more.
        {"city4_2", checkpointsWith({{"6", {1}}}),
         [&] { openMine(); },
         [&] {
             digOffered([](const game::model::mine::Field& f) { return f.quality.get() > 0; });
             ASSERT_EQ(at(), "city4_3.1");
             EXPECT_TRUE(step()->isLifted(mine()->getResourceBar().get()));
             tapToContinue();
             tapToContinue();
             ASSERT_EQ(at(), "city4_3.3");
             bool picture = false;
             std::function<void(const platform::DisplayObjectPtr&)> find = [&](const platform::DisplayObjectPtr& o) {
                 if (auto image = std::dynamic_pointer_cast<platform::Image>(o)) picture |= image->filePath() == "game/assets/img/mine/6_0.jpg";
                 if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
                     for (const auto& c : g->children()) find(c);
             };
             find(step()->getTextBox());
             EXPECT_TRUE(picture) << "the ladder field in the box";
             tapToContinue();
             ASSERT_EQ(at(), "city4_4.1");
             tapToContinue();
         },
         {{{"group", 6}, {"id", 2}}, {{"group", 6}, {"id", 3}}, {{"group", 6}, {"id", 4}}},
         // A find within reach, below the shaft (the other finds lie deeper, under the rock).
         [](json& s) { s["mine"]["map"][16 * 31 + 15]["quality"] = 2; }},
        {"city4_4", checkpointsWith({{"6", {1, 2, 3}}}), [&] { openMine(); },
         [&] {
             EXPECT_EQ(boxText(), text("city4_4_1"));
             tapToContinue();
         },
         {{{"group", 6}, {"id", 4}}}},
        {"city8", checkpointsWith({{"8", nullptr}}),
         [&] {
             reachCity();
             advance(400);
             tapOn(naviButton(city()->getNavigation(), "campaign"));
         },
         [&] {
             auto world = sceneOf<game::view::scene::campaign::World>("campaign.world");
             const auto& sets = world->getMap()->getBattleSets();
             ASSERT_EQ(sets.size(), 3u);
             auto flag = sets.at(2);
             EXPECT_TRUE(step()->isLifted(flag.get()));
             EXPECT_FALSE(step()->isLifted(sets.at(1).get()));
             EXPECT_EQ(overlayName(), "") << "the map opens no mission by itself";
             advance(400);
             tapOn(flag->getClickArea());
             ASSERT_TRUE(waitUntil([&] { return at() == "city8.2"; })) << at() << " " << overlayName();
             auto mission = overlay<game::view::overlay::campaign::Mission>();
             ASSERT_TRUE(mission);
             if (auto selection = mission->getTutorialObject("difficultySelection").object) {
                 EXPECT_TRUE(step()->isLifted(selection.get()));
             }
             tapToContinue();
             EXPECT_TRUE(step()->isLifted(mission->getEnemy()->getLevel().get()));
             EXPECT_TRUE(step()->isLifted(mission->getTutorialObject("reward").object.get()));
             tapToContinue();
             ASSERT_EQ(at(), "city8.4");
             tapToContinue();
         },
         {{{"group", 8}, {"id", 1}}}},
        {"city9", checkpointsWith({{"9", nullptr}}),
         [&] {
             reachCity();
             tapOn(city()->map->getLogicBuilding(1)->getHUD()->getGoldButton());
         },
         [&] {
             EXPECT_EQ(boxText(), text("city9_1"));
             tapToContinue();
         },
         {{{"group", 9}, {"id", 1}}},
         [](json& s) { s["palace"]["info"] = {{"goldCurrent", 40}, {"goldMax", 500}, {"goldRate", 0}}; }},
        {"city10", checkpointsWith({{"10", nullptr}}), [&] { openBuilding(1); },
         [&] {
             EXPECT_EQ(boxText(), text("city10_1"));
             tapToContinue();
             EXPECT_TRUE(step()->isLifted(valueRow(2).get()));
             tapToContinue();
             EXPECT_TRUE(step()->isLifted(valueRow(1).get()));
             EXPECT_FALSE(step()->isLifted(valueRow(2).get()));
             // Step 4 shows only the tint, for one frame: it is tracked, then the sequence ends.
             tapToContinue();
             std::set<int> shown;
             EXPECT_TRUE(pump([&] {
                 for (const auto& t : tracked())
                     if (t.value("step", 0) == 14) shown.insert(t["subStep"].get<int>());
                 return shown.size() == 5;
             }));
             EXPECT_EQ(shown, (std::set<int>{1, 2, 3, 4, 5}));
         },
         {{{"group", 10}, {"id", 1}}}},
        {"city11", checkpointsWith({{"11", nullptr}}), [&] { openBuilding(2); },
         [&] {
             tapToContinue();
             for (int n = 1; n <= 3; ++n) EXPECT_TRUE(step()->isLifted(valueRow(n).get())) << n;
             tapToContinue();
             for (int n = 1; n <= 3; ++n) EXPECT_FALSE(isInside(valueRow(n), step().get())) << n;
         },
         {{{"group", 11}, {"id", 1}}}},
        {"end_open", checkpointsWith({{"13", nullptr}}), [&] { reachCity(); },
         [&] {
             // Asked for while the text is built, before the tap.
             ASSERT_TRUE(waitUntil([&] { return !server->callsOf("Checkpoints.add").empty(); }));
             EXPECT_EQ(at(), "end_open.1");
             tapToContinue();
         },
         {{{"group", 13}, {"id", 1}}}},
        {"end_finish", checkpointsWith({{"13", {1}}, {"8", nullptr}}), [&] { reachCity(); },
         [&] {
             EXPECT_EQ(boxText(), text("end_finish_1"));
             tapToContinue();
             // The campaign tutorial is open: the campaign button is pointed out.
             ASSERT_EQ(at(), "end_finish.2");
             EXPECT_EQ(boxText(), text("end_finish_2"));
             EXPECT_TRUE(step()->isLifted(naviButton(city()->getNavigation(), "campaign").get()));
             EXPECT_TRUE(hasFinger(step()));
             tapToContinue();
             EXPECT_EQ(boxText(), text("end_finish_3"));
             tapToContinue();
         },
         {{{"group", 13}, {"id", 2}}}},
        {"end_finish after the campaign tutorial", checkpointsWith({{"13", {1}}}), [&] { reachCity(); },
         [&] {
             tapToContinue();
             // Step 2 shows nothing and leaves in the next frame.
             advance(50);
             ASSERT_EQ(at(), "end_finish.3");
             tapToContinue();
         },
         {{{"group", 13}, {"id", 2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        const std::string sequence = std::string(c.sequence).substr(0, std::string(c.sequence).find(' '));
        if (c.seed) server->gameWorld().edit(c.seed);
        start(c.checkpoints);
        c.reachScreen();
        if (!waitUntil([&] { return at() == sequence + ".1"; }, 15000)) {
            ADD_FAILURE() << "not started: " << at() << " " << scene();
            TearDown();
            SetUp();
            continue;
        }
        if (sequence == c.sequence) {
            advance(400);
            shot(sequence);
        }
        c.walk();
        EXPECT_EQ(at(), "");
        if (!c.sent.empty()) {
            EXPECT_TRUE(pump([&] { return added(0).size() >= c.sent.size(); })) << added(0).size();
        }
        settle(2000);
        EXPECT_EQ(added(0), c.sent);
        TearDown();
        SetUp();
    }
}

// A new player's first session against the devserver with its combat and push servers, played by
// touch: a device the lobby has never seen, the devserver's new player, the four tutorial combats
// won (with a restart after the first), the world sequence and the name, the greeting, the card
// upgrade and the booster tutorial. The first step of every sequence is drawn to
// build/first-session/<sequence>.png; the frames in between are not drawn.
class FirstSession : public BoosterSequence {
protected:
    using BattleStep = game::view::component::tutorial::BattleTutorialOverlay;
    using DragStep = game::view::component::tutorial::CardDragExpectedTutorialOverlay;

    void SetUp() override {
        TutorialSequences::SetUp();
        shotDir = "first-session";
        writeIdentifier("device-first");
        ASSERT_TRUE(pushSocket.start());
        ASSERT_TRUE(combatSocket.start());
        push = std::make_unique<devserver::PushServer>(pushSocket);
        combat = std::make_unique<devserver::CombatServer>(combatSocket, &pushSocket);
        combat->install(*server);
        combat->useDecksOf(server->gameWorld());
        server->gameWorld().setCombatSocket("127.0.0.1", combatSocket.port());
        server->gameWorld().setPushServer(push.get());
        pvp = std::make_unique<devserver::PvpServer>(*server, server->gameWorld(), *combat, push.get());
        // The devserver's new player: a character that has played nothing.
        server->gameWorld().setSeed(devserver::GameWorld::newPlayerSnapshot());
    }
    void TearDown() override {
        if (engine) connection::push().disconnect();
        stopClient();
        pvp.reset();
        if (server) server->gameWorld().setPushServer(nullptr);
        pushSocket.stop();
        combatSocket.stop();
        TutorialSequences::TearDown();
        game::model::Combat::instance().clear();
    }
    std::shared_ptr<game::controller::Combat> combatController() const { return game()->getController<game::controller::Combat>("combat"); }
    std::shared_ptr<game::view::scene::Combat> combatScene() const { return sceneOf<game::view::scene::Combat>("combat"); }
    json serverState() const { return server->gameWorld().snapshotOf(connection::game().session); }
    bool ownTurnIdle() const {
        auto c = combatController();
        auto q = c ? c->queue() : nullptr;
        return c && combatScene() && c->isOwnTurn() && q && q->size() == 0 && !q->processing;
    }
    // Taps the end-turn button once per round (the button ignores taps within 3 s of the last).
    void endTurn() {
        const int round = combat->round();
        const double now = engine->runtime().nowMs();
        if (round == endTurnRound && now - endTurnAt < 3500) return;
        endTurnRound = round;
        endTurnAt = now;
        const auto c = testsupport::centreOf(combatScene()->endTurnButton());
        testsupport::tapAt(*engine, c.x, c.y);
    }
    // One move of the player in a tutorial combat: what the step on screen asks for, or, with no
    // step, a card onto a free field while one is affordable, else the end of the turn.
    void move(const std::string& sequence) {
        auto s = step();
        if (s && running() == sequence) {
            seen.insert(at());
            if (s->isTapToContinue()) {
                if (at() == "combat2.5") {
                    shot(widthShot("combat2.5"));
                    // The card details name the opponent's card from the translations.
                    const auto shown = textsOf(game()->view->getCurrentOverlay());
                    EXPECT_NE(shown, "");
                    EXPECT_EQ(shown.find('*'), std::string::npos) << "a raw key in the card details: " << shown;
                }
                tapTextStep(s);
                return;
            }
            // A touch on a step is made once, and again only when the step is still there 3 s later.
            const double now = engine->runtime().nowMs();
            if (actedOn == s.get() && now - actedAt < 3000) return;
            auto act = [&] {
                actedOn = s.get();
                actedAt = now;
            };
            if (at() == "combat2.4") {
                // The step waits for the details of the opponent's card on field 3.
                if (auto enemy = combatScene()->battlefieldView->getAreaEnemy()->cardView(3); enemy && ownTurnIdle()) {
                    act();
                    const auto c = testsupport::centreOf(enemy);
                    testsupport::holdAt(*engine, c.x, c.y);
                }
                return;
            }
            if (!ownTurnIdle()) return;
            const auto& expected = game()->getModel<game::model::Tutorial>("tutorial")->getExpectedAction();
            auto battle = std::dynamic_pointer_cast<BattleStep>(s);
            if (expected && expected->action == "playCard" && std::dynamic_pointer_cast<DragStep>(s)) {
                act();
                testsupport::dragHandCard(*engine, *combatScene()->character[0], expected->firstSourceSlot().value_or(1),
                                          expected->firstTargetSlot().value_or(1));
                return;
            }
            if (expected && expected->action == "castSpell" && battle && battle->getHand()) {
                act();
                // The spell's ring dragged onto the opponent's card on the expected field.
                auto field = combatScene()->battlefieldView->getAreaEnemy()->getField(expected->firstTargetSlot().value_or(3));
                if (!field) return;
                const auto to = field->getGlobalCenterCoords();
                testsupport::aimSpell(*engine, *combatScene()->character[0], 1, to.x, to.y);
                return;
            }
            if (s->isLifted(combatScene()->endTurnButton().get())) endTurn();
            return;
        }
        if (s || !ownTurnIdle()) return;
        auto& model = game::model::Combat::instance();
        if (playsThisRound.first != combat->round()) playsThisRound = {combat->round(), 0};
        for (int h = 1; h <= 3 && playsThisRound.second < 3; ++h)
            for (int f = 1; f <= 5; ++f)
                if (model.canPlayCardOnSlot(h, f)) {
                    ++playsThisRound.second;
                    testsupport::dragHandCard(*engine, *combatScene()->character[0], h, f);
                    return;
                }
        endTurn();
    }
    // Plays the tutorial combat on screen to the server's decision, then closes the result.
    void winTutorialCombat(int battle) {
        const std::string sequence = "combat" + std::to_string(battle);
        ASSERT_TRUE(pump([&] {
            advance(20);
            return at() == sequence + ".1" && combatScene() && combatScene()->isOpened();
        }, 60000)) << at() << " " << scene();
        auto first = step();
        pump([&] {
            advance(50);
            return first->getTextBox() && first->getTextBox()->alpha >= 1;
        }, 6000);
        shot(sequence);
        seen.clear();
        // Frames of 100 ms, and 250 ms once the sequence is done: the turns play out in fewer frames.
        ASSERT_TRUE(pumpUntil([&] {
            move(sequence);
            if (running() != sequence) engine->runtime().advance(150);
            return combat->winner() != 0;
        }, 300000, 100)) << sequence << " at " << at() << " round " << combat->round();
        EXPECT_EQ(combat->winner(), 1) << sequence;
        EXPECT_EQ(running(), "") << "the sequence was walked to its end";
        EXPECT_TRUE(seen.count(sequence + ".1"));
        // The result the server pushed: a victory with its gold, which the purse shows.
        ASSERT_TRUE(pump([&] {
            advance(50);
            auto o = std::dynamic_pointer_cast<game::view::overlay::combat::Result>(game()->view->getCurrentOverlay());
            return o && o->isCloseAllowed;
        }, 30000)) << scene();
        auto result = std::dynamic_pointer_cast<game::view::overlay::combat::Result>(game()->view->getCurrentOverlay());
        auto resultText = std::dynamic_pointer_cast<core::widget::Text>(result->animator->getDisplayObject("resultText"));
        ASSERT_TRUE(resultText);
        EXPECT_EQ(resultText->text, "Victory");
        const json pushed = combat->lastResult();
        EXPECT_DOUBLE_EQ(purse()->gold.get(), serverState()["resources"]["resources"]["gold"].get<double>());
        EXPECT_DOUBLE_EQ(purse()->gold.get(), pushed["rewards"][0]["result"].get<double>());
        // The server counts the battle done.
        const json state = serverState();
        EXPECT_EQ(state["campaign"]["battlesets"][0]["finishedBattle"], battle);
        EXPECT_NE(state["checkpoints"]["checkpoints"]["2"].dump().find(std::to_string(battle)), std::string::npos);
        advance(1000);
        tapAt(680, 700);
        ASSERT_TRUE(pump([&] {
            advance(20);
            return scene() == "game.campaign.world";
        }, 30000)) << scene();
    }
    // The before-combat step on the mission overlay points at the fight button; a touch on it starts the combat.
    void fightFromMission(int battle) {
        const std::string sequence = "combat" + std::to_string(battle) + "_prestart";
        ASSERT_TRUE(reach(sequence + ".1", 30000)) << at() << " " << overlayName();
        auto mission = overlay<game::view::overlay::campaign::Mission>();
        ASSERT_TRUE(mission);
        EXPECT_EQ(boxText(), text(sequence));
        EXPECT_TRUE(hasFinger(step()));
        advance(600);
        shot(sequence);
        const auto button = mission->getAttackButton();
        ASSERT_TRUE(button);
        const auto c = testsupport::centreOf(button);
        tapAt(c.x, c.y);
        ASSERT_TRUE(pump([&] {
            advance(20);
            return scene() == "game.combat";
        }, 30000)) << scene() << " " << at();
        EXPECT_EQ(lastParams("Pve.startFightTutorial"), (json{{"battleId", battle}}));
    }
    template <class T>
    std::shared_ptr<T> overlay() const {
        return std::dynamic_pointer_cast<T>(game()->view->getCurrentOverlay());
    }

    devserver::SocketServer pushSocket, combatSocket;
    std::unique_ptr<devserver::PushServer> push;
    std::unique_ptr<devserver::CombatServer> combat;
    std::unique_ptr<devserver::PvpServer> pvp;
    std::set<std::string> seen;
    int endTurnRound = -1;
    const void* actedOn = nullptr;
    double actedAt = 0;
    double endTurnAt = 0;
    std::pair<int, int> playsThisRound{-1, 0};
};

TEST_F(FirstSession, FromTheFirstStartThroughTheTutorialCombatsTheNameAndTheBoosterToTheCardUpgrade) {
    drawn = true;
    startClient();
    // Nothing looks at the frames between the screenshots.
    engine->setPresenting(false);
    // A device the lobby has never seen: an account and a character are made for it.
    ASSERT_TRUE(pump([&] { return game() && game()->initialized; }, 15000)) << scene();
    EXPECT_EQ(server->callsOf("Character.create").size(), 1u);
    EXPECT_EQ(server->callsOf("Character.login").size(), 0u);
    // The first start goes straight into the first tutorial combat.
    ASSERT_TRUE(pump([&] { return !server->callsOf("Pve.startFightTutorial").empty(); }, 15000)) << scene();
    EXPECT_EQ(lastParams("Pve.startFightTutorial"), (json{{"battleId", 1}}));
    ASSERT_NO_FATAL_FAILURE(winTutorialCombat(1));
    // A restart after the first win logs the character in again: the server's state is the
    // character's, so the session resumes at the second battle's mission.
    connection::push().disconnect();
    stopClient();
    startClient();
    engine->setPresenting(false);
    ASSERT_TRUE(pump([&] { return game() && game()->initialized; }, 15000)) << scene();
    EXPECT_EQ(server->callsOf("Character.create").size(), 1u);
    EXPECT_EQ(server->callsOf("Character.login").size(), 1u);
    EXPECT_EQ(server->callsOf("Pve.startFightTutorial").size(), 1u) << "the first battle is not played again";
    for (int battle = 2; battle <= 4; ++battle) {
        SCOPED_TRACE(battle);
        ASSERT_NO_FATAL_FAILURE(fightFromMission(battle));
        ASSERT_NO_FATAL_FAILURE(winTutorialCombat(battle));
    }

    // No name yet: the world sequence, then the name input.
    ASSERT_TRUE(reach("world.1", 30000)) << at() << " " << overlayName();
    auto world = sceneOf<game::view::scene::campaign::World>("campaign.world");
    EXPECT_EQ(boxText(), text("world_1"));
    auto character = game()->getModel<game::model::Character>("character");
    EXPECT_EQ(character->getName(), game::model::translate("character", "defaultName"));
    advance(400);
    shot("world");
    tapToContinue();
    tapToContinue();
    ASSERT_EQ(at(), "world.3");
    auto home = naviButton(world->getMainNavi(), "home");
    ASSERT_TRUE(home);
    advance(400);
    tapOn(home);
    ASSERT_TRUE(pump([&] {
        advance(20);
        return at() == "world.4";
    })) << at() << " " << scene();
    tapToContinue();
    ASSERT_TRUE(pump([&] { return overlayName() == "account.NameInput"; }));
    auto input = overlay<game::view::overlay::account::NameInput>();
    ASSERT_TRUE(input);
    auto& line = *input->getName();
    advance(600);
    tapOn(line.getField());
    ASSERT_TRUE(pump([&] { return line.getField()->field() != nullptr; }));
    ASSERT_EQ(line.getField()->field()->text(), "") << "a new player's name field starts empty";
    line.getField()->field()->injectText("Wren");
    line.getField()->field()->injectReturn();
    ASSERT_TRUE(pump([&] { return input->getSubmitButton()->isActive(); }));
    advance(500);
    tapOn(input->getSubmitButton());
    ASSERT_TRUE(pump([&] {
        advance(20);
        return at() == "world_post_name.1";
    })) << at() << " " << overlayName();
    EXPECT_EQ(lastParams("Character.changeNameTutorial").value("newCharacterName", ""), "Wren");
    EXPECT_EQ(server->lobby().charactersOf("device-first").at(0).name, "Wren");
    EXPECT_EQ(character->getName(), "Wren");
    EXPECT_EQ(boxText(), text("world_6", {{"name", "Wren"}}));
    advance(400);
    shot("world_post_name");
    tapToContinue();

    // The card upgrade building leads to the card upgrade list and its sequence.
    ASSERT_EQ(at(), "world_post_name.2");
    auto building = sceneOf<game::view::scene::City>("city")->map->getDecoBuilding("card_upgrade");
    ASSERT_TRUE(building);
    advance(600);
    tapOn(building);
    ASSERT_TRUE(pump([&] {
        advance(20);
        return at() == "city2.1";
    }, 15000)) << at() << " " << scene();
    EXPECT_EQ(scene(), "game.scrollListVertical.card.upgrade");
    EXPECT_EQ(boxText(), text("city2_1"));
    advance(600);
    shot("city2");
    tapToContinue();
    // The new player owns the card the step offers: its item is lifted.
    auto list = sceneOf<game::view::scene::scrollListVertical::card::Upgrade>("scrollListVertical.card.upgrade");
    platform::DisplayObjectPtr item;
    for (const auto& row : list->scrollListVertical->getRows())
        for (const auto& candidate : row->getItems())
            if (auto card = std::dynamic_pointer_cast<game::model::Card>(
                    std::dynamic_pointer_cast<core::widget::scrollListVertical::Item>(candidate)->getModel());
                card && card->data.value("cardId", 0) == 78)
                item = candidate;
    ASSERT_TRUE(item);
    EXPECT_TRUE(step()->isLifted(item.get()));
    advance(400);
    tapOn(item);
    ASSERT_TRUE(pump([&] {
        advance(20);
        return at() == "city2.3";
    })) << at();
    tapToContinue();
    tapToContinue();
    ASSERT_EQ(at(), "city2.5");
    auto upgrade = overlay<game::view::overlay::card::Upgrade>();
    ASSERT_TRUE(upgrade && upgrade->upgradeStepButtonGroup && upgrade->upgradeStepButtonGroup->button);
    EXPECT_TRUE(step()->isLifted(upgrade->upgradeStepButtonGroup.get()));
    ASSERT_TRUE(upgrade->upgradeStepButtonGroup->button->isActive());
    // The back key leaves the step and the overlay under it as they are.
    const double lentWater = purse()->water.get();
    engine->display().input().injectKey("back", "down");
    engine->display().input().injectKey("back", "up");
    advance(600);
    EXPECT_EQ(overlay<game::view::overlay::card::Upgrade>(), upgrade);
    EXPECT_EQ(at(), "city2.5");
    EXPECT_DOUBLE_EQ(purse()->water.get(), lentWater);
    advance(400);
    tapOn(upgrade->upgradeStepButtonGroup->button);
    ASSERT_TRUE(pump([&] {
        advance(20);
        return at() == "city2.6";
    })) << at();
    tapToContinue();
    EXPECT_EQ(running(), "");
    EXPECT_TRUE(game()->getModel<game::model::Checkpoints>("checkpoints")->hasReached("tutorial_card_upgrade", 1));
    EXPECT_TRUE(pump([&] { return !server->callsOf("Cards.upgrade").empty(); })) << "the upgrade was asked for";

    // The overlay's close button, then home: back in the city the booster tutorial begins.
    advance(600);
    ASSERT_TRUE(upgrade->getCloseButton());
    tapOn(upgrade->getCloseButton());
    ASSERT_TRUE(pump([&] {
        advance(20);
        return overlayName().empty();
    })) << overlayName();
    auto listNavi = list->foregroundLayer.getViewElement("game.view.component.city.MainNavi");
    auto listHome = naviButton(listNavi, "home");
    ASSERT_TRUE(listHome);
    advance(400);
    tapOn(listHome);
    ASSERT_TRUE(reach("booster.1", 15000)) << at() << " " << scene();
    EXPECT_EQ(boxText(), text("pre_booster_1"));
    advance(400);
    shot("booster");
    auto shopButton = naviButton(sceneOf<game::view::scene::City>("city")->getNavigation(), "shop");
    ASSERT_TRUE(shopButton);
    tapOn(shopButton);
    ASSERT_TRUE(pump([&] {
        advance(20);
        return at() == "booster.2";
    })) << at() << " " << scene();
    ASSERT_NO_FATAL_FAILURE(tapBoosterTile());
    ASSERT_TRUE(pump([&] {
        advance(20);
        return at() == "booster.3";
    })) << at();
    tapToContinue();
    tapToContinue();
    ASSERT_EQ(at(), "booster.5");
    const double before = receiveGift();
    shot("booster_5");
    auto offer = firstOffer();
    ASSERT_TRUE(offer && offer->button);
    // Checkpoints of this session so far are the client's own: the server records the tutorial combats itself.
    EXPECT_TRUE(server->callsOf("Checkpoints.add").empty());
    tapOn(offer->button);
    ASSERT_TRUE(pump([&] {
        advance(20);
        return at() == "booster.6";
    })) << at() << " " << scene();
    // The answer set the server's purse: the gift is gone, the price paid.
    EXPECT_DOUBLE_EQ(purse()->gold.get(), before - 300);
    EXPECT_DOUBLE_EQ(purse()->gold.get(), serverState()["resources"]["resources"]["gold"].get<double>());
    ASSERT_NO_FATAL_FAILURE(revealTheThreeCards());
    EXPECT_TRUE(game()->getModel<game::model::Checkpoints>("checkpoints")->hasReached("tutorial_booster", 1));

    // Every sequence of the session was started, each with its tracking number.
    std::set<int> ids;
    EXPECT_TRUE(pump([&] {
        for (const auto& t : tracked())
            if (t.contains("step")) ids.insert(t["step"].get<int>());
        return ids == std::set<int>{1, 2, 3, 4, 5, 6, 17, 18, 19, 24, 25};
    })) << json(ids).dump();
}

}  // namespace
