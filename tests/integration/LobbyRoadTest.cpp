// The lobby's road against the devserver, through the real start-up on the manual clock: look-up,
// version check, configuration, mandatory download, device login, character choice and the
// hand-over to the game; and the roads that end elsewhere (maintenance, a device without account,
// the character table, transport failures).
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "HttpServer.h"
#include "Startup.h"
#include "core/application/view/Manager.h"
#include "core/widget/Text.h"
#include "lobby/controller/Account.h"
#include "lobby/controller/Application.h"
#include "lobby/controller/Download.h"
#include "core/application/AssetBundles.h"
#include "platform/display/Text.h"
#include "lobby/Application.h"
#include "lobby/model/Account.h"
#include "lobby/model/Download.h"
#include "lobby/model/Service.h"
#include "lobby/view/component/NoConnection.h"
#include "lobby/view/scene/Characters.h"
#include "lobby/view/scene/Dev.h"
#include "lobby/view/scene/Download.h"
#include "lobby/view/scene/Lookupservererror.h"
#include "lobby/view/scene/Main.h"
#include "lobby/view/scene/New.h"
#include "platform/scene/SceneManager.h"
#include "support/ClientRoad.h"

namespace {

using devserver::LobbyMethods;

// The filter behind roadMethods. Calls to other methods, such as Loca.get, are left out of the
// compared order, so a new step of the road goes unnoticed by those comparisons until its method
// is added here.
const std::vector<std::string> ROAD_METHODS = {"Application.validateVersion", "Application.getConfig",
                                               "Account.loginDevice",         "Account.resetBadges",
                                               "Character.getList",           "Character.login",
                                               "Character.create",            "Account.createAccount"};

// Joins a devserver and a client for one test. The order matters: startServer first, then the
// accounts, the identifier file and the arranged failures, then startClient, and from there
// pumpUntil drives the client until a scene or a call shows up.
class LobbyRoad : public testsupport::ClientRoad {
protected:
    LobbyRoad() : ClientRoad("road") {}
    // The world is passed as JSON because it is either a number or false, which stands for no
    // default world.
    void startServer(nlohmann::json defaultWorld = 696) { ClientRoad::startServer({.defaultWorld = std::move(defaultWorld)}); }
    // A missing file gives nullopt and an empty one an empty string, so the two can be told apart.
    // Binary mode keeps a line end visible to the test that forbids one.
    std::optional<std::string> readIdentifier() const {
        std::ifstream in(dataRoot / "documents" / "identifier.txt", std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A finger put down and lifted at a point of the screen.
    void tapAt(double x, double y) {
        engine->display().input().injectTouch("began", x, y);
        // On the manual clock the finger stays down for exactly these 50 ms.
        engine->runtime().advance(50);
        engine->display().input().injectTouch("ended", x, y);
    }
    // The bounds are read at the moment of the call, so the object has to have finished scrolling
    // or fading in before the tap.
    void tapCentreOf(const platform::DisplayObjectPtr& object) {
        const auto b = object->contentBounds();
        tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    // The road's lobby methods in the order the client sent them.
    std::vector<std::string> roadMethods() const { return methodsSince(0, ROAD_METHODS); }
    std::shared_ptr<lobby::controller::Account> accountController() const {
        return core::lobbyApplication()->getController<lobby::controller::Account>("account");
    }
    // regex_match covers the whole string: exactly 32 characters, digits and lower-case a to f.
    static bool isHex32(const std::string& s) { return std::regex_match(s, std::regex("[0-9a-f]{32}")); }
    // The texts drawn in the subtree, in display order.
    static std::vector<std::string> textsOf(const platform::DisplayObjectPtr& root) {
        std::vector<std::string> out;
        // Held in a std::function so that the lambda can call itself for the children of a group.
        std::function<void(const platform::DisplayObjectPtr&)> walk = [&](const platform::DisplayObjectPtr& o) {
            // An invisible object ends the walk for its whole subtree, so texts inside a hidden
            // group are not reported as shown.
            if (!o || !o->isVisible) return;
            // The casts are separate checks and not alternatives. A text that is listed twice does
            // no harm, since the callers only search the list.
            if (auto t = std::dynamic_pointer_cast<core::widget::Text>(o)) out.push_back(t->text);
            if (auto t = std::dynamic_pointer_cast<platform::Text>(o)) out.push_back(t->text());
            if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
                for (const auto& c : g->children()) walk(c);
        };
        walk(root);
        return out;
    }
    // Compares whole texts, so a text that merely contains the expected words does not count.
    static bool shows(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // A raw key is a text enclosed in asterisks with something between them: "*a*" counts, while
    // "*" and "**" fail the length check.
    static bool showsRawKey(const std::vector<std::string>& texts) {
        return std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.size() > 2 && t.front() == '*' && t.back() == '*'; });
    }
    // The "new" scene with its start and login buttons, once it is shown.
    struct NewScene {
        // Null as long as the scene does not exist, and then both buttons are null as well. Tests
        // check all three before using them.
        std::shared_ptr<lobby::view::scene::New> scene;
        std::shared_ptr<core::widget::Button> start, login;
    };
    NewScene newScene() const {
        NewScene n;
        n.scene = std::dynamic_pointer_cast<lobby::view::scene::New>(core::lobbyApplication()->view->getScene("new"));
        if (!n.scene) return n;
        n.start = std::dynamic_pointer_cast<core::widget::Button>(n.scene->layout->getDisplayObject("startButton"));
        n.login = std::dynamic_pointer_cast<core::widget::Button>(n.scene->layout->getDisplayObject("loginButton"));
        return n;
    }
    // Gives null for a scene that is not there yet, which a waiting condition can simply read as
    // "not yet".
    std::shared_ptr<platform::Group> sceneView(const std::string& name) const {
        auto s = core::lobbyApplication()->view->getScene(name);
        return s ? s->view() : nullptr;
    }
};

TEST_F(LobbyRoad, GoesFromTheLookUpToTheGameWithTheFirstCharacterOfTheDefaultWorld) {
    startServer(696);
    writeIdentifier("device-1");
    // The first listed character lives on another world: the one on the default world is logged in.
    server->lobby().addAccount("device-1", {{7, "Ada", "de", 695}, {8, "Bea", "de", 696}, {9, "Cid", "de", 696}});
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; })) << scene();
    // Leaves time for late requests, so the exact comparison below also shows that nothing follows
    // Character.login.
    settle(1000);

    EXPECT_EQ(roadMethods(), (std::vector<std::string>{"Application.validateVersion", "Application.getConfig",
                                                       "Account.loginDevice", "Account.resetBadges", "Character.getList",
                                                       "Character.login"}));
    EXPECT_EQ(lastParams("Application.validateVersion"), (nlohmann::json{{"version", "1.00.0"}}));
    // This request has no params member at all, whereas Character.getList below sends an empty
    // object.
    EXPECT_FALSE(server->callsOf("Application.getConfig")[0].request.contains("params"));
    const auto fields = lastParams("Account.loginDevice");
    EXPECT_EQ(fields["identifier"], "device-1");
    EXPECT_EQ(fields["country"], "de");  // the desktop runs as the simulator
    EXPECT_EQ(fields["deviceType"], "simulator");
    EXPECT_TRUE(fields["deviceName"].is_string());
    EXPECT_EQ(lastParams("Account.resetBadges"), (nlohmann::json{{"deviceIdentifier", "device-1"}}));
    EXPECT_EQ(lastParams("Character.getList"), nlohmann::json::object());
    // Of the ids 7, 8 and 9, the first is on world 695 and the other two on 696; the earlier of
    // those two, 8, is taken.
    EXPECT_EQ(lastParams("Character.login"), (nlohmann::json{{"characterId", 8}, {"shard", "de"}, {"world", 696}}));
    // The account session of the login is sent from then on.
    const std::string accountSession = server->callsOf("Character.getList")[0].request["session"];
    EXPECT_TRUE(isHex32(accountSession)) << accountSession;
    // The character login itself still goes out under the account session; the session of the game
    // connection is checked separately below.
    EXPECT_EQ(server->callsOf("Character.login")[0].request["session"], accountSession);

    // The hand-over is visible in the game connection: it points at the devserver's game address
    // and holds a session.
    EXPECT_EQ(connection::game().server.getUrl(), server->gameUrl());
    EXPECT_TRUE(isHex32(connection::game().session)) << connection::game().session;
    auto account = core::lobbyApplication()->getModel<lobby::model::Account>("account");
    ASSERT_NE(account->currentCharacter, nullptr);
    EXPECT_EQ(account->currentCharacter->name, "Bea");
    // The model keeps all three characters, including the one on the other world.
    EXPECT_EQ(account->characters.getCount(), 3);
    EXPECT_EQ(core::lobbyApplication()->getModel<lobby::model::Download>("download")->downloadStatus.get(),
              lobby::model::Download::DONE);
    EXPECT_EQ(engine->alerts().openCount(), 0u);
}

TEST_F(LobbyRoad, TheTutorialsNameChangeRenamesTheCurrentCharacterInBothApplications) {
    startServer(696);
    writeIdentifier("device-6");
    server->lobby().addAccount("device-6", {{8, "Bea", "de", 696}});
    startClient();
    // The scene alone is not enough here, because the test reads the game application's character
    // model further down.
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main" && core::gameApplication()->initialized; })) << scene();
    std::vector<std::string> errors;
    bool renamed = false;
    // The one-letter name is turned down, and the code reaches the caller through the second
    // callback.
    accountController()->changeNameTutorial("x", [&] { renamed = true; }, [&](const std::string& code) { errors.push_back(code); });
    ASSERT_TRUE(pumpUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, (std::vector<std::string>{"name_invalid"}));
    accountController()->changeNameTutorial("Zed", [&] { renamed = true; });
    ASSERT_TRUE(pumpUntil([&] { return renamed; }));
    // The character is addressed by id, shard and world together, as in Character.login.
    EXPECT_EQ(lastParams("Character.changeNameTutorial"),
              (nlohmann::json{{"characterId", 8}, {"shard", "de"}, {"world", 696}, {"newCharacterName", "Zed"}}));
    EXPECT_EQ(core::lobbyApplication()->getModel<lobby::model::Account>("account")->currentCharacter->name, "Zed");
    EXPECT_EQ(core::gameApplication()->getModel<game::model::Character>("character")->name.get(), "Zed");
    // After the two client models, the server's own record shows that the name was really stored.
    EXPECT_EQ(server->lobby().charactersOf("device-6")[0].name, "Zed");
}

TEST_F(LobbyRoad, WithoutACharacterOnTheDefaultWorldOneIsCreatedThere) {
    startServer(696);
    writeIdentifier("device-2");
    server->lobby().addAccount("device-2", {{7, "Ada", "de", 695}});
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; })) << scene();
    // Creating a character takes the place of the login; the road does not log in as Ada first.
    EXPECT_TRUE(server->callsOf("Character.login").empty());
    EXPECT_EQ(lastParams("Character.create"), (nlohmann::json{{"shard", "de"}, {"world", 696}}));
    const auto chars = server->lobby().charactersOf("device-2");
    // Ada stays in the account, so the new character is the second entry, which is compared with
    // the current one below.
    ASSERT_EQ(chars.size(), 2u);
    auto current = core::lobbyApplication()->getModel<lobby::model::Account>("account")->currentCharacter;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->id, chars[1].id);
    // The model's round holds the number that the requests call world.
    EXPECT_EQ(current->round, 696);
}

TEST_F(LobbyRoad, MaintenanceNowShowsTheMaintenanceSceneAndLoadsNoConfiguration) {
    startServer();
    // Service 0 means that maintenance is on now; the countdown test passes a positive number of
    // seconds instead.
    server->setService(0);
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "lobby.maintenance"; })) << scene();
    // Gives a road that wrongly went on the time to send its next request or leave the scene
    // before the checks.
    settle();
    EXPECT_TRUE(server->callsOf("Application.getConfig").empty());
    EXPECT_TRUE(server->callsOf("Account.loginDevice").empty());
    EXPECT_EQ(scene(), "lobby.maintenance");
}

// Lobby answers of another shape than the devserver's: numbers as numeric text are numbers, members
// of the wrong kind are read as absent, and the road goes on without throwing.
TEST_F(LobbyRoad, LobbyAnswersOfAnotherShapeAreReadWithoutThrowing) {
    using nlohmann::json;
    const struct Case {
        const char* what;
        const char* method;
        // Receives only the "result" member of the answer and edits it in place.
        std::function<void(json& result)> change;
        const char* scene;  // "lobby.maintenance", or "game": the game initialised
    } cases[] = {
        {"a maintenance now as text", "Application.validateVersion", [](json& r) { r["service"] = "0"; }, "lobby.maintenance"},
        {"a service that is no number", "Application.validateVersion", [](json& r) { r["service"] = json::array(); }, "game"},
        {"limits of the wrong kinds", "Application.getConfig",
         [](json& r) { r["feature_flags"] = 1; r["text_length"] = {{"player", {{"length_min", "x"}, {"length_max", json::object()}}}}; },
         "game"},
        {"an e-mail link that is no record", "Account.loginDevice", [](json& r) { r["accountLinks"] = {{"email", {{"email", 5}, {"valid", 1}}}}; },
         "game"},
        {"characters of the wrong kinds", "Character.getList",
         [](json& r) { r["characters"].push_back({{"characterId", json::array()}, {"characterName", 3}, {"world", json::object()}}); },
         "game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startServer(696);
        writeIdentifier("device-7");
        // Bea lives on the default world, so the road can still log her in when one case appends a
        // malformed character behind her.
        server->lobby().addAccount("device-7", {{8, "Bea", "de", 696}});
        // The function is copied into the rewrite, which therefore does not depend on the loop's
        // case record.
        server->rewriteMethod(c.method, [change = c.change](json& answer) { change(answer["result"]); });
        int guarded = 0;
        startClient();
        // Counts exceptions that reach the runtime's guard instead of the test. The observer
        // refers to the local counter, so it is removed again before the counter goes out of
        // scope.
        const auto observer = engine->runtime().addErrorObserver([&] { ++guarded; });
        const bool maintenance = std::string(c.scene) == "lobby.maintenance";
        // An EXPECT and not an ASSERT: a failing case must still reach the clean-up at the end of
        // the loop, and the cases after it should run.
        EXPECT_TRUE(pumpUntil([&] {
            // The game application can still be null at this point, so that is checked before its
            // initialized flag is read.
            return maintenance ? scene() == c.scene : core::gameApplication() && core::gameApplication()->initialized;
        })) << scene();
        EXPECT_EQ(guarded, 0) << "thrown to the runtime's guard";
        engine->runtime().removeErrorObserver(observer);
        // Each case gets a fresh fixture, so neither its rewrite nor its calls reach the next one.
        // The SetUp after the last case leaves something for the framework's own TearDown to take
        // down.
        TearDown();
        SetUp();
    }
}

TEST_F(LobbyRoad, ADeviceWithoutAccountShowsNewWhoseStartCreatesTheAccountAndRestartsIntoTheGame) {
    startServer(696);
    // The device login of an unknown device is now turned away instead of making an account on the
    // fly.
    server->lobby().setOptions({.registerUnknownDevices = false});
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "lobby.new"; })) << scene();
    const auto shown = newScene();
    ASSERT_TRUE(shown.scene && shown.start && shown.login);
    const auto& start = shown.start;
    const auto& login = shown.login;
    EXPECT_TRUE(start->isActive());
    start->triggerPressEvent();
    // Both buttons go off within the press itself, before any answer, so a second press cannot ask
    // for a second account.
    EXPECT_FALSE(start->isActive());
    EXPECT_FALSE(login->isActive());

    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; }, 12000)) << scene();
    const auto identifier = readIdentifier();
    ASSERT_TRUE(identifier && !identifier->empty());
    // The account is created under the identifier that is saved on the device, which is what lets
    // the login after the restart find it.
    EXPECT_EQ(lastParams("Account.createAccount")["identifier"], *identifier);
    // The first pass ends at the refused device login and the account creation; the restart begins
    // again at the version check. The new account has no characters, so this pass ends in
    // Character.create.
    EXPECT_EQ(roadMethods(), (std::vector<std::string>{"Application.validateVersion", "Application.getConfig",
                                                       "Account.loginDevice", "Account.createAccount",
                                                       "Application.validateVersion", "Application.getConfig",
                                                       "Account.loginDevice", "Account.resetBadges", "Character.getList",
                                                       "Character.create"}));
}

TEST_F(LobbyRoad, WithoutDefaultWorldTheCharacterTableLogsInTheTappedRowOnce) {
    startServer(false);
    writeIdentifier("device-3");
    server->lobby().addAccount("device-3", {{7, "Ada", "de", 696}, {8, "Bea", "de", 698}});
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "lobby.characters"; })) << scene();
    auto table = std::dynamic_pointer_cast<lobby::view::scene::Characters>(core::lobbyApplication()->view->getScene("characters"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getRows().size(), 2u);
    // The world's text is the last child of a row.
    auto worldText = std::dynamic_pointer_cast<core::widget::Text>(table->getRows()[1]->children().back());
    ASSERT_NE(worldText, nullptr);
    EXPECT_EQ(worldText->text, "de 698");

    // Two taps before the answer: one request, and the table takes no more.
    engine->runtime().advance(600);  // the table's opening scroll has ended
    tapCentreOf(table->getRows()[1]);
    engine->runtime().advance(400);
    tapCentreOf(table->getRows()[1]);
    engine->runtime().advance(400);
    // A tap on the other row shows that the lock covers the whole table and not just the row
    // chosen first.
    tapCentreOf(table->getRows()[0]);
    EXPECT_TRUE(table->isLocked());
    EXPECT_FALSE(table->getCreateButton()->isActive());
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; })) << scene();
    // A second login request would have time to arrive here, so the count of one below means
    // something.
    settle();
    ASSERT_EQ(server->callsOf("Character.login").size(), 1u);
    EXPECT_EQ(lastParams("Character.login"), (nlohmann::json{{"characterId", 8}, {"shard", "de"}, {"world", 698}}));
}

TEST_F(LobbyRoad, TheCharacterTableScrollsToRowsBelowItsEndAndKeepsThemOutOfSightTillThen) {
    startServer(false);
    writeIdentifier("device-9");
    std::vector<devserver::LobbyMethods::CharacterRecord> characters;
    // The ids run from 1 to 9 in list order, so the last row is character 9, the id checked at the
    // end.
    for (int i = 1; i <= 9; ++i) characters.push_back({i, "Hero " + std::to_string(i), "de", 696});
    server->lobby().addAccount("device-9", characters);
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "lobby.characters"; })) << scene();
    auto table = std::dynamic_pointer_cast<lobby::view::scene::Characters>(core::lobbyApplication()->view->getScene("characters"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getRows().size(), 9u);
    engine->runtime().advance(600);
    const auto view = table->getTable()->contentBounds();
    ASSERT_NEAR(view.height(), lobby::view::scene::Characters::TABLE_HEIGHT, 1);
    const auto last = table->getRows().back();
    ASSERT_GT(last->contentBounds().yMin, view.yMax) << "nine rows of 80 are taller than the table";

    // The eighth row lies wholly below the table (and clear of the button under it): it takes no tap.
    const auto hidden = table->getRows()[7]->contentBounds();
    ASSERT_GT(hidden.yMin, view.yMax);
    // The point is 30 in from the left and 10 above the row's lower edge rather than its centre,
    // to stay clear of the button.
    tapAt(hidden.xMin + 30, hidden.yMax - 10);
    engine->runtime().advance(400);
    EXPECT_FALSE(table->isLocked());

    // A finger drags the table up: the last row comes into it and a tap on it logs that character in.
    auto& input = engine->display().input();
    const double x = (view.xMin + view.xMax) / 2;
    // The drag starts 20 above the table's lower edge, so the finger goes down inside the table.
    double y = view.yMax - 20;
    input.injectTouch("began", x, y);
    // Twenty steps of 15 move the finger up by 300 in 320 ms of the manual clock.
    for (int i = 0; i < 20; ++i) {
        engine->runtime().advance(16);
        y -= 15;
        input.injectTouch("moved", x, y);
    }
    engine->runtime().advance(500);  // held still, then lifted: no glide
    input.injectTouch("ended", x, y);
    engine->runtime().advance(1000);
    const auto moved = last->contentBounds();
    // The last row now has to lie wholly inside the table, with a tolerance of 1 at the lower
    // edge, so that the tap at its centre hits it.
    ASSERT_GE(moved.yMin, view.yMin) << moved.yMin;
    ASSERT_LE(moved.yMax, view.yMax + 1) << moved.yMax;
    EXPECT_FALSE(table->isLocked()) << "a drag chooses nobody";
    tapCentreOf(last);
    EXPECT_TRUE(table->isLocked());
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; })) << scene();
    ASSERT_EQ(server->callsOf("Character.login").size(), 1u);
    EXPECT_EQ(lastParams("Character.login")["characterId"], 9);
}

TEST_F(LobbyRoad, ANewCharacterOnAPickedDevelopmentWorldIsCreatedOnce) {
    startServer(false);
    writeIdentifier("device-5");
    // The account exists but has no characters, so the table opens with no rows and only its
    // create button leads on.
    server->lobby().addAccount("device-5");
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "lobby.characters"; })) << scene();
    auto table = std::dynamic_pointer_cast<lobby::view::scene::Characters>(core::lobbyApplication()->view->getScene("characters"));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->getRows().empty());
    table->getCreateButton()->triggerPressEvent();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "lobby.dev"; })) << scene();
    auto dev = std::dynamic_pointer_cast<lobby::view::scene::Dev>(core::lobbyApplication()->view->getScene("dev"));
    ASSERT_TRUE(dev);
    // With an account there is a character table to go back to, so the scene offers a cancel
    // button; the test without an account expects none.
    ASSERT_NE(dev->getCancelButton(), nullptr);
    EXPECT_EQ(dev->getSelected(), 1);
    // The third choice is world 698, as the request at the end shows; the preselected first one
    // would not prove that the pick is used.
    dev->select(3);
    dev->getCreateButton()->triggerPressEvent();
    EXPECT_FALSE(dev->getCreateButton()->isActive());
    engine->runtime().advance(500);  // past the button's press lock
    // With the press lock over, only the scene's own state can stop this second press from
    // creating another character.
    dev->getCreateButton()->triggerPressEvent();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; })) << scene();
    settle();
    ASSERT_EQ(server->callsOf("Character.create").size(), 1u);
    EXPECT_EQ(lastParams("Character.create"), (nlohmann::json{{"shard", "de"}, {"world", 698}}));
}

TEST_F(LobbyRoad, WithoutAccountAndDefaultWorldTheStartLeadsToDevWhichCreatesTheAccount) {
    startServer(false);
    server->lobby().setOptions({.registerUnknownDevices = false});
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "lobby.new"; })) << scene();
    auto newScene = std::dynamic_pointer_cast<lobby::view::scene::New>(core::lobbyApplication()->view->getScene("new"));
    std::dynamic_pointer_cast<core::widget::Button>(newScene->layout->getDisplayObject("startButton"))->triggerPressEvent();
    // Without a default world the start button does not create the account at once; it leads to
    // the choice of a world first.
    ASSERT_TRUE(pumpUntil([&] { return scene() == "lobby.dev"; })) << scene();
    auto dev = std::dynamic_pointer_cast<lobby::view::scene::Dev>(core::lobbyApplication()->view->getScene("dev"));
    ASSERT_TRUE(dev);
    // Nobody is logged in yet, so there is no character table to return to.
    EXPECT_EQ(dev->getCancelButton(), nullptr);
    dev->select(4);
    dev->getCreateButton()->triggerPressEvent();
    // The account is made whatever world was picked; the restart's login then lists no characters.
    ASSERT_TRUE(pumpUntil([&] { return server->callsOf("Account.loginDevice").size() == 2 && scene() == "lobby.characters"; },
                          12000))
        << scene();
    EXPECT_EQ(server->callsOf("Account.createAccount").size(), 1u);
    // The pick made in this scene does not lead to a character on that world.
    EXPECT_TRUE(server->callsOf("Character.create").empty());
}

TEST_F(LobbyRoad, AFirstStartWritesTheIdentifierAndPlaysTheLogoTheSecondDoesNot) {
    startServer();
    // The counter is static and may already have risen in earlier tests, so only the difference
    // from this value is compared.
    const int playsBefore = lobby::view::scene::Main::logoPlays();
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; })) << scene();
    EXPECT_EQ(lobby::view::scene::Main::logoPlays(), playsBefore + 1);
    const auto identifier = readIdentifier();
    ASSERT_TRUE(identifier && !identifier->empty());
    EXPECT_EQ(lastParams("Account.loginDevice")["identifier"], *identifier);
    EXPECT_EQ(identifier->find('\n'), std::string::npos);

    // The second client finds the same data directory and the same server, whose record of calls
    // goes on: two device logins in total.
    stopClient();
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return server->callsOf("Account.loginDevice").size() == 2; }));
    // The identifier file is already there at the second start, so the counter stays where the
    // first start left it.
    EXPECT_EQ(lobby::view::scene::Main::logoPlays(), playsBefore + 1);
    EXPECT_EQ(lastParams("Account.loginDevice")["identifier"], *identifier);
    EXPECT_EQ(readIdentifier(), identifier);
}

TEST_F(LobbyRoad, AnEmptyIdentifierFileGetsAFreshIdentifier) {
    startServer();
    // Leaves a file that exists but has no content, a different case from a missing file.
    writeIdentifier("");
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return !server->callsOf("Account.loginDevice").empty(); }));
    const std::string sent = lastParams("Account.loginDevice")["identifier"];
    EXPECT_FALSE(sent.empty());
    // The identifier that was sent is also the one saved, so the next start will use it again.
    EXPECT_EQ(readIdentifier(), sent);
}

TEST_F(LobbyRoad, TransportFailuresAndRefusalsOnTheRoadShowTheNoConnectionScreen) {
    struct Case {
        const char* method;
        bool refuse;  // else the answer is dropped
    };
    // The two Character.login cases have to stay last. One server runs through the whole loop and
    // keeps its record of calls, and the cases before them expect that no character login has been
    // sent so far.
    const Case cases[] = {{"Application.validateVersion", false}, {"Application.getConfig", false},
                          {"Application.getConfig", true},        {"Account.loginDevice", false},
                          {"Character.getList", false},           {"Character.getList", true},
                          {"Character.login", false},             {"Character.login", true}};
    startServer(696);
    writeIdentifier("device-4");
    server->lobby().addAccount("device-4", {{8, "Bea", "de", 696}});
    for (const auto& c : cases) {
        const std::string label = std::string(c.method) + (c.refuse ? " refused" : " dropped");
        // The failure of the previous case is lifted first; otherwise the road would stop there
        // again and not reach the method under test.
        server->clearMethodControls();
        if (c.refuse) server->refuseMethod(c.method);
        else server->dropMethod(c.method);
        startClient();
        ASSERT_TRUE(pumpUntil([] { return lobby::controller::Application::isNoConnectionScreenShown(); })) << label;
        // Lets more time pass, so that a road that carried on behind the screen would be caught by
        // the checks below.
        settle(1000);
        EXPECT_NE(scene(), "game.main") << label;
        EXPECT_TRUE(server->callsOf("Character.login").empty() || std::string(c.method) == "Character.login") << label;
        // Whether the screen is shown is asked through a static function, so the client and its
        // screen have to go before the next case waits for it.
        stopClient();
    }
}

TEST_F(LobbyRoad, TheNoConnectionScreensRestartRunsTheRoadAgain) {
    startServer(696);
    server->dropMethod("Application.getConfig");
    startClient();
    ASSERT_TRUE(pumpUntil([] { return lobby::controller::Application::isNoConnectionScreenShown(); }));
    // A second call shows no second screen.
    const auto stageChildren = engine->display().stage()->numChildren();
    lobby::controller::Application::showNoInternetConnectionScreen();
    EXPECT_EQ(engine->display().stage()->numChildren(), stageChildren);

    // Has to come before the restart, or the new pass would lose the same answer again.
    server->clearMethodControls();
    auto screen = lobby::controller::Application::getNoConnectionScreen();
    ASSERT_NE(screen, nullptr);
    screen->getRestartButton()->triggerPressEvent();
    // The press takes the screen down at once, before the new pass has had any answer.
    EXPECT_FALSE(lobby::controller::Application::isNoConnectionScreenShown());
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; }, 12000)) << scene();
    // One request was dropped and one answered, so the button started exactly one new pass.
    EXPECT_EQ(server->callsOf("Application.getConfig").size(), 2u);
}

// The tickers that are on the stage now, by their message.
std::vector<std::string> tickerMessages(platform::Engine& engine) {
    std::vector<std::string> out;
    for (const auto& child : engine.display().stage()->children()) {
        // A ticker that has been removed no longer counts as being on the stage.
        if (child->name != lobby::controller::Application::TICKER_NAME || child->isRemoved()) continue;
        auto group = std::dynamic_pointer_cast<platform::Group>(child);
        // The message is the last child of the ticker's group.
        if (auto message = std::dynamic_pointer_cast<core::widget::Text>(group->children().back())) out.push_back(message->text);
    }
    return out;
}

TEST_F(LobbyRoad, AnnouncedMaintenanceShowsTickersDownToTheExitAlert) {
    startServer(696);
    // A positive number is the time in seconds until the maintenance begins. 75 lies above the
    // first announcement at 60, so the whole series is seen.
    server->setService(75);
    startClient();
    // Follows the countdown on the manual clock, recording each new ticker once.
    std::vector<std::string> seen;
    std::vector<platform::DisplayObjectPtr> known;  // held, so that no new ticker takes an old address
    auto record = [&] {
        for (const auto& child : engine->display().stage()->children()) {
            if (child->name != lobby::controller::Application::TICKER_NAME ||
                std::find(known.begin(), known.end(), child) != known.end())
                continue;
            known.push_back(child);
            auto group = std::dynamic_pointer_cast<platform::Group>(child);
            auto message = std::dynamic_pointer_cast<core::widget::Text>(group->children().back());
            // A ticker whose last child is no text is noted as an empty string, so it still counts
            // and then fails the comparison of texts.
            seen.push_back(message ? message->text : "");
        }
    };
    ASSERT_TRUE(pumpUntil([&] {
        // Recording on every poll catches each ticker while it is on the stage; looking once at
        // the end would miss those that have slid away.
        record();
        return engine->alerts().openCount() > 0;
    }, 30000, 50));
    ASSERT_EQ(seen.size(), 6u);
    // The texts run 60, 50, 40, 30, 20, 10. The size check above keeps i at 5 or less, so the
    // unsigned 60 - 10 * i does not fall below 10.
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], "The servers go down for maintenance in " + std::to_string(60 - 10 * i) + " seconds.");
    const auto alert = *engine->alerts().top();
    EXPECT_EQ(engine->alerts().buttons(alert), (std::vector<std::string>{"Exit"}));
    // The alert alone does not end the client; only the press on its button does.
    EXPECT_FALSE(engine->runtime().quitting());
    // Buttons are numbered from 1, so this is "Exit", the only one.
    engine->alerts().press(alert, 1);
    EXPECT_TRUE(engine->runtime().quitting());
}

TEST_F(LobbyRoad, APushedCountdownDuringTheGameShowsItsTickerOverTheGame) {
    startServer(696);
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; })) << scene();
    auto service = core::lobbyApplication()->getModel<lobby::model::Service>("service");
    // Starting at 610 seconds puts the first announcement, at 600 or 10 minutes, about ten seconds
    // into the countdown.
    service->startPreparation(610);
    ASSERT_TRUE(pumpUntil([&] { return !tickerMessages(*engine).empty(); }, 20000, 50));
    EXPECT_EQ(tickerMessages(*engine), (std::vector<std::string>{"The servers go down for maintenance in 10 minutes."}));
    EXPECT_EQ(service->preparationSeconds.get(), std::optional<std::int64_t>(600));
    EXPECT_EQ(scene(), "game.city");  // the game's first screen meanwhile
    // Above the scenes' stage, so over the game's screen; it slides away after its 4800 ms.
    const auto& top = engine->display().stage()->children();
    const auto scenesAt = std::find(top.begin(), top.end(), engine->scenes().stage());
    const auto tickerAt = std::find_if(top.begin(), top.end(), [](const platform::DisplayObjectPtr& c) {
        return c->name == lobby::controller::Application::TICKER_NAME;
    });
    ASSERT_NE(scenesAt, top.end());
    // Children that come later on the stage are drawn above earlier ones, so a greater index means
    // that the ticker lies over the scenes.
    EXPECT_GT(tickerAt - top.begin(), scenesAt - top.begin());
    // Advances 200 ms past the 4800 for which the ticker stays.
    engine->runtime().advance(5000);
    EXPECT_TRUE(tickerMessages(*engine).empty());
}

// With the translations refused, every screen of the lobby's roads shows the client's own texts.
TEST_F(LobbyRoad, ScreensShownWithoutTheTranslationsShowTheClientsOwnTexts) {
    const struct Case {
        const char* label;
        // Runs after the server has started and before the client does, so the failure is in place
        // from the first request.
        std::function<void()> arrange;
        // Gives null until the screen of the case is up, so the same function serves both as
        // waiting condition and as the root for the text search.
        std::function<std::shared_ptr<platform::DisplayObject>()> shown;
        std::vector<std::string> expected;
    } cases[] = {
        {"maintenance", [&] { server->setService(0); },
         [&]() -> std::shared_ptr<platform::DisplayObject> {
             return scene() == "lobby.maintenance" ? sceneView("maintenance") : nullptr;
         },
         {"The servers are being maintained. Please come back later.", "Exit"}},
        {"no connection", [&] { server->dropMethod("Account.loginDevice"); },
         [&]() -> std::shared_ptr<platform::DisplayObject> { return lobby::controller::Application::getNoConnectionScreen(); },
         {"No connection to the server.", "Restart"}},
        {"new player", [&] { server->lobby().setOptions({.registerUnknownDevices = false}); },
         [&]() -> std::shared_ptr<platform::DisplayObject> { return scene() == "lobby.new" ? sceneView("new") : nullptr; },
         {"Start", "Log in"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        startServer(696);
        server->refuseMethod("Loca.get");
        c.arrange();
        startClient();
        std::shared_ptr<platform::DisplayObject> shown;
        // The assignment inside the condition keeps the very object that ended the wait.
        ASSERT_TRUE(pumpUntil([&] { return (shown = c.shown()) != nullptr; })) << scene();
        settle(100);
        EXPECT_EQ(server->callsOf("Loca.get").size(), 2u);  // the device's language, then "us"
        const auto texts = textsOf(shown);
        for (const auto& text : c.expected) EXPECT_TRUE(shows(texts, text)) << text;
        EXPECT_FALSE(showsRawKey(texts));
        stopClient();
        // Each case starts its own server, so the arranged failure ends here and the two Loca.get
        // calls are counted from zero.
        server->stop();
    }
}

TEST_F(LobbyRoad, WhileTheLookUpWaitsTheStartScreenSaysSoFromTheFirstFrame) {
    startServer(696);
    // The look-up's answer takes 1500 ms, long enough to see both the first frame and a change of
    // the dots.
    server->setLookUpDelay(1500);
    startClient();
    engine->runtime().advance(34);  // the first frame
    ASSERT_EQ(scene(), "lobby.main");
    auto main = std::dynamic_pointer_cast<lobby::view::scene::Main>(core::lobbyApplication()->view->getScene("main"));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->connectingText()->isVisible);
    const std::string first = main->connectingText()->text();
    // rfind with position 0 tests for a prefix; the dots behind the word change and are left out
    // of the check.
    EXPECT_EQ(first.rfind("Connecting", 0), 0u) << first;
    engine->runtime().advance(lobby::view::scene::Main::CONNECTING_TICK_MS);
    EXPECT_NE(main->connectingText()->text(), first);  // the dots count on
    // The text has to disappear once the look-up is answered, and a single look-up must have been
    // enough.
    ASSERT_TRUE(pumpUntil([&] { return server->lookUpCount() == 1 && !main->connectingText()->isVisible; }));
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; })) << scene();
}

TEST_F(LobbyRoad, TheLookUpFailurePanelShowsItsTextAndRetriesAtOnceOnATap) {
    startServer(696);
    const std::string reachable = config.lookUpServerUrl;
    // Points the client at a port of this machine where the devserver does not listen, so the
    // look-up fails at the transport.
    config.lookUpServerUrl = "http://127.0.0.1:1/lookup/";
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "lobby.lookupservererror"; })) << scene();
    engine->runtime().advance(300);  // fully shown
    auto panel = std::dynamic_pointer_cast<lobby::view::scene::Lookupservererror>(
        core::lobbyApplication()->view->getScene("lookupservererror"));
    ASSERT_NE(panel, nullptr);
    const auto texts = textsOf(panel->view());
    EXPECT_TRUE(shows(texts, lobby::Application::NO_CONNECTION_FALLBACK));
    EXPECT_TRUE(shows(texts, "Retry"));
    EXPECT_FALSE(showsRawKey(texts));

    // The client is already running, so the address is changed in the live configuration and not
    // in the one the fixture used for the start.
    gameconfig().lookUpServerUrl = reachable;
    const double tapped = engine->runtime().nowMs();
    tapCentreOf(panel->retryButton());
    ASSERT_TRUE(pumpUntil([&] { return server->lookUpCount() == 1; }));
    // Less than RETRY_MS has passed since the tap, so the look-up came from the tap and not from
    // the panel's own timer.
    EXPECT_LT(engine->runtime().nowMs() - tapped, lobby::view::scene::Lookupservererror::RETRY_MS);
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; })) << scene();
    // Still one look-up on arrival in the game: the timed retry did not add another.
    EXPECT_EQ(server->lookUpCount(), 1);
}

TEST_F(LobbyRoad, ARefusedAccountCreationShowsTheRefusalAndSwitchesTheButtonsOnAgain) {
    startServer(696);
    // The reason given here is the code that appears in brackets in the message below.
    server->lobby().setOptions({.registerUnknownDevices = false, .refuseAccountCreation = "device_blocked"});
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "lobby.new"; })) << scene();
    const auto shown = newScene();
    ASSERT_TRUE(shown.scene && shown.start && shown.login);
    const auto& start = shown.start;
    const auto& login = shown.login;
    // The tap is a real touch at a point of the screen, unlike triggerPressEvent, so the button
    // has to be faded in and active first.
    ASSERT_TRUE(pumpUntil([&] { return start->alpha >= 1 && start->isActive(); }));  // faded in
    tapCentreOf(start);
    EXPECT_FALSE(start->isActive());
    EXPECT_FALSE(login->isActive());
    // The refusal text may not have been created yet, so the pointer is checked before its
    // visibility.
    ASSERT_TRUE(pumpUntil([&] { return shown.scene->refusal && shown.scene->refusal->isVisible; }));
    EXPECT_EQ(shown.scene->refusal->text, "The account could not be created (device_blocked).");
    EXPECT_TRUE(start->isActive());
    EXPECT_TRUE(login->isActive());
    EXPECT_EQ(scene(), "lobby.new");

    // The next tap, once the server takes it, goes on into the game.
    server->lobby().setOptions({.registerUnknownDevices = false});
    engine->runtime().advance(500);  // past the button's press lock
    tapCentreOf(start);
    // The old message goes away with the tap itself and does not wait for the new answer.
    EXPECT_FALSE(shown.scene->refusal->isVisible);
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; }, 12000)) << scene();
    // One refused request and one accepted.
    EXPECT_EQ(server->callsOf("Account.createAccount").size(), 2u);
}

// A mandatory file that keeps failing: the automatic retries end, the download scene shows the
// failure with a retry button, and a tap on it fetches the file once it is served.
TEST_F(LobbyRoad, AMandatoryDownloadThatKeepsFailingOffersARetryThatCompletesIt) {
    startServer(696);
    writeIdentifier("device-dl");
    server->lobby().addAccount("device-dl", {{8, "Bea", "de", 696}});
    // The 4000 bytes match the size declared in the bundle below and the size of the file checked
    // at the end.
    server->files().put("m.bin", std::string(4000, 'm'));
    server->files().setMissing("m.bin", true);
    // Resets the bundles when the test body ends, even if an ASSERT returns early. They are set
    // globally, so tests that run later would otherwise try to download this file too.
    struct DropBundles {
        ~DropBundles() { core::application::assetbundles::setBundles(nullptr); }
    } dropBundles;
    // Set before startClient, so that the road already finds a mandatory file to fetch. The
    // structure goes from bundle name to file name, with path and size for each file.
    core::application::assetbundles::setBundles(
        {{"core", {{"mandatory", true}, {"priority", 1}, {"files", {{"m.bin", {{"path", server->fileAddress("m.bin")}, {"size", 4000}}}}}}}});
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "lobby.download"; })) << scene();
    auto downloadScene = std::dynamic_pointer_cast<lobby::view::scene::Download>(core::lobbyApplication()->view->getScene("download"));
    ASSERT_NE(downloadScene, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return downloadScene->retryButton->isVisible; }, 20000, 50));
    // The first attempt comes on top of the automatic retries, hence the 1.
    EXPECT_EQ(server->files().requestCount("m.bin"), 1 + lobby::controller::Download::MAX_AUTOMATIC_RETRIES);
    EXPECT_TRUE(downloadScene->failure->isVisible);
    EXPECT_EQ(downloadScene->failure->text, "The game data could not be downloaded.");
    EXPECT_FALSE(downloadScene->bar.view->isVisible);
    // Half a minute more on the manual clock brings no further request: after the last automatic
    // retry the scene waits for the player.
    engine->runtime().advance(30000);
    settle(100);
    EXPECT_EQ(server->files().requestCount("m.bin"), 1 + lobby::controller::Download::MAX_AUTOMATIC_RETRIES);
    EXPECT_EQ(scene(), "lobby.download");

    server->files().setMissing("m.bin", false);
    tapCentreOf(downloadScene->retryButton);
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.main"; }, 12000)) << scene();
    // One request more than before: the tap fetched the file at the first try and set off no
    // further round.
    EXPECT_EQ(server->files().requestCount("m.bin"), 2 + lobby::controller::Download::MAX_AUTOMATIC_RETRIES);
    // The file lies complete in the caches directory, under its name from the bundle.
    EXPECT_EQ(std::filesystem::file_size(engine->files().cachesDirectory() / "m.bin"), 4000u);
}

}  // namespace
