// The socket message layer against the devserver's socket server over loopback.
#include <gtest/gtest.h>

#include <regex>

#include "NetSupport.h"
#include "SocketServer.h"
#include "connection/Server.h"
#include "core/Application.h"
#include "core/TaggedTimer.h"
#include "core/helper/errorReport.h"

using connection::Server;
using connection::SocketObserverTable;
using nlohmann::json;

namespace {

// Records every operation it is called with.
struct Recorder : SocketObserverTable {
    // Kept in call order as operation name and payload, so a test can check which operations ran,
    // in what order and with what data.
    std::vector<std::pair<std::string, json>> calls;
    explicit Recorder(std::vector<std::string> names) {
        // Each operation captures its name by value, because the vector it comes from is gone once
        // the constructor returns. It also captures `this`, so a Recorder has to stay where it was
        // built, and the tests create it in place with make_shared. Names not listed get no
        // operation, and an empty list gives an observer that can handle nothing.
        for (const auto& n : names)
            operations[n] = [this, n](const json& payload) { calls.emplace_back(n, payload); };
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c.first == name;
        return n;
    }
    // Drops the payloads so that the whole sequence can be compared at once. Such a comparison
    // also proves that no other recorded operation ran in between.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.first);
        return out;
    }
};

// Two kinds of time meet here. Traffic over loopback takes real time, which pumpUntil waits for,
// while resends, retries and polls follow the manual clock and need rt.advance or advanceUntil.
// The runtime is declared first, so it is built before the server and the client and destroyed
// after them.
struct SocketTest : ::testing::Test {
    platform::Runtime rt{{.manualClock = true}};
    devserver::SocketServer server;
    nettest::DebugCapture debug;
    std::vector<std::pair<std::string, json>> reports;
    Server client{{.receiveInterval = 100}};

    void SetUp() override {
        ASSERT_TRUE(server.start());
        // The reporter writes into this fixture's vector through `this`, so TearDown has to reset
        // it. Otherwise a report raised after the test would write to a destroyed object.
        core::helper::errorReport::setReporter(
            [this](auto, const std::string& title, const json& content) { reports.emplace_back(title, content); });
    }
    void TearDown() override { core::helper::errorReport::resetReporter(); }

    // Connects and waits until the server has taken the connection too.
    void connect(Server& s) {
        bool connected = false;
        // The count runs over the server's whole life, so the wait compares with its value before
        // this connect. On a second connect it goes from 1 to 2, and a fixed check for one
        // connection would pass at once.
        const int before = server.acceptedConnections();
        s.connect("char-session", "127.0.0.1", server.port(), [&] { connected = true; });
        ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return connected && server.acceptedConnections() > before; }));
    }
    // Passes with more requests than asked for. A test that needs an exact number calls settle()
    // afterwards and then compares the size.
    bool serverGot(std::size_t requests) {
        return nettest::pumpUntil(rt, [&] { return server.requests().size() >= requests; });
    }
    // Gives stray traffic a moment to arrive, without moving the clock.
    void settle() { nettest::pumpUntil(rt, [] { return false; }, 50); }
};

TEST_F(SocketTest, EqualRequestsInOneSecondGetDistinctIdsAcrossConnections) {
    Server other;
    std::set<std::string> ids;
    const std::regex hex("[0-9a-f]{32}");
    // Two calls on each of two clients with the same method and no parameters, and nothing here
    // moves the clock. The set merges equal ids, so a size of 4 proves that all of them differ. No
    // connection is needed, since call() returns the id in any case.
    for (Server* s : {&client, &client, &other, &other}) {
        const std::string id = s->call("get");
        EXPECT_TRUE(std::regex_match(id, hex)) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 4u);
}

TEST_F(SocketTest, RequestsGoOutOnePerAcknowledgementWithTheSession) {
    connect(client);
    // With acknowledgements held back the first request stays outstanding, and the two after it
    // have to wait in the queue until the test acknowledges by hand.
    server.withholdAcknowledgements(true);
    const std::string a = client.call("playCard", json{{"cardIndex", 1}});
    const std::string b = client.call("endTurn");
    const std::string c = client.call("emote", json{{"id", 3}});
    ASSERT_TRUE(serverGot(1));
    // serverGot(1) is already satisfied by the first request. Only after this extra wait does a
    // count of exactly 1 show that the other two were held back.
    settle();
    ASSERT_EQ(server.requests().size(), 1u);
    const json first = server.requests()[0];
    EXPECT_EQ(first["id"], a);
    EXPECT_EQ(first["type"], "request");
    EXPECT_EQ(first["data"]["method"], "playCard");
    EXPECT_EQ(first["data"]["session"], "char-session");
    EXPECT_EQ(first["data"]["params"], json({{"cardIndex", 1}}));

    server.acknowledge(a);
    // The clock has to move here, because the client reads the acknowledgement when it polls.
    // Acknowledging a releases b alone, and c goes out only after b is acknowledged in turn.
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return server.requests().size() >= 2; }));
    settle();
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1]["id"], b);
    // A call without parameters is sent with an empty object, not with null or a missing key.
    EXPECT_EQ(server.requests()[1]["data"]["params"], json::object());

    server.acknowledge(b);
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return server.requests().size() >= 3; }));
    EXPECT_EQ(server.requests()[2]["id"], c);
    // The last request is unacknowledged, so it is still outstanding, but the queue behind it is
    // empty. The two states are tracked separately.
    EXPECT_EQ(client.outstandingId(), c);
    EXPECT_FALSE(client.hasWaiting());
    // The session went out to the server but never to the debug output, which shows the envelopes.
    EXPECT_TRUE(debug.contains("playCard"));
    EXPECT_TRUE(debug.contains("***"));
    EXPECT_FALSE(debug.contains("char-session"));
}

TEST_F(SocketTest, UnacknowledgedRequestIsResentEvery2000MsWithTimeout) {
    auto observer = std::make_shared<Recorder>(std::vector<std::string>{"onTimeout"});
    client.on("timeout", observer);
    connect(client);
    server.withholdAcknowledgements(true);
    const std::string id = client.call("ping");
    ASSERT_TRUE(serverGot(1));
    // Checks the edge of the interval: at 1999 there is still one copy and no timeout, and one
    // more millisecond brings the second copy and the first onTimeout. Another 2000 gives three
    // copies and two timeouts, all with the same id.
    rt.advance(1999);
    settle();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(observer->count("onTimeout"), 0);
    rt.advance(1);
    ASSERT_TRUE(serverGot(2));
    EXPECT_EQ(observer->count("onTimeout"), 1);
    EXPECT_EQ(observer->calls[0].second["server"], client.getServerId());
    rt.advance(2000);
    ASSERT_TRUE(serverGot(3));
    EXPECT_EQ(observer->count("onTimeout"), 2);
    for (const auto& r : server.requests()) EXPECT_EQ(r["id"], id);

    // The acknowledgement ends the resending.
    server.acknowledge(id);
    // The limit of 1500 stays below the 2000 resend interval, so no further copy can go out while
    // the client is still waiting to read the acknowledgement.
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return !client.outstandingId(); }, 100, 1500));
    // Three full resend intervals pass with nothing outstanding, so the count has to stay at 3.
    rt.advance(6000);
    settle();
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(SocketTest, RepeatedServerMessageIsDispatchedOnceInTheWindowAndAcknowledgedEachTime) {
    auto observer = std::make_shared<Recorder>(std::vector<std::string>{"onAction"});
    client.on("action", observer);
    connect(client);
    // One sendEvent now reaches the client twice under one id. Both copies are acknowledged, but
    // the observer is called for one of them only.
    server.duplicateEvents(true);
    const std::string id = server.sendEvent("action", json{{"actions", json::array({1, 2})}});
    auto acksOf = [&](const std::string& which) {
        int n = 0;
        for (const auto& a : server.acknowledgements()) n += a == which;
        return n;
    };
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return acksOf(id) == 2; }));
    EXPECT_EQ(observer->count("onAction"), 1);
    EXPECT_EQ(observer->calls[0].second, json({{"actions", {1, 2}}}));

    // Still inside 20 s: acknowledged again, not dispatched.
    rt.advance(15000);
    // Back to single copies, so that each sendEvent below adds exactly one acknowledgement and the
    // count goes from 2 to 3 to 4. Passing the old id makes the message a repeat, whatever its
    // payload.
    server.duplicateEvents(false);
    server.sendEvent("action", json{{"actions", json::array()}}, id);
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return acksOf(id) == 3; }));
    EXPECT_EQ(observer->count("onAction"), 1);

    // After the window it is a new message.
    rt.advance(6000);
    // 15000 and 6000 add up to 21000 since the first receipt, which is past the 20 s. Only 6000
    // and a few polls have passed since the repeat, so a repeat must not restart the window.
    server.sendEvent("action", json{{"actions", json::array()}}, id);
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return acksOf(id) == 4; }));
    EXPECT_EQ(observer->count("onAction"), 2);
}

TEST_F(SocketTest, ServerCloseReconnectsAndResendsTheOutstandingRequestAfterwards) {
    auto observer = std::make_shared<Recorder>(
        std::vector<std::string>{"onReconnecting", "onReconnected", "onTimeout", "onDisconnect"});
    for (const char* e : {"reconnecting", "reconnected", "timeout", "disconnect"}) client.on(e, observer);
    connect(client);
    server.withholdAcknowledgements(true);
    const std::string id = client.call("get");
    ASSERT_TRUE(serverGot(1));
    server.closeConnections();
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return observer->count("onReconnected") == 1; }));
    // The exact list also rules out onTimeout and onDisconnect: a close that the client recovers
    // from is not announced as a disconnect.
    EXPECT_EQ(observer->names(), (std::vector<std::string>{"onReconnecting", "onReconnected"}));
    EXPECT_EQ(observer->calls[0].second["server"], client.getServerId());
    EXPECT_TRUE(nettest::pumpUntil(rt, [&] { return server.acceptedConnections() == 2; }));
    EXPECT_FALSE(client.isResendPaused());
    // Still outstanding: resent over the new connection at the next tick.
    rt.advance(2000);
    ASSERT_TRUE(serverGot(2));
    EXPECT_EQ(server.requests()[1]["id"], id);
}

TEST_F(SocketTest, LostServerGivesDisconnectAndNoResendsWhileReconnecting) {
    auto observer = std::make_shared<Recorder>(
        std::vector<std::string>{"onReconnecting", "onReconnected", "onTimeout", "onDisconnect"});
    for (const char* e : {"reconnecting", "reconnected", "timeout", "disconnect"}) client.on(e, observer);
    connect(client);
    server.withholdAcknowledgements(true);
    client.call("get");
    ASSERT_TRUE(serverGot(1));
    // Stopping the server, unlike closing its connections, leaves nothing to accept the retries.
    // The client therefore announces onReconnecting and, once the retries are used up,
    // onDisconnect.
    server.stop();
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return observer->count("onReconnecting") == 1; }));
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return observer->count("onDisconnect") == 1; }, 100, 5000));
    // The request is still outstanding, yet no timeout was raised while the client was trying to
    // reconnect. The pause also outlasts the failure, because there is no connection to resend
    // over.
    EXPECT_EQ(observer->count("onTimeout"), 0);
    EXPECT_EQ(observer->count("onReconnected"), 0);
    EXPECT_TRUE(client.isResendPaused());
}

TEST_F(SocketTest, UnreachableHostFailsAfterTheLastRetry) {
    int failed = 0, connected = 0;
    client.connect("s", "127.0.0.1", nettest::closedPort(), [&] { ++connected; }, [&] { ++failed; });
    // There are four attempts: one at once and one after each 1000 of clock time. settle() lets
    // the refusal of the current attempt arrive in real time before the clock starts the next one,
    // and the failure callback may run only after the attempt at 3000.
    for (int retry = 0; retry < 3; ++retry) {
        settle();
        EXPECT_EQ(failed, 0) << "before retry " << retry;
        rt.advance(1000);
    }
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return failed == 1; }));
    EXPECT_EQ(connected, 0);
    // More clock time must bring neither another retry nor a second call of the failure callback.
    rt.advance(5000);
    settle();
    EXPECT_EQ(failed, 1);
}

TEST_F(SocketTest, RestartAndNewConnectDropTheStaleRequestState) {
    connect(client);
    server.withholdAcknowledgements(true);
    client.call("playCard", json{{"cardIndex", 2}});
    client.call("endTurn");
    ASSERT_TRUE(serverGot(1));
    // The restart: every timer cancelled, then the applications destroyed.
    core::timer().cancelAll();
    rt.events().dispatchEvent({core::Application::DESTROY_EVENT, {{"application", "game"}}});
    // Before the event playCard was outstanding and endTurn was waiting. Both have to go, or the
    // next connection would start by sending moves from the game before the restart.
    EXPECT_FALSE(client.outstandingId());
    EXPECT_FALSE(client.hasWaiting());

    connect(client);
    const std::string fresh = client.call("get");
    // The server's list still holds playCard at index 0 from the first connection. The new request
    // arriving at index 1 shows that endTurn was never sent.
    ASSERT_TRUE(serverGot(2));
    EXPECT_EQ(server.requests()[1]["id"], fresh);

    // A new connect without restart drops what the last connection left as well.
    connect(client);
    EXPECT_FALSE(client.outstandingId());
    const std::string next = client.call("get");
    // The request called before this connect was never acknowledged. Had it been kept, the new one
    // would have had to wait behind it and could not be at index 2.
    ASSERT_TRUE(serverGot(3));
    EXPECT_EQ(server.requests()[2]["id"], next);

    // The ids received over the last connection are forgotten: the same id is a new message.
    auto observer = std::make_shared<Recorder>(std::vector<std::string>{"onAction"});
    client.on("action", observer);
    const std::string eventId = server.sendEvent("action", json::object());
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return observer->count("onAction") == 1; }));
    connect(client);
    // Far less than the 20 s window has passed, so on the old connection this id would be
    // acknowledged without being dispatched. The second onAction comes from the connect clearing
    // the received ids.
    server.sendEvent("action", json::object(), eventId);
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return observer->count("onAction") == 2; }));
}

TEST_F(SocketTest, AuthenticateDropsTheOutstandingRequestAndItsLateAcknowledgementIsIgnored) {
    connect(client);
    server.withholdAcknowledgements(true);
    const std::string dropped = client.call("ping");
    const std::string waiting = client.call("get");
    // Authentication does not queue: it takes the place of the outstanding ping and is sent
    // without waiting for an acknowledgement, while get stays in the queue. The server therefore
    // sees ping, authenticate and then get.
    client.authenticate();
    ASSERT_TRUE(serverGot(2));
    EXPECT_EQ(server.requests()[1]["data"]["method"], "authenticate");
    const std::string auth = server.requests()[1]["id"];
    server.acknowledge(dropped);
    // The late acknowledgement names an id that is no longer outstanding, so it is only noted in
    // the debug output. If it counted, get would be sent before the authentication was
    // acknowledged, and the size check below would find 3.
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return debug.contains("MessageId not valid: " + dropped); }));
    settle();
    EXPECT_EQ(server.requests().size(), 2u);
    server.acknowledge(auth);
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return server.requests().size() == 3; }));
    EXPECT_EQ(server.requests()[2]["id"], waiting);
}

TEST_F(SocketTest, LinesInPiecesAndBadLinesAreHandledAndPollingGoesOn) {
    auto observer = std::make_shared<Recorder>(std::vector<std::string>{"onInit"});
    client.on("init", observer);
    connect(client);
    server.sendRaw(R"({"id":"p1","type":"req)");
    // The wait is meant to run out. It gives the client several polls in which to read the half
    // line, which it has to keep without parsing it.
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return false; }, 100, 300) == false);
    EXPECT_EQ(observer->count("onInit"), 0);
    // Completes the word "request" and ends the line with \r\n, so the carriage return before the
    // newline must do no harm.
    server.sendRaw("uest\",\"data\":{\"event\":\"init\",\"data\":{\"round\":1}}}\r\n");
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return observer->count("onInit") == 1; }));
    EXPECT_EQ(observer->calls[0].second, json({{"round", 1}}));
    // Four ways to be wrong: no JSON at all, JSON that is not an object, an id that is not a
    // string, and an unknown type. Each line is skipped, and the valid event after them shows that
    // reading continues.
    for (const char* bad : {"not json", "[1,2]", R"({"id":5,"type":"request"})", R"({"id":"x","type":"other"})"})
        server.sendLine(bad);
    server.sendEvent("init", json{{"round", 2}});
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return observer->count("onInit") == 2; }));
    EXPECT_EQ(observer->calls[1].second, json({{"round", 2}}));
}

TEST_F(SocketTest, ObserversAreOnePerEventAndMissingOperationsAreReported) {
    auto first = std::make_shared<Recorder>(std::vector<std::string>{"onDisconnect"});
    auto second = std::make_shared<Recorder>(std::vector<std::string>{"onDisconnect"});
    auto lacking = std::make_shared<Recorder>(std::vector<std::string>{});
    client.on("disconnect", first);
    client.on("disconnect", second);
    client.remove("disconnect", first);  // not the registered one: nothing changes
    client.on("startCombat", lacking);
    connect(client);
    server.sendEvent("startCombat", json{{"url", "x"}});
    server.sendEvent("unheard", json{{"a", 1}});
    // Both events are acknowledged although neither is handled, so an acknowledgement means
    // receipt only. A report comes just for startCombat, whose observer lacks onStartCombat. An
    // event without an observer passes silently.
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return server.acknowledgements().size() == 2; }));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "Unknown remote method call");
    EXPECT_EQ(reports[0].second, "onStartCombat");

    server.stop();
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return second->count("onDisconnect") == 1; }, 100, 6000));
    // Registering the second observer replaced the first, so only the second one hears of the lost
    // server.
    EXPECT_EQ(first->count("onDisconnect"), 0);
}

TEST_F(SocketTest, CallsBeforeAnyConnectAreReportedAndReconnectDoesNothing) {
    int callbacks = 0;
    // With no earlier connect there is no address to go back to, so neither callback runs. The
    // single report below comes from call(), and its copy of the message has the session masked.
    client.reconnect([&] { ++callbacks; }, [&] { ++callbacks; });
    client.call("get");
    settle();
    EXPECT_EQ(callbacks, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "Trying to make a server call before connection is established!");
    EXPECT_EQ(reports[0].second["data"]["session"], "***");
    EXPECT_EQ(server.acceptedConnections(), 0);
}

TEST_F(SocketTest, ReconnectOpensANewConnectionAndCallersMaySendInOnConnect) {
    bool connected = false;
    std::string sent;
    client.connect("s", "127.0.0.1", server.port(), [&] {
        connected = true;
        // The request is made from inside the connect callback, so the connection has to be ready
        // for sending before the callback runs.
        sent = client.call("get");
    });
    ASSERT_TRUE(serverGot(1));
    EXPECT_EQ(server.requests()[0]["id"], sent);
    bool again = false;
    // Takes no address and uses that of the last connect. The second accepted connection proves
    // that a new one was opened and the old one was not simply kept.
    client.reconnect([&] { again = true; });
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return again && server.acceptedConnections() == 2; }));
}

}  // namespace

namespace {

TEST_F(SocketTest, DuplicatedAndDelayedAcknowledgementsSendEachWaitingRequestOnce) {
    connect(client);
    server.duplicateAcknowledgements(true);
    server.setAcknowledgementDelay(10);
    const std::string a = client.call("playCard", json{{"cardIndex", 1}});
    const std::string b = client.call("endTurn");
    const std::string c = client.call("quit");
    // The limit of 1900 ends the wait before the first resend at 2000, so any extra request could
    // only come from a doubled acknowledgement. The first acknowledgement of a releases b; the
    // second is stale and must not release c.
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return !client.outstandingId() && server.requests().size() >= 3; }, 25, 1900));
    settle();
    std::vector<std::string> ids;
    for (const auto& r : server.requests()) ids.push_back(r["id"]);
    EXPECT_EQ(ids, (std::vector<std::string>{a, b, c}));
    EXPECT_TRUE(debug.contains("MessageId not valid: " + a));
}

}  // namespace

namespace {

// After an automatic reconnection gave up, a new connection by either way resends again.
TEST_F(SocketTest, ResendPauseEndsWithANewConnectOrReconnect) {
    for (const bool byReconnect : {false, true}) {
        SCOPED_TRACE(byReconnect ? "reconnect" : "connect");
        // Held by pointer so that it can be destroyed in the middle of the test, which frees its
        // port for the server that takes its place.
        auto first = std::make_unique<devserver::SocketServer>();
        ASSERT_TRUE(first->start());
        const std::uint16_t port = first->port();
        auto observer = std::make_shared<Recorder>(std::vector<std::string>{"onTimeout", "onDisconnect"});
        Server s{{.receiveInterval = 100}};
        s.on("timeout", observer);
        s.on("disconnect", observer);
        bool connected = false;
        s.connect("sess", "127.0.0.1", port, [&] { connected = true; });
        ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return connected && first->acceptedConnections() == 1; }));
        first.reset();  // closes the connection and refuses every retry
        ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return observer->count("onDisconnect") == 1; }, 100, 6000));
        ASSERT_TRUE(s.isResendPaused());

        // Uses the same port because reconnect() takes no address and goes back to the old one.
        devserver::SocketServer again({.port = port});
        ASSERT_TRUE(again.start());
        // Losing one acknowledgement leaves the request outstanding at the first tick. The second
        // copy at 2000 therefore shows that the resend timer runs again after the pause.
        again.dropAcknowledgements(1);
        bool back = false;
        if (byReconnect)
            s.reconnect([&] { back = true; });
        else
            s.connect("sess", "127.0.0.1", port, [&] { back = true; });
        ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return back && again.acceptedConnections() == 1; }));
        EXPECT_FALSE(s.isResendPaused());
        const std::string id = s.call("get");
        ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return again.requests().size() == 1; }));
        rt.advance(1999);
        settle();
        EXPECT_EQ(again.requests().size(), 1u);
        rt.advance(1);
        ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return again.requests().size() == 2; }));
        EXPECT_EQ(again.requests()[1]["id"], id);
        EXPECT_EQ(observer->count("onTimeout"), 1);
    }
    // A restart drops the pause with the rest of the request state.
    client.on("disconnect", std::make_shared<Recorder>(std::vector<std::string>{"onDisconnect"}));
    connect(client);
    server.stop();
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return client.isResendPaused(); }));
    // Here the event is sent without cancelling any timers first, so the pause is cleared by the
    // event itself.
    rt.events().dispatchEvent({core::Application::DESTROY_EVENT, {{"application", "game"}}});
    EXPECT_FALSE(client.isResendPaused());
}

// A peer that sends without ever ending its line: the client keeps at most the line bound and
// what it reads ahead (1 MB + 256 KB), drops the connection after a few polls, reports it and
// reconnects; its resident memory grows by less than 64 MB while the peer offers 512 MB.
TEST_F(SocketTest, LineWithoutEndIsCutOffAtTheBoundLikeAServerClose) {
    constexpr std::size_t OFFERED = 512u << 20;
    nettest::RawPeer peer([&](int fd, nettest::RawPeer& p) {
        // Only the first connection is flooded. The second is just held open, so that the
        // reconnection can succeed. The writing stops early when writeAll fails because the client
        // has dropped the connection.
        if (p.accepted() == 1) {
            const std::string chunk(64u << 10, 'x');
            for (std::size_t sent = 0; sent < OFFERED && p.writeAll(fd, chunk); sent += chunk.size()) {
            }
        }
        p.waitForClose(fd);
    });
    auto observer = std::make_shared<Recorder>(std::vector<std::string>{"onReconnecting", "onReconnected"});
    client.on("reconnecting", observer);
    client.on("reconnected", observer);
    bool connected = false;
    const std::size_t before = nettest::residentBytes();
    // Starts at the first measurement and can only rise, so the unsigned difference below cannot
    // wrap around.
    std::size_t peak = before;
    client.connect("s", "127.0.0.1", peer.port(), [&] { connected = true; });
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return connected; }));
    int polls = 0;
    while (observer->count("onReconnecting") == 0 && polls < 100) {
        // The real pause lets the peer refill the socket, and the clock step then triggers a poll.
        // The cap of 100 rounds ends the test if the client never gives up.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        rt.advance(100);
        ++polls;
        peak = std::max(peak, nettest::residentBytes());
    }
    ASSERT_EQ(observer->count("onReconnecting"), 1) << "still reading after " << peer.written << " bytes";
    // An eighth of 512 MB is 64 MB. This counts what the peer managed to write, which includes
    // data buffered on the way that the client never read.
    EXPECT_LT(peer.written.load(), OFFERED / 8);
    if (nettest::MEASURES_MEMORY) {
        EXPECT_LT(peak - before, 64u << 20);
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].first, "Socket line too long");
    EXPECT_EQ(reports[0].second["limit"], connection::Socket::MAX_LINE_BYTES);
    // Like a server close: the automatic reconnection follows.
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return observer->count("onReconnected") == 1; }));
    EXPECT_TRUE(nettest::pumpUntil(rt, [&] { return peer.accepted() == 2; }));
}

// A line longer than what one poll reads ahead, but inside the bound, arrives whole.
TEST_F(SocketTest, LongLineInsideTheBoundArrivesWholeOverSeveralPolls) {
    auto observer = std::make_shared<Recorder>(std::vector<std::string>{"onInit"});
    client.on("init", observer);
    connect(client);
    // The 1000 bytes left free make room for the envelope around the text. A text of the full
    // bound would push the line over it and end in a dropped connection.
    const std::string text(connection::Socket::MAX_LINE_BYTES - 1000, 'a');
    server.sendEvent("init", json{{"text", text}});
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return observer->count("onInit") == 1; }, 100, 3000));
    EXPECT_EQ(observer->calls[0].second["text"], text);
    EXPECT_TRUE(reports.empty());
}

// 200,000 levels (400 KB) in one line: refused by the bounded parse; the connection goes on.
TEST_F(SocketTest, DeeplyNestedLinesAreRefusedAndPollingGoesOn) {
    auto observer = std::make_shared<Recorder>(std::vector<std::string>{"onInit"});
    client.on("init", observer);
    connect(client);
    const std::size_t before = nettest::residentBytes();
    server.sendLine(nettest::nestedJson(200000));
    // The same nesting inside an otherwise valid message, so the envelope being correct must not
    // get the line past the depth limit.
    server.sendLine(R"({"id":"deep","type":"request","data":{"event":"init","data":)" + nettest::nestedJson(200000) + "}}");
    server.sendEvent("init", json{{"round", 1}}, "flat");
    ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return observer->count("onInit") == 1; }, 100, 3000));
    EXPECT_EQ(observer->calls[0].second, json({{"round", 1}}));
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return !server.acknowledgements().empty(); }));
    // Gives a late acknowledgement for "deep" time to show up. The refused line is neither
    // dispatched nor acknowledged, so "flat" has to be the only id.
    settle();
    EXPECT_EQ(server.acknowledgements(), std::vector<std::string>{"flat"});
    EXPECT_TRUE(debug.contains("nested deeper than"));
    if (nettest::MEASURES_MEMORY) {
        EXPECT_LT(nettest::residentBytes() - before, 32u << 20);
    }
}

}  // namespace
