// The account and settings overlays in the running game against the devserver, drawn headless by
// the real renderer: each overlay written to build/account-overlays/<name>.png, and the forms'
// rules, refusals and server calls as the player meets them.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "GameServices.h"
#include "HttpServer.h"
#include "LobbyMethods.h"
#include "Startup.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Character.h"
#include "game/controller/Config.h"
#include "game/controller/Support.h"
#include "game/model/Checkpoints.h"
#include "game/view/component/settings/notifications/Row.h"
#include "game/view/overlay/account/NameInput.h"
#include "game/view/overlay/settings/Notifications.h"
#include "game/view/overlay/settings/Sound.h"
#include "game/view/overlay/settings/account/Create.h"
#include "game/view/overlay/settings/account/Login.h"
#include "game/view/overlay/settings/account/Saved.h"
#include "game/view/overlay/general/Callback.h"
#include "game/view/overlay/settings/menu/Default.h"
#include "game/view/scene/Placeholder.h"
#include "game/view/component/pageview/item/Deck.h"
#include "game/view/scene/selection/Deck.h"
#include "lobby/controller/Application.h"
#include "lobby/model/Account.h"
#include "platform/system/doubles/ServiceDoubles.h"
#include "support/ClientRoad.h"
#include "support/Pump.h"

namespace {

using nlohmann::json;
using game::view::element::account::InputLine;

// Fixture for the overlay tests. SetUp starts only the devserver and stores the device's account
// there; the client starts in reachCity, which each test calls itself. A test that needs other
// server options, a support service or an enterprise build must therefore set them before
// reachCity. After that a test opens an overlay with open, works it through type, tapCentreOf or a
// button's press event, and waits with pump for what the server's answer changes.
class AccountOverlays : public testsupport::ClientRoad {
protected:
    // Set in the constructor so that the flag already holds when the base's SetUp and, later,
    // startClient run.
    AccountOverlays() : ClientRoad("account-overlays") { drawn = true; }
    // The identifier written for the client and the account added on the server carry the same
    // DEVICE, so the client logs in to an existing account. Its one character is the one the name
    // test later reads back at index 0.
    void SetUp() override {
        ClientRoad::SetUp();
        startServer();
        writeIdentifier(DEVICE);
        server->lobby().addAccount(DEVICE, {{8, "Bea", "de", 696}});
        std::filesystem::create_directories(dir());
    }
    // The factory is global and may hold a lambda with one test's fake service. It is cleared here
    // so that the next test does not get that fake.
    void TearDown() override {
        game::controller::Support::serviceFactory() = nullptr;
        ClientRoad::TearDown();
    }
    static std::string dir() { return std::string(ORV_BINARY_DIR) + "/account-overlays"; }
    // Starts the client and waits until the application is initialized and the city is the scene.
    // Until the application exists game() is null, so the condition tests it first. On a timeout
    // the message names the scene that was reached.
    void reachCity() {
        try {
            startClient();
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL context: " << e.what();
        }
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() == "game.city"; }, 15000)) << scene();
    }
    bool pump(const std::function<bool()>& done, double realMs = 8000) { return pumpUntil(done, realMs); }
    void settle(double ms = 600) { ClientRoad::settle(ms); }
    // Moves the clock by `ms` without waiting for the answers on their way (settle would hold it
    // until a held-back answer arrived); true when some answer is still on its way afterwards.
    bool passWhileAnswerHeld(double ms = 600) {
        // The presenting state is saved and put back, so a later screenshot finds the engine as it
        // was. The clock moves in steps of 10, so the default 600 makes 60 steps and timers in
        // between run in their order.
        const bool presenting = engine->presenting();
        engine->setPresenting(false);
        for (double moved = 0; moved < ms; moved += 10) engine->runtime().advance(10);
        engine->setPresenting(presenting);
        const auto* http = testsupport::httpOf(engine->runtime());
        // False also when the runtime has no HTTP service of the expected kind. Callers assert the
        // result, because their checks of the waiting state mean nothing once the answer is in.
        return http && http->activeCount() > 0;
    }
    // Writes the screen to the PNG (twice: the first capture after new text textures can miss them).
    void shot(const std::string& png) {
        // Both captures go to the same path, so the second one is what stays on disk and what the
        // size check below measures.
        std::string error;
        ASSERT_TRUE(engine->saveScreenshot(png, &error)) << error;
        ASSERT_TRUE(engine->saveScreenshot(png, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(png), 1000u);
    }
    // The cast is unchecked and keeps a null pointer null. Only code that may run before the
    // client is up has to test the result.
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    // Shows the overlay, lets it settle and returns whatever overlay is then current, cast to T.
    // The result is null when another kind of overlay is on top. Because settle waits for answers
    // on their way, this is not the way to open something while an answer is held back.
    template <class T>
    std::shared_ptr<T> open(const std::string& name, json params = json::object()) {
        game()->view->showOverlay(name, {.params = std::move(params)});
        settle();
        return std::dynamic_pointer_cast<T>(game()->view->getCurrentOverlay());
    }
    // An empty string means that no overlay is open; the tests use it to see that one has closed.
    std::string overlayName() const { return game()->view->getOverlayManager()->getCurrentOverlayName().value_or(""); }
    // Types into the line as the player would: focus, text, return (which ends the editing).
    void type(const InputLine& line, const std::string& text) {
        line.getField()->setFocus();
        ASSERT_TRUE(line.getField()->field());
        // The old text is removed first, so typing into the same line again replaces its value
        // instead of adding to it. The line's own length limit still applies to what is typed: 25
        // characters into a field with a maximum of 20 leave 20.
        line.getField()->field()->setText("");
        line.getField()->field()->injectText(text);
        line.getField()->field()->injectReturn();
    }
    // A finger put down and lifted on the middle of what is drawn.
    void tapCentreOf(const platform::DisplayObjectPtr& object) {
        // The touch goes through the display's input, unlike triggerPressEvent, which addresses
        // the button directly. That makes it the right tool for checking that a switched-off
        // button ignores a finger. The clock moves 50 ms between down and up, so the two do not
        // fall on the same moment.
        const auto b = object->contentBounds();
        const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        engine->display().input().injectTouch("began", x, y);
        engine->runtime().advance(50);
        engine->display().input().injectTouch("ended", x, y);
    }
    // A hidden error text counts as no error, whatever string it still holds, so the tests compare
    // what the player sees.
    static std::string error(const InputLine& line) { return line.getErrorText()->isVisible ? line.getErrorText()->text : ""; }
    // "ok", "x" or "" (no icon).
    static std::string icon(const InputLine& line) {
        return line.getOkIcon()->isVisible ? "ok" : line.getXIcon()->isVisible ? "x" : "";
    }
    // Texts of the subtree that are untranslated keys ("*key*").
    static std::vector<std::string> rawKeys(const platform::DisplayObjectPtr& root) {
        // Walks the whole tree depth first. The size check leaves out "*" and "**", which have no
        // key between the stars. An object is tested as a text and as a group separately, so one
        // that is both is checked and also descended into.
        std::vector<std::string> raw;
        std::function<void(const platform::DisplayObjectPtr&)> walk = [&](const platform::DisplayObjectPtr& o) {
            if (auto t = std::dynamic_pointer_cast<core::widget::Text>(o))
                if (t->text.size() > 2 && t->text.front() == '*' && t->text.back() == '*') raw.push_back(t->text);
            if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
                for (const auto& c : g->children()) walk(c);
        };
        walk(root);
        return raw;
    }
    // Returns the parameters of the Config.set calls from index `from` on. A test notes the number
    // of calls beforehand and passes it here, so calls made while the client started are not
    // counted. With no newer calls the result is empty.
    std::vector<json> configSets(std::size_t from) const {
        std::vector<json> out;
        const auto calls = server->callsOf("Config.set");
        for (std::size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].request["params"]);
        return out;
    }

    static constexpr const char* DEVICE = "device-acc";
};

// Opens the overlays one after another in the same client, each drawn to a PNG named after it and
// searched for untranslated keys. SCOPED_TRACE adds the overlay's name to a failure.
TEST_F(AccountOverlays, EveryOverlayDrawsTranslatedTextsOnItsWindow) {
    reachCity();
    const json loginParams = {{"loca", {{"title", {{"category", "login"}, {"key", "titleLogin"}}},
                                        {"description", {{"category", "login"}, {"key", "descriptionCreate"}}}}},
                              {"email", {{"hasPassword", true}, {"address", "a@b.c"}}}};
    const std::vector<std::pair<std::string, json>> overlays = {
        {"account.AccountInfo", json::object()},
        {"account.NameInput", json::object()},
        {"settings.menu.Default", json::object()},
        {"settings.menu.PlayerAccount", json::object()},
        {"settings.account.Create", json::object()},
        {"settings.account.Login", loginParams},
        {"settings.account.Saved", json::object()},
        {"settings.account.signup.Confirmation", json::object()},
        {"settings.Notifications", json::object()},
        {"settings.Sound", json::object()},
        {"settings.Contact", json::object()},
        {"settings.PvpMatch", {{"deckId", 21}}},
    };
    // Written straight into the client's model, without a server call, so that the account has a
    // linked but unconfirmed address while the overlays are drawn. The model is reachable only
    // once the client runs.
    core::lobbyApplication()->getModel<lobby::model::Account>("account")->linking = {
        {"email", {{"email", "mira@home.example"}, {"valid", false}}}};
    for (const auto& [name, params] : overlays) {
        SCOPED_TRACE(name);
        auto overlay = open<game::view::overlay::abstract::Popup>(name, params);
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(overlay->getWindow(), nullptr);
        shot(dir() + "/" + name + ".png");
        EXPECT_EQ(rawKeys(overlay), std::vector<std::string>{});
        // Hidden without a transition and settled before the next turn, so that open does not find
        // this overlay still on top.
        game()->view->hideOverlay({.time = 0});
        settle();
    }
}

// One walk through an account's life: create it, see it as unconfirmed, fail to log in, ask for a
// reset, log in. The steps build on each other: the password of twenty p's stored in the first
// part is the one the last login needs.
TEST_F(AccountOverlays, CreatingAndLoggingInApplyTheOnePasswordRuleOfTheConfiguration) {
    reachCity();
    auto create = open<game::view::overlay::settings::account::Create>("settings.account.Create");
    ASSERT_NE(create, nullptr);
    auto& email = *create->getEmail();
    auto& password = *create->getPassword();
    auto& confirmation = *create->getConfirmation();
    EXPECT_FALSE(create->getSubmitButton()->isActive());
    EXPECT_EQ(icon(email), "");

    // Has an @ and a dot but nothing between them, so a check for the two characters alone would
    // accept it.
    type(email, "a@.c");
    EXPECT_EQ(icon(email), "x");
    EXPECT_EQ(error(email), "This is no valid e-mail address.");
    type(email, "mira@home.example");
    EXPECT_EQ(icon(email), "ok");
    EXPECT_EQ(error(email), "");

    // Both have 4 characters, exactly the minimum, so the length rule is met and the refusal can
    // come only from comparing them.
    type(password, "abcd");
    type(confirmation, "abce");
    EXPECT_EQ(icon(confirmation), "x");
    EXPECT_EQ(error(confirmation), "The passwords differ.");
    // A password of 3 bytes is refused; the confirmation keeps what it showed meanwhile.
    type(password, "abc");
    EXPECT_EQ(icon(password), "x");
    EXPECT_EQ(error(password), "The password is too short or too long.");
    EXPECT_EQ(icon(confirmation), "x");
    EXPECT_EQ(error(confirmation), "The passwords differ.");
    // The field stops at the configured maximum of 20 bytes, which the login accepts.
    type(password, std::string(25, 'p'));
    EXPECT_EQ(password.getValue(), std::string(20, 'p'));
    // The confirmation has to match the 20 characters the field kept, not the 25 that were typed.
    type(confirmation, std::string(20, 'p'));
    EXPECT_EQ(icon(password), "ok");
    EXPECT_EQ(icon(confirmation), "ok");
    ASSERT_TRUE(create->getSubmitButton()->isActive());
    create->getSubmitButton()->triggerPressEvent();
    ASSERT_TRUE(pump([&] { return overlayName() == "settings.account.signup.Confirmation"; }));
    // The devserver keeps a salted hash, never the password.
    const auto stored = server->lobby().passwordOf(DEVICE);
    // The stored values are read only after the confirmation overlay has appeared, which is when
    // the server has taken the link.
    EXPECT_EQ(server->lobby().emailOf(DEVICE), "mira@home.example");
    EXPECT_EQ(stored.hash.find("pppp"), std::string::npos);
    EXPECT_TRUE(devserver::LobbyMethods::checkPassword(stored, std::string(20, 'p')));
    // One character less must fail, which shows that the password was stored at its full 20
    // characters and not cut shorter on the way.
    EXPECT_FALSE(devserver::LobbyMethods::checkPassword(stored, std::string(19, 'p')));

    // Until the next device login reads it, the link counts as unconfirmed: red.
    auto saved = open<game::view::overlay::settings::account::Saved>("settings.account.Saved");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getAddress()->text, "mira@home.example");
    EXPECT_EQ(saved->getAddress()->options.fontColor, "D0302A");  // "red"

    // The login in the game: the configured minimum, its text from the game's translations.
    auto login = open<game::view::overlay::settings::account::Login>(
        "settings.account.Login", {{"loca", {{"title", {{"category", "login"}, {"key", "titleLogin"}}}}}, {"email", {{"hasPassword", true}}}});
    ASSERT_NE(login, nullptr);
    EXPECT_NE(login->getCloseButton(), nullptr);
    type(*login->getEmail(), "mira@home.example");
    EXPECT_TRUE(login->getResetButton()->isActive());
    type(*login->getPassword(), "abc");
    EXPECT_EQ(error(*login->getPassword()), "Between 4 and 20 characters.");
    EXPECT_FALSE(login->getSubmitButton()->isActive());
    // Twenty q's satisfy the form's length rule but are not the stored password, so the form
    // submits and the refusal comes from the server. Its text appears at the e-mail line, while
    // the password line gets only the x.
    type(*login->getPassword(), std::string(30, 'q'));
    EXPECT_EQ(login->getPassword()->getValue(), std::string(20, 'q'));
    login->getSubmitButton()->triggerPressEvent();
    ASSERT_TRUE(pump([&] { return error(*login->getEmail()) == "The password does not match."; }));
    EXPECT_EQ(icon(*login->getPassword()), "x");
    EXPECT_EQ(overlayName(), "settings.account.Login");

    // The reset is asked once; its text shows the address sent.
    login->getResetButton()->triggerPressEvent();
    ASSERT_NE(login->getResetInstructions(), nullptr);
    EXPECT_EQ(login->getResetInstructions()->text, "We sent the instructions to mira@home.example.");
    // The button is taken out of the display tree, so the player cannot ask for a second mail.
    EXPECT_EQ(login->getResetButton()->parent(), nullptr);
    ASSERT_TRUE(pump([&] { return server->callsOf("Account.recoverPasswordEmail").size() == 1; }));
    EXPECT_EQ(server->callsOf("Account.recoverPasswordEmail")[0].request["params"], (json{{"email", "mira@home.example"}}));

    // The right password links the device and restarts the client.
    const std::size_t logins = server->callsOf("Account.loginDevice").size();
    type(*login->getPassword(), std::string(20, 'p'));
    settle();  // past the button's press lock
    login->getSubmitButton()->triggerPressEvent();
    const bool restarted = pump([&] { return server->callsOf("Account.loginDevice").size() == logins + 1; }, 15000);
    // On a timeout the list of calls the server received shows how far the login got.
    if (!restarted)
        for (const auto& c : server->calls()) std::cerr << "CALL " << c.request.value("method", "") << "\n";
    ASSERT_TRUE(restarted);
    ASSERT_TRUE(pump([&] { return game() && game()->initialized && scene() == "game.city"; }, 15000));
    // One call for the refused q's and one for the accepted p's; neither attempt was sent twice.
    EXPECT_EQ(server->callsOf("Account.linkDevice").size(), 2u);
}

// Limits other than the built-in 4..20 (6..9 here), and taps on the submit button while the
// server has not answered yet: one request, the button off until the answer.
TEST_F(AccountOverlays, TheFormsFollowTheConfiguredPasswordLimitsAndSubmitOnceAtATime) {
    // Set before the client starts, so the configuration it receives already has these limits. The
    // other options keep their defaults.
    devserver::LobbyOptions limits;
    limits.config["text_length"]["password"] = {{"length_min", 6}, {"length_max", 9}};
    server->lobby().setOptions(limits);
    reachCity();
    using game::view::overlay::settings::account::Create;
    using game::view::overlay::settings::account::Login;
    // One table serves both forms: the text typed, what the field keeps of it, the icon, and the
    // error each form words in its own way.
    struct Case {
        std::string typed, kept, icon, createError, loginError;
    };
    // With limits 6 and 9: five characters are too short, six are just enough, and twelve are cut
    // to nine and accepted. The last row leaves "abcdefghi" in the field, which the confirmation
    // below has to repeat.
    const Case cases[] = {
        {"abcde", "abcde", "x", "The password is too short or too long.", "Between 6 and 9 characters."},
        {"abcdef", "abcdef", "ok", "", ""},
        {"abcdefghijkl", "abcdefghi", "ok", "", ""},
    };
    auto create = open<Create>("settings.account.Create");
    ASSERT_NE(create, nullptr);
    type(*create->getEmail(), "mira@home.example");
    for (const auto& c : cases) {
        SCOPED_TRACE("create " + c.typed);
        type(*create->getPassword(), c.typed);
        EXPECT_EQ(create->getPassword()->getValue(), c.kept);
        EXPECT_EQ(icon(*create->getPassword()), c.icon);
        EXPECT_EQ(error(*create->getPassword()), c.createError);
    }
    type(*create->getConfirmation(), "abcdefghi");
    ASSERT_TRUE(create->getSubmitButton()->isActive());
    // The delay of 1500 is longer than the 600 that passWhileAnswerHeld moves the clock, so the
    // second tap and the retyping below happen while the request is still open.
    server->setAnswerDelay("Account.linkEmail", 1500);
    tapCentreOf(create->getSubmitButton());
    ASSERT_TRUE(passWhileAnswerHeld());  // past the button's press lock, the answer still on its way
    EXPECT_TRUE(create->isSubmitting());
    EXPECT_FALSE(create->getSubmitButton()->isActive());
    tapCentreOf(create->getSubmitButton());
    type(*create->getConfirmation(), "abcdefghi");  // a field losing focus does not switch it on
    EXPECT_FALSE(create->getSubmitButton()->isActive());
    ASSERT_TRUE(pump([&] { return overlayName() == "settings.account.signup.Confirmation"; }));
    EXPECT_EQ(server->callsOf("Account.linkEmail").size(), 1u);

    auto login = open<Login>("settings.account.Login", {{"loca", {{"title", {{"category", "login"}, {"key", "titleLogin"}}}}},
                                                          {"email", {{"hasPassword", true}}}});
    ASSERT_NE(login, nullptr);
    type(*login->getEmail(), "mira@home.example");
    for (const auto& c : cases) {
        SCOPED_TRACE("login " + c.typed);
        type(*login->getPassword(), c.typed);
        EXPECT_EQ(login->getPassword()->getValue(), c.kept);
        EXPECT_EQ(icon(*login->getPassword()), c.icon);
        EXPECT_EQ(error(*login->getPassword()), c.loginError);
        // The address is already valid, so here the button follows the password alone.
        EXPECT_EQ(login->getSubmitButton()->isActive(), c.icon == "ok");
    }
    // A wrong password, submitted twice while the answer is on its way: one refusal, after which
    // the button takes the next try.
    type(*login->getPassword(), "zzzzzzzz");
    server->setAnswerDelay("Account.linkDevice", 1500);
    tapCentreOf(login->getSubmitButton());
    ASSERT_TRUE(passWhileAnswerHeld());
    EXPECT_FALSE(login->getSubmitButton()->isActive());
    tapCentreOf(login->getSubmitButton());
    ASSERT_TRUE(pump([&] { return error(*login->getEmail()) == "The password does not match."; }));
    EXPECT_FALSE(login->isSubmitting());
    EXPECT_TRUE(login->getSubmitButton()->isActive());
    // Gives a second request, had the extra tap caused one, time to reach the server before the
    // calls are counted.
    settle();
    EXPECT_EQ(server->callsOf("Account.linkDevice").size(), 1u);
}

// The server refuses with a code that has no text of its own. The player must get the login's
// general sentence, not the raw code and not a key between stars.
TEST_F(AccountOverlays, ALoginRefusedWithACodeTheTableLacksShowsTheLoginsGeneralRefusal) {
    reachCity();
    using game::view::overlay::settings::account::Login;
    auto login = open<Login>("settings.account.Login", {{"loca", {{"title", {{"category", "login"}, {"key", "titleLogin"}}}}},
                                                          {"email", {{"hasPassword", true}}}});
    ASSERT_NE(login, nullptr);
    type(*login->getEmail(), "mira@home.example");
    type(*login->getPassword(), "abcdefgh");
    ASSERT_TRUE(login->getSubmitButton()->isActive());
    server->refuseMethod("Account.linkDevice", {"device_blocked"});
    tapCentreOf(login->getSubmitButton());
    // Waits for any error, not for the expected one, so that a wrong text fails in the comparison
    // below and is shown there, not as a timeout.
    ASSERT_TRUE(pump([&] { return !error(*login->getEmail()).empty(); }));
    const std::string shown = error(*login->getEmail());
    EXPECT_EQ(shown, "The login failed. Please check your e-mail address and password.");
    EXPECT_EQ(shown.find('*'), std::string::npos);
    EXPECT_EQ(shown.find("device_blocked"), std::string::npos);
    EXPECT_TRUE(login->getSubmitButton()->isActive());
}

// Takes the overlay through a name that is too short, two refusals by the server, a tap beside the
// window and at last an accepted name. Only the last may close it.
TEST_F(AccountOverlays, TheNameOverlayKeepsItsButtonUntilTheServerTakesTheName) {
    reachCity();
    auto nameInput = open<game::view::overlay::account::NameInput>("account.NameInput");
    ASSERT_NE(nameInput, nullptr);
    EXPECT_FALSE(nameInput->options.closeOnTapEmpty);
    EXPECT_FALSE(nameInput->options.closeButton);
    auto& line = *nameInput->getName();
    EXPECT_FALSE(nameInput->getSubmitButton()->isActive());
    type(line, "Al");
    EXPECT_EQ(icon(line), "x");
    EXPECT_EQ(error(line), "Between 3 and 12 characters.");
    EXPECT_FALSE(nameInput->getSubmitButton()->isActive());
    server->refuseMethod("Character.changeNameTutorial", {"name_taken"});
    type(line, "Aldric");
    ASSERT_TRUE(nameInput->getSubmitButton()->isActive());
    nameInput->getSubmitButton()->triggerPressEvent();
    ASSERT_TRUE(pump([&] { return error(line) == "This name is taken."; }));
    EXPECT_EQ(icon(line), "x");
    // The refused name is still in the line, so the button stays off until another one is typed.
    EXPECT_FALSE(nameInput->getSubmitButton()->isActive());
    // A code the table has no text for gets the overlay's general refusal, not the code as a key.
    server->refuseMethod("Character.changeNameTutorial", {"name_reserved"});
    settle();
    type(line, "Aldrik");
    ASSERT_TRUE(nameInput->getSubmitButton()->isActive());
    nameInput->getSubmitButton()->triggerPressEvent();
    // The call count is part of the condition so that the error read next belongs to the second
    // request and not to the first.
    ASSERT_TRUE(pump([&] { return server->callsOf("Character.changeNameTutorial").size() == 2 && !error(line).empty(); }));
    EXPECT_EQ(error(line), "This name cannot be used.");
    // A tap beside the window does not close it.
    platform::DisplayEvent tap;
    // The event is built by hand and given to the overlay with its click area as target, so the
    // check does not depend on where the window is drawn.
    tap.name = "tap";
    tap.numTaps = 1;
    tap.target = nameInput->getClickArea();
    nameInput->tap(tap);
    settle();
    EXPECT_EQ(overlayName(), "account.NameInput");
    // Lifts the refusals; the same "Aldric" that was turned down above is now accepted.
    server->clearMethodControls();
    type(line, "Aldric");
    nameInput->getSubmitButton()->triggerPressEvent();
    ASSERT_TRUE(pump([&] { return overlayName().empty(); }));
    // The new name must have arrived in three places: the character controller, the tutorial
    // checkpoint and the server's own record.
    EXPECT_TRUE(game()->getController<game::controller::Character>("character")->getHasOwnName());
    EXPECT_TRUE(game()->getModel<game::model::Checkpoints>("checkpoints")->hasReached("app_start", 1));
    EXPECT_EQ(server->lobby().charactersOf(DEVICE).at(0).name, "Aldric");
}

TEST_F(AccountOverlays, InAClosedBetaAnAddressWithAnAccountAsksForThePassword) {
    // The flag is set before the client starts, as the client takes it from the server's
    // configuration.
    devserver::LobbyOptions beta;
    beta.config["feature_flags"]["closed_beta"] = true;
    server->lobby().setOptions(beta);
    server->lobby().addAccount("other-device", {});
    reachCity();
    // An account with that address, made by another device.
    connection::CallOptions link;
    bool linked = false;
    link.params = json{{"email", "known@beta.example"}, {"password", "secret-pass"}};
    link.onSuccess = [&](const json&) { linked = true; };
    connection::lobby().call("Account.linkEmail", std::move(link));
    // The address must be linked before the login opens, or the server would not yet know it as
    // one with an account.
    ASSERT_TRUE(pump([&] { return linked; }));

    auto login = open<game::view::overlay::settings::account::Login>(
        "settings.account.Login", {{"loca", {{"title", {{"category", "login"}, {"key", "titleLogin"}}}}}, {"email", {{"hasPassword", false}}}});
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getCloseButton(), nullptr);
    EXPECT_FALSE(login->hasPasswordField());
    // No button is pressed here: leaving the line is enough to have the address checked, and the
    // refusal appears at it.
    type(*login->getEmail(), "nobody");
    ASSERT_TRUE(pump([&] { return error(*login->getEmail()) == "This address has no beta invitation."; }));
    EXPECT_FALSE(login->getSubmitButton()->isActive());
    type(*login->getEmail(), "known@beta.example");
    // The form with the password field is a new overlay of the same class, so its name alone would
    // not tell the two apart. The test compares pointers; `login` keeps the old object alive, so
    // its address cannot be reused by the new one.
    ASSERT_TRUE(pump([&] {
        auto now = std::dynamic_pointer_cast<game::view::overlay::settings::account::Login>(game()->view->getCurrentOverlay());
        return now && now != login && now->hasPasswordField();
    }));
    auto withPassword = std::dynamic_pointer_cast<game::view::overlay::settings::account::Login>(game()->view->getCurrentOverlay());
    EXPECT_EQ(withPassword->getEmail()->getValue(), "known@beta.example");
    EXPECT_EQ(withPassword->getCloseButton(), nullptr);
}

TEST_F(AccountOverlays, TheSettingsMenuOpensTheAccountChoiceUntilTheAccountIsSaved) {
    reachCity();
    // Opens the menu anew for each press, since a button may have replaced it with another
    // overlay.
    auto press = [&](const std::string& button) {
        auto menu = open<game::view::overlay::settings::menu::Default>("settings.menu.Default");
        ASSERT_NE(menu, nullptr);
        auto b = std::dynamic_pointer_cast<core::widget::Button>(menu->getLayout()->getDisplayObject(button));
        ASSERT_NE(b, nullptr);
        b->triggerPressEvent();
        settle();
    };
    press("settingButton2left");
    EXPECT_EQ(overlayName(), "settings.menu.PlayerAccount");
    // Only the model changes; the same button now leads to the saved account instead of the
    // choice.
    core::lobbyApplication()->getModel<lobby::model::Account>("account")->linking = {{"email", {{"email", "x@y.z"}, {"valid", true}}}};
    press("settingButton2left");
    EXPECT_EQ(overlayName(), "settings.account.Saved");
    // The privacy policy in the browser, by the device's country (en_US here).
    press("settingButton2right");
    ASSERT_FALSE(engine->device().openedUrls().empty());
    const auto& device = engine->device();
    // The expected address comes from the overlay's own function with the device's values, so this
    // checks that the right page is opened, not how its address is spelled.
    EXPECT_EQ(device.openedUrls().back(), game::view::overlay::settings::menu::Default::privacyPolicyUrl(device.country(), device.isSimulator()));
    press("settingButton3right");
    EXPECT_EQ(engine->device().openedUrls().back(), gameconfig().contactPageUrl);
    // Help: the support plug-in exists only in enterprise builds.
    press("settingButton1right");
}

TEST_F(AccountOverlays, HelpOpensTheSupportPluginsFaqInEnterpriseBuilds) {
    // The factory returns this same object, so the test can read afterwards what the client did
    // with it. Factory and build flag both come before reachCity, because the service has received
    // the user id by the time the city is reached.
    auto fake = std::make_shared<testsupport::FakeSupportService>();
    game::controller::Support::serviceFactory() = [fake] { return fake; };
    config.isEnterpriseBuild = true;
    reachCity();
    ASSERT_EQ(fake->userIds.size(), 1u);
    // The account id is a JSON value and is compared in its dumped text form.
    EXPECT_EQ(fake->userIds[0], core::lobbyApplication()->getModel<lobby::model::Account>("account")->getAccountId().dump());
    auto menu = open<game::view::overlay::settings::menu::Default>("settings.menu.Default");
    std::dynamic_pointer_cast<core::widget::Button>(menu->getLayout()->getDisplayObject("settingButton1right"))->triggerPressEvent();
    EXPECT_EQ(fake->faqShown, 1);
}

TEST_F(AccountOverlays, TheSoundOverlaySendsTheThreeVolumesWhenItHides) {
    reachCity();
    auto sound = open<game::view::overlay::settings::Sound>("settings.Sound");
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->getRows().size(), 3u);
    // Calls made before this point are left out of the counts below.
    const std::size_t before = server->callsOf("Config.set").size();
    sound->getRows()[1]->getSlider()->setValue(0);
    EXPECT_EQ(sound->getRows()[1]->getSlider()->getValueText(), "Off");
    settle();
    EXPECT_EQ(configSets(before).size(), 0u) << "nothing reaches the server before the hide";
    game()->view->hideOverlay();
    // All three volumes are sent although only one slider was moved.
    ASSERT_TRUE(pump([&] { return configSets(before).size() == 3; }));
    auto sent = configSets(before);
    // The order of arrival is not relied on. After sorting by id, index i holds setting i + 1, so
    // the second row, set to 0 above, is sent[1] with id 2.
    std::sort(sent.begin(), sent.end(), [](const json& a, const json& b) { return a["settingId"] < b["settingId"]; });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i]["settingGroup"], 2);
        EXPECT_EQ(sent[i]["settingId"], i + 1);
    }
    EXPECT_EQ(sent[1]["value"], 0);
}

TEST_F(AccountOverlays, ARefusedNotificationChangeSwitchesBackAndShowsTheError) {
    reachCity();
    auto notifications = open<game::view::overlay::settings::Notifications>("settings.Notifications");
    ASSERT_NE(notifications, nullptr);
    auto config = game()->getController<game::controller::Config>("config");
    // The first row stands for notification 1, the id asked of the controller below.
    auto toggle = notifications->getRows()[0]->getToggle();
    const bool before = config->isNotificationActive(1);
    ASSERT_EQ(toggle->getState(), before);
    server->refuseMethod("Config.set", {"refused"});
    toggle->toggle();
    // The switch moves at once, before the server has answered; only the refusal moves it back.
    EXPECT_EQ(toggle->getState(), !before);
    ASSERT_TRUE(pump([&] { return toggle->getState() == before; }));
    EXPECT_EQ(config->isNotificationActive(1), before);
    settle();
    EXPECT_EQ(overlayName(), "general.Error");
    game()->view->hideOverlay();
    settle();
    // An accepted change is kept.
    server->clearMethodControls();
    // The overlay was closed above, so both it and its switch are fetched again.
    notifications = open<game::view::overlay::settings::Notifications>("settings.Notifications");
    toggle = notifications->getRows()[0]->getToggle();
    toggle->toggle();
    // Waits on the controller, not on the switch: the switch flips at once and would meet the
    // condition before the server had accepted anything.
    ASSERT_TRUE(pump([&] { return config->isNotificationActive(1) == !before; }));
    EXPECT_EQ(toggle->getState(), !before);
}

TEST_F(AccountOverlays, AFriendlyMatchGoesThroughTheDeckChoiceToTheMatchOverlay) {
    reachCity();
    auto menu = open<game::view::overlay::settings::menu::Default>("settings.menu.Default");
    ASSERT_NE(menu, nullptr);
    std::dynamic_pointer_cast<core::widget::Button>(menu->getLayout()->getDisplayObject("settingButton4left"))->triggerPressEvent();
    settle();
    EXPECT_EQ(overlayName(), "");
    ASSERT_EQ(scene(), "game.selection.deck");
    auto deckChoice = std::dynamic_pointer_cast<game::view::scene::selection::Deck>(game()->view->getScene("selection.deck"));
    ASSERT_NE(deckChoice, nullptr);
    // A tap on the first deck's tile.
    std::shared_ptr<game::model::Deck> deck;
    // Takes the first item that is a deck tile; items of another kind are passed over, and once
    // `deck` is set later tiles no longer replace it.
    for (const auto& item : deckChoice->getItems())
        if (auto tile = std::dynamic_pointer_cast<game::view::component::pageview::item::Deck>(item); tile && !deck) deck = tile->getDeck();
    ASSERT_NE(deck, nullptr);
    deckChoice->choose(deck);
    // Both parts are needed, the return to the city and the match overlay on top. The message
    // tells which of them was missing.
    ASSERT_TRUE(pump([&] { return scene() == "game.city" && overlayName() == "settings.PvpMatch"; })) << scene() << " " << overlayName();
}

}  // namespace
