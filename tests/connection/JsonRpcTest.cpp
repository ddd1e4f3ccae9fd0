// JSON-RPC calls and the look-up against the devserver over loopback.
#include <optional>

#include <gtest/gtest.h>

#include "HttpServer.h"
#include "NetSupport.h"
#include "connection/Connection.h"
#include "connection/JsonRpc.h"
#include "connection/LookUpServer.h"
#include "core/helper/errorReport.h"

using connection::CallOptions;
using connection::JsonRpc;
using devserver::RpcReply;
using nlohmann::json;

namespace {

// Runs the client's JSON-RPC calls against a devserver on loopback, or against a raw peer or
// closed port where the answer must be broken or absent. A call returns at once and its callback
// runs while `pumpUntil` drives the runtime, so each test starts its calls, pumps until the
// `Outcome` counters show an answer, and then compares. `LookUpTest` adds a configuration that the
// look-up writes its result into. Answers to parallel calls have no fixed order, so they are
// matched by name or index.
struct JsonRpcTest : ::testing::Test {
    platform::Runtime rt{{.manualClock = true}};
    devserver::HttpServer server;
    nettest::DebugCapture debug;

    void SetUp() override { ASSERT_TRUE(server.start()); }
};

// Which callback ran, how often, and with what.
struct Outcome {
    int success = 0, error = 0, connectionError = 0;
    // Holds what the success or error callback was given last; it stays null after a connection
    // error, which brings no value.
    json value;
    // Zero means still waiting, and more than one means that a call was answered twice.
    int total() const { return success + error + connectionError; }
    // The callbacks keep a pointer to this object, so it must stay in place and outlive the call.
    CallOptions options(std::optional<json> params = std::nullopt) {
        CallOptions o;
        o.params = std::move(params);
        o.onSuccess = [this](const json& r) { ++success; value = r; };
        o.onError = [this](const json& r) { ++error; value = r; };
        o.onConnectionError = [this] { ++connectionError; };
        return o;
    }
};

TEST_F(JsonRpcTest, RequestsCarryTheFormAndCountIdsPerConnectionObject) {
    JsonRpc first, second;
    first.setUrl(server.lobbyUrl());
    second.setUrl(server.gameUrl());
    Outcome a, b, c;
    first.call("Test.one", "", a.options());
    first.call("Test.two", "abc", b.options(json{{"x", 1}}));
    second.call("Test.one", "", c.options());
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return a.total() + b.total() + c.total() == 3; }));

    auto calls = server.calls();
    ASSERT_EQ(calls.size(), 3u);
    // The calls of the two connections may arrive in any order, so they are keyed by endpoint and
    // method.
    std::map<std::pair<std::string, std::string>, json> byKey;
    for (const auto& call : calls) {
        EXPECT_EQ(call.httpMethod, "POST");
        EXPECT_EQ(call.contentType, "application/x-www-form-urlencoded");
        byKey[{call.endpoint, call.request["method"]}] = call.request;
    }
    const json& one = byKey[{"lobby", "Test.one"}];
    EXPECT_EQ(one["jsonrpc"], "2.0");
    // Ids start at 0 for each `JsonRpc` object: the first connection uses 0 and 1, the second
    // starts at 0 again.
    EXPECT_EQ(one["id"], 0);
    EXPECT_EQ(one["session"], "");
    // Without params the member is left out altogether, not sent as null.
    EXPECT_FALSE(one.contains("params"));
    const json& two = byKey[{"lobby", "Test.two"}];
    EXPECT_EQ(two["id"], 1);
    EXPECT_EQ(two["session"], "abc");
    EXPECT_EQ(two["params"], json({{"x", 1}}));
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ((byKey[{"game", "Test.one"}]["id"]), 0);
    // Unknown methods are refused by the devserver: each reached onError.
    EXPECT_EQ(a.error + b.error + c.error, 3);
}

// Requests carry the form content type whatever their size; the devserver takes them past 8 KiB
// (an error report with a long stack is some 15 KB).
TEST_F(JsonRpcTest, LargeRequestsReachTheDevserver) {
    // Answers with the length of the text it received, so a body cut short on the way would give a
    // smaller number.
    server.addMethod("Echo.size", [](const devserver::RpcCall& call) {
        return RpcReply::success({{"size", call.request["params"]["text"].get<std::string>().size()}});
    });
    JsonRpc rpc;
    rpc.setUrl(server.gameUrl());
    // Below, at and above 8 KiB, and then 1 MiB. The text alone has this length; the whole body is
    // somewhat longer.
    for (const std::size_t bytes : {std::size_t{100}, std::size_t{8192}, std::size_t{20000}, std::size_t{1} << 20}) {
        SCOPED_TRACE(bytes);
        Outcome o;
        rpc.call("Echo.size", "", o.options(json{{"text", std::string(bytes, 'x')}}));
        ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return o.total() == 1; }, 10000));
        EXPECT_EQ(o.success, 1);
        EXPECT_EQ(o.value.value("size", std::size_t{0}), bytes);
    }
}

TEST_F(JsonRpcTest, EachAnswerKindReachesTheRightCallback) {
    server.addMethod("Kind.result", [](const auto&) { return RpcReply::success({{"a", 1}}); });
    server.addMethod("Kind.errors", [](const auto&) { return RpcReply::failure({"warehouse_full"}); });
    server.addMethod("Kind.falseBare", [](const auto&) { return RpcReply::raw(200, R"({"success":false})"); });
    server.addMethod("Kind.noResult", [](const auto&) { return RpcReply::successWithoutResult(); });
    // An HTTP error status with a JSON body is judged by that body, so this is expected as an
    // error with its value and not as a connection error.
    server.addMethod("Kind.httpErrorJson", [](const auto&) {
        return RpcReply::raw(500, R"({"success":false,"result":{"errors":["session_invalid"]}})");
    });
    server.addMethod("Kind.httpErrorSuccess", [](const auto&) { return RpcReply::raw(503, R"({"success":true,"result":7})"); });
    server.addMethod("Kind.html", [](const auto&) { return RpcReply::raw(502, "<html>Bad gateway</html>"); });
    server.addMethod("Kind.empty", [](const auto&) { return RpcReply::raw(200, ""); });
    // Answers after 1500 ms, well past the 300 ms time-out set below.
    server.addMethod("Kind.slow", [](const auto&) {
        RpcReply r = RpcReply::success(1);
        r.delayMs = 1500;
        return r;
    });

    enum Kind { Success, Error, ConnectionError };
    struct Case {
        std::string method;
        bool refusedUrl;
        Kind expected;
        json value;  // the value handed over (not checked for connection errors)
    };
    // The body decides, not the status: 503 with `success` true is a success, while a page or an
    // empty body is a connection error even with status 200.
    const std::vector<Case> cases = {
        {"Kind.result", false, Success, {{"a", 1}}},
        {"Kind.errors", false, Error, {{"success", false}, {"result", {{"errors", {"warehouse_full"}}}}}},
        {"Kind.falseBare", false, Error, {{"success", false}}},
        {"Kind.noResult", false, Success, nullptr},
        {"Kind.httpErrorJson", false, Error, {{"success", false}, {"result", {{"errors", {"session_invalid"}}}}}},
        {"Kind.httpErrorSuccess", false, Success, 7},
        {"Kind.html", false, ConnectionError, nullptr},
        {"Kind.empty", false, ConnectionError, nullptr},
        {"Kind.slow", false, ConnectionError, nullptr},
        {"Any.method", true, ConnectionError, nullptr},
    };
    // Created at full size before the first call, because the callbacks point into it and growing
    // the vector would move the outcomes.
    std::vector<Outcome> outcomes(cases.size());
    JsonRpc rpc, refused;
    rpc.setUrl(server.lobbyUrl());
    rpc.setTimeout(300);
    // Nothing listens on this port, so the connection is refused at once and does not need the
    // time-out.
    refused.setUrl("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/lobby");
    for (std::size_t i = 0; i < cases.size(); ++i)
        (cases[i].refusedUrl ? refused : rpc).call(cases[i].method, "", outcomes[i].options());
    // Waits until each call has had at least one callback; the exact count follows below.
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] {
        for (const auto& o : outcomes)
            if (o.total() == 0) return false;
        return true;
    }));
    // The condition is never true, so this pumps for the full 100 ms. A second callback for some
    // call would come in here.
    nettest::pumpUntil(rt, [] { return false; }, 100);  // nothing more may arrive
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].method);
        const Outcome& o = outcomes[i];
        EXPECT_EQ(o.total(), 1);
        EXPECT_EQ(o.success, cases[i].expected == Success ? 1 : 0);
        EXPECT_EQ(o.error, cases[i].expected == Error ? 1 : 0);
        EXPECT_EQ(o.connectionError, cases[i].expected == ConnectionError ? 1 : 0);
        if (cases[i].expected != ConnectionError) {
            EXPECT_EQ(o.value, cases[i].value);
        }
    }
}

TEST_F(JsonRpcTest, TransportFailureWithoutHandlerOnlyWritesTheDebugOutput) {
    JsonRpc rpc;
    rpc.setUrl("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/lobby");
    int called = 0;
    CallOptions o;
    // The connection error callback is left unset on purpose: the call has to cope without it and
    // call neither of the other two instead.
    o.onSuccess = [&](const json&) { ++called; };
    o.onError = [&](const json&) { ++called; };
    rpc.call("Loca.get", "", std::move(o));
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return debug.contains("Network error!"); }));
    EXPECT_EQ(called, 0);
}

// The reason of a transport failure (curl's text, or why the body was refused) reaches the debug
// output and a warning report; a failed "Error.log" is not reported again.
TEST_F(JsonRpcTest, TransportFailuresAreReportedWithTheirReason) {
    std::vector<std::pair<std::string, json>> reports;
    // The reporter writes into the local list, so it is taken out again before the list is
    // examined.
    core::helper::errorReport::setReporter(
        [&](auto, const std::string& title, const json& content) { reports.emplace_back(title, content); });
    server.addMethod("Html.page", [](const auto&) { return RpcReply::raw(502, "<html>Bad gateway</html>"); });
    JsonRpc refused, html;
    refused.setUrl("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/lobby");
    html.setUrl(server.lobbyUrl());
    Outcome a, b, c;
    refused.call("Lobby.login", "", a.options());
    // Fails just like the login above it. Reporting a failed report would send another one over
    // the same dead connection, and so on without end.
    refused.call("Error.log", "", b.options());
    html.call("Html.page", "", c.options());
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return a.total() + b.total() + c.total() == 3; }));
    core::helper::errorReport::resetReporter();
    // Three calls failed, but only the login and the page give a report.
    ASSERT_EQ(reports.size(), 2u);
    // Keyed by method, since the failures may be reported in either order.
    std::map<std::string, std::string> reasons;
    for (const auto& [title, content] : reports) {
        EXPECT_EQ(title, "Network error!");
        reasons[content["method"]] = content["reason"];
    }
    EXPECT_FALSE(reasons["Lobby.login"].empty());
    // The same reason has to stand in the report and in the debug output.
    EXPECT_TRUE(debug.contains("Network error! " + reasons["Lobby.login"]));
    EXPECT_EQ(reasons["Html.page"], "answer refused: not JSON");
    // Uses `count` because the index operator would create the entry it asks about.
    EXPECT_EQ(reasons.count("Error.log"), 0u);
}

TEST_F(JsonRpcTest, SecretsNeverReachTheDebugOutput) {
    connection::Connection c;
    c.setUrl(server.lobbyUrl());
    // The session is set on the connection and not passed with the call, and must be kept out of
    // the output too.
    c.setSession("session-secret-1");
    Outcome o;
    c.call("Account.linkDevice", o.options(json{{"email", "a@b.c"},
                                               {"password", "pw-secret-2"},
                                               {"pushToken", "token-secret-3"},
                                               {"characterSessionHash", "hash-secret-4"},
                                               {"premiumData", "receipt-secret-5"}}));
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return o.total() == 1; }));
    EXPECT_TRUE(debug.contains("Account.linkDevice"));
    // The address is no secret and must be visible. It shows that the params were written at all,
    // without which the checks below would pass on empty output.
    EXPECT_TRUE(debug.contains("a@b.c"));
    for (const char* secret : {"session-secret-1", "pw-secret-2", "token-secret-3", "hash-secret-4", "receipt-secret-5"})
        EXPECT_FALSE(debug.contains(secret)) << secret;
    // The server got them all the same.
    EXPECT_EQ(server.calls().at(0).request["params"]["password"], "pw-secret-2");
    // The values are masked only in the output; the request itself carries them unchanged.
    EXPECT_EQ(server.calls().at(0).request["session"], "session-secret-1");
}

// Gives each test its own configuration instead of the global one, aimed at the devserver's
// look-up. A test may change it before it makes its `LookUpServer`, and later reads from it what
// the look-up stored.
struct LookUpTest : JsonRpcTest {
    GameConfig config;
    void SetUp() override {
        // The server has to run first, since its base URL is read below.
        JsonRpcTest::SetUp();
        config.environment = "dev";
        config.version = "1.00.0";
        config.lookUpServerUrl = server.lookUpBaseUrl();
    }
};

TEST_F(LookUpTest, StoresTheLobbyUrlAndDefaultWorldSoASecondInitAsksNothing) {
    connection::LookUpServer lookUp(config);
    // The document's name is made of environment and version: "dev" and "1.00.0" give
    // dev_1.00.0.json.
    EXPECT_EQ(lookUp.getLookUpServerUrl(), server.lookUpBaseUrl() + "dev_1.00.0.json");

    // The lobby's rule: ask the look-up only while no lobby URL is configured.
    std::vector<std::string> urls;
    auto lobbyInit = [&] {
        // A configured URL is handed over at once, without a request; this is why the second call
        // below needs no pumping.
        if (config.lobbyUrl) return urls.push_back(*config.lobbyUrl);
        lookUp.requestServerUrl([&](const std::string& url) { urls.push_back(url); }, {}, {});
    };
    lobbyInit();
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return urls.size() == 1; }));
    lobbyInit();
    EXPECT_EQ(urls, (std::vector<std::string>{server.lobbyUrl(), server.lobbyUrl()}));
    EXPECT_EQ(config.lobbyUrl, server.lobbyUrl());
    EXPECT_EQ(config.defaultRound, json(696));
    // Both calls delivered the URL, but only the first one reached the server.
    EXPECT_EQ(server.lookUpCount(), 1);
    const auto call = server.calls();
    EXPECT_TRUE(call.empty());  // the look-up is no RPC endpoint call
}

TEST_F(LookUpTest, UnservedVersionGoesToOnErrorAndRefusalToOnConnectionError) {
    // Changed before the look-up is made, so that it asks for a document the devserver does not
    // have.
    config.version = "0.9.0";
    connection::LookUpServer lookUp(config);
    int ok = 0, errors = 0, connectionErrors = 0;
    json response;
    lookUp.requestServerUrl([&](const std::string&) { ++ok; }, [&](const json& r) { ++errors; response = r; },
                            [&] { ++connectionErrors; });
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return ok + errors + connectionErrors == 1; }));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(response["result"]["errors"][0], "unknown_version");
    // A failed look-up must leave the URL unset, or the next init would take it as configured and
    // not ask again.
    EXPECT_FALSE(config.lobbyUrl);

    // A copy, so the refused look-up cannot touch the first configuration.
    GameConfig other = config;
    other.lookUpServerUrl = "http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/lookup/";
    connection::LookUpServer refused(other);
    refused.requestServerUrl([&](const std::string&) { ++ok; }, [&](const json&) { ++errors; }, [&] { ++connectionErrors; });
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return connectionErrors == 1; }));
    EXPECT_EQ(ok, 0);
    // Still 1 from the first look-up: the refused connection added nothing to the errors.
    EXPECT_EQ(errors, 1);
}

TEST_F(LookUpTest, TheDefaultWorldIsKeptAsTheDocumentWritesItOrLeavesTheChoiceToThePlayer) {
    // Each case below starts a server of its own with its own default world, so the fixture's is
    // not needed.
    server.stop();
    // A whole number or a text that is not empty is kept, and 696.0 counts as 696. False, null,
    // empty text, a fraction, a number far too large and a record leave no default.
    const struct Case {
        json sent;  // null: no `default` member
        std::optional<json> kept;
    } cases[] = {
        {696, json(696)},
        {696.0, json(696)},
        {"w1", json("w1")},
        {false, std::nullopt},
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {6.5, std::nullopt},
        {1e300, std::nullopt},
        {json::object({{"id", 696}}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent.dump());
        devserver::HttpServerOptions options;
        options.defaultWorld = c.sent;
        devserver::HttpServer peer(options);
        ASSERT_TRUE(peer.start());
        config.lookUpServerUrl = peer.lookUpBaseUrl();
        // Set to a wrong value first, so a case that expects none shows that the old value was
        // removed and not merely left unset.
        config.defaultRound = "stale";
        connection::LookUpServer lookUp(config);
        bool done = false;
        // Asks even though an earlier case stored a lobby URL: the rule to skip the look-up lies
        // with the caller.
        lookUp.requestServerUrl([&](const std::string&) { done = true; }, {}, {});
        ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return done; }));
        EXPECT_EQ(config.lobbyUrl, peer.lobbyUrl());
        EXPECT_EQ(config.defaultRound, c.kept);
        peer.stop();
    }
}

// An HTTP peer on loopback that reads one request head and writes `answer` (then closes).
nettest::RawPeer httpPeer(std::function<void(int fd, nettest::RawPeer& peer)> answer) {
    return nettest::RawPeer([answer = std::move(answer)](int fd, nettest::RawPeer& peer) {
        // The head ends at the first empty line. A request body after it is not read, as the
        // answers do not depend on it.
        peer.readUntil(fd, "\r\n\r\n");
        answer(fd, peer);
    });
}

std::string httpAnswer(const std::string& head, const std::string& body) {
    // The caller gives the head without its final line break, which is added here. The length is
    // taken from the body, so the client knows where the answer ends.
    return head + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Answers nested 200,000 deep (400 KB) or larger than the bound are refused as transport failures
// before anything walks them; the client's resident memory grows by less than 64 MB meanwhile.
TEST_F(JsonRpcTest, AnswersTooDeepOrTooLargeAreTransportFailures) {
    const std::string deep = nettest::nestedJson(200000);
    // Spaces after a JSON value are allowed, so the answer that ends in them is valid JSON and can
    // be refused only for its size.
    const std::string huge(JsonRpc::MAX_ANSWER_BYTES + 1, ' ');
    server.addMethod("Deep.result", [&](const auto&) { return RpcReply::raw(200, R"({"success":true,"result":)" + deep + "}"); });
    server.addMethod("Deep.errors", [&](const auto&) {
        return RpcReply::raw(200, R"({"success":false,"result":{"errors":)" + deep + "}}");
    });
    // The counterpart to the deep answers: 200 levels are within the bound and must get through.
    server.addMethod("Shallow.result", [](const auto&) {
        return RpcReply::raw(200, R"({"success":true,"result":)" + nettest::nestedJson(200) + "}");
    });
    server.addMethod("Huge.result", [&](const auto&) { return RpcReply::raw(200, R"({"success":true,"result":1})" + huge); });
    struct Case {
        std::string method;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"Deep.result", true}, {"Deep.errors", true}, {"Shallow.result", false}, {"Huge.result", true}};
    std::vector<Outcome> outcomes(cases.size());
    JsonRpc rpc;
    rpc.setUrl(server.lobbyUrl());
    // Taken after the large texts were built, so that they do not count as growth.
    const std::size_t before = nettest::residentBytes();
    for (std::size_t i = 0; i < cases.size(); ++i) rpc.call(cases[i].method, "", outcomes[i].options());
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] {
        for (const auto& o : outcomes)
            if (o.total() == 0) return false;
        return true;
    }, 10000));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].method);
        EXPECT_EQ(outcomes[i].total(), 1);
        EXPECT_EQ(outcomes[i].connectionError, cases[i].refused ? 1 : 0);
    }
    // These two messages show that the answers were refused for depth and for size, and not for
    // some other failure.
    EXPECT_TRUE(debug.contains("nested deeper than"));
    EXPECT_TRUE(debug.contains("answer larger than"));
    // Skipped in builds where the figure says nothing about the client.
    if (nettest::MEASURES_MEMORY) {
        EXPECT_LT(nettest::residentBytes() - before, 64u << 20);
    }
}

// A server that sends its answer a few bytes a second fails the call after the low-speed window
// (10 s), far inside the 30 s time-out; curl's reason reaches the debug output.
TEST_F(JsonRpcTest, TricklingServerFailsWellBeforeTheTimeOut) {
    // Promises 100000 bytes and sends one every 250 ms, about four a second. The answer never
    // stands still, so a check for silence alone would not end it.
    auto peer = httpPeer([](int fd, nettest::RawPeer& p) {
        if (!p.writeAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")) return;
        while (p.writeAll(fd, " ")) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    });
    JsonRpc rpc;
    rpc.setUrl(peer.url("/lobby"));
    Outcome o;
    const auto start = std::chrono::steady_clock::now();
    rpc.call("Slow.call", "", o.options());
    // Waits longer than the 20 s checked below but less than the 30 s time-out, so a call that ran
    // into the time-out would fail here.
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return o.total() == 1; }, 25000));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(o.connectionError, 1);
    EXPECT_LT(waited, std::chrono::seconds(20));
    EXPECT_TRUE(debug.contains("Network error! Operation too slow")) << (debug.lines.empty() ? "" : debug.lines.back());
}

// Neither a JSON-RPC call nor the look-up follows a redirect: the answer to the first URL counts.
TEST_F(LookUpTest, RedirectsAreNotFollowed) {
    const std::string target = server.lobbyUrl();
    // The redirect leads to a working devserver, so a client that followed it would leave a call
    // in that server's list.
    auto peer = httpPeer([&](int fd, nettest::RawPeer& p) {
        p.writeAll(fd, httpAnswer("HTTP/1.1 302 Found\r\nLocation: " + target, ""));
    });
    JsonRpc rpc;
    rpc.setUrl(peer.url("/lobby"));
    Outcome o;
    rpc.call("Moved.call", "", o.options());
    config.lookUpServerUrl = peer.url("/lookup/");
    connection::LookUpServer lookUp(config);
    int lookUpFailures = 0;
    // Only the connection error is counted; the look-up must accept empty functions for the other
    // two callbacks.
    lookUp.requestServerUrl({}, {}, [&] { ++lookUpFailures; });
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return o.total() == 1 && lookUpFailures == 1; }));
    EXPECT_EQ(o.connectionError, 1);
    // One connection for the call and one for the look-up: neither tried its first URL again.
    EXPECT_EQ(peer.accepted(), 2);
    EXPECT_TRUE(server.calls().empty());
    EXPECT_FALSE(config.lobbyUrl);
}

// A look-up document nested too deep is a connection error, like a body that is no JSON.
TEST_F(LookUpTest, DeeplyNestedDocumentIsAConnectionError) {
    // Apart from its depth the document is a valid success with a URL, so nothing else can be the
    // reason for the refusal.
    const std::string body = R"({"success":true,"result":{"url":"http://x/","default":)" + nettest::nestedJson(200000) + "}}";
    auto peer = httpPeer([&](int fd, nettest::RawPeer& p) { p.writeAll(fd, httpAnswer("HTTP/1.1 200 OK", body)); });
    config.lookUpServerUrl = peer.url("/lookup/");
    connection::LookUpServer lookUp(config);
    int ok = 0, failures = 0;
    // Both failure callbacks raise the same counter, so the wait below ends whichever of them is
    // used.
    lookUp.requestServerUrl([&](const std::string&) { ++ok; }, [&](const json&) { ++failures; }, [&] { ++failures; });
    ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return ok + failures == 1; }));
    EXPECT_EQ(ok, 0);
    // The URL comes before the deep part, yet must not be stored: the document is refused as a
    // whole.
    EXPECT_FALSE(config.lobbyUrl);
}

}  // namespace
