// The devserver against malformed and endless input from a client: it closes the offending
// connection and stays up, and keeps only the most recent records.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>

#include "HttpServer.h"
#include "NetSupport.h"
#include "SocketServer.h"

using nlohmann::json;

namespace {

using nettest::RawClient;

// Each test starts a devserver in its own scope, drives it over loopback and then reads back what
// the server recorded. Socket tests write envelopes built by `request` through a `RawClient`,
// which can also send bytes that are no envelope; HTTP tests post JSON-RPC bodies to the lobby
// path. A test first waits for an answer, or for the connection to close, and only then looks at
// the server's lists, because those fill while the client is still sending.
std::string request(const std::string& id) {
    return json{{"id", id}, {"type", "request"}, {"data", {{"method", "get"}, {"session", "s"}, {"params", json::object()}}}}.dump();
}

TEST(DevserverRobustness, MalformedEnvelopeClosesItsConnectionAndTheServerStaysUp) {
    devserver::SocketServer server;
    ASSERT_TRUE(server.start());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"type of the wrong kind", R"({"id":"b","type":5})"},
        {"id of the wrong kind", R"({"id":7,"type":"request"})"},
        {"data that is no record", R"({"id":"a","type":"request","data":5})"},
        {"method of the wrong kind", R"({"id":"c","type":"request","data":{"method":7}})"},
        {"params and session of the wrong kind", R"({"id":"d","type":"request","data":{"method":"get","params":5,"session":3}})"},
        {"no JSON", R"({"id":})"},
        {"a line that is no JSON at all", "hello\n"},
        {"text before an envelope", "GET / " + request("g")},
        {"nested too deep", R"({"id":"e","type":"request","data":)" + nettest::nestedJson(100000) + "}"},
        {"object without end", "{\"id\":\"f\",\"x\":\"" + std::string(2u << 20, 'x')},
    };
    // One server takes all the cases in turn, so damage left by an earlier case would show up in a
    // later one.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        {
            // The inner scope ends the offending connection before the good client connects.
            RawClient bad(server.port());
            ASSERT_TRUE(bad.connected);
            bad.send(cases[i].second);
            EXPECT_TRUE(bad.closedByServer());
        }
        // A fresh connection that gets its acknowledgement proves that the server survived the bad
        // input. The id carries the case's index, so an acknowledgement from an earlier case
        // cannot match.
        RawClient good(server.port());
        ASSERT_TRUE(good.connected);
        const std::string id = "ok" + std::to_string(i);
        good.send(request(id));
        std::string got;
        EXPECT_TRUE(good.receive(R"({"id":")" + id + R"(","type":"acknowledge"})", got)) << got;
    }
}

TEST(DevserverRobustness, KeepsOnlyTheMostRecentRecords) {
    devserver::SocketServer sockets;
    ASSERT_TRUE(sockets.start());
    RawClient client(sockets.port());
    ASSERT_TRUE(client.connected);
    const std::size_t sent = devserver::SocketServer::MAX_KEPT + 20;
    std::string burst;
    for (std::size_t i = 0; i < sent; ++i) burst += request("r" + std::to_string(i));
    client.send(burst);
    std::string got;
    // The quotes keep the id from matching as part of a longer one. Once the last id is answered
    // the burst has been read to its end, and the list can be compared.
    ASSERT_TRUE(client.receive("\"r" + std::to_string(sent - 1) + "\"", got));
    const auto requests = sockets.requests();
    ASSERT_EQ(requests.size(), devserver::SocketServer::MAX_KEPT);
    // MAX_KEPT + 20 requests went out, numbered from r0, so the oldest twenty, r0 to r19, have
    // been dropped.
    EXPECT_EQ(requests.front()["id"], "r20");
    EXPECT_EQ(requests.back()["id"], "r" + std::to_string(sent - 1));

    devserver::HttpServer http;
    ASSERT_TRUE(http.start());
    httplib::Client c("127.0.0.1", http.port());
    const std::size_t reports = devserver::HttpServer::MAX_KEPT + 5;
    for (std::size_t i = 0; i < reports; ++i) {
        const json body = {{"jsonrpc", "2.0"}, {"id", i}, {"method", "Error.log"}, {"session", ""}, {"params", {{"n", i}}}};
        ASSERT_TRUE(c.Post("/lobby", body.dump(), "application/x-www-form-urlencoded")) << i;
    }
    const auto kept = http.errorReports();
    ASSERT_EQ(kept.size(), devserver::HttpServer::MAX_KEPT);
    // Five reports more than the limit were posted, counted from 0: those with n from 0 to 4 are
    // gone.
    EXPECT_EQ(kept.front().second["n"], 5);
    EXPECT_EQ(kept.back().second["n"], reports - 1);
    EXPECT_EQ(http.calls().size(), devserver::HttpServer::MAX_KEPT);
}

// A client's frame can stall between its connect and its send; the request that comes late is
// still answered.
TEST(DevserverRobustness, ARequestSentWellAfterItsConnectIsAnswered) {
    devserver::HttpServer http;
    ASSERT_TRUE(http.start());
    RawClient late(http.port());
    ASSERT_TRUE(late.connected);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string body =
        json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "Error.log"}, {"session", ""}, {"params", json::object()}}.dump();
    late.send("POST /lobby HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    std::string got;
    EXPECT_TRUE(late.receive("{\"success\":true}", got)) << got;
    // Searching backwards from position 0 can match only at the start, so this checks the status
    // line and not some later text.
    EXPECT_EQ(got.rfind("HTTP/1.1 200", 0), 0u) << got;
}

}  // namespace

// A client has one request out at a time and resends it until acknowledged. However late the
// resend of its latest request comes (the acknowledgement was lost while the client's frames
// stalled), it is handled once; an older id is known again only within the repeat window.
TEST(DevserverRobustness, AClientsLatestRequestIsHandledOnceHoweverLateItsResendComes) {
    devserver::SocketServerOptions options;
    // The window is much shorter than the 150 ms sleeps below, so each resend comes after it has
    // run out.
    options.repeatWindow = std::chrono::milliseconds(50);
    devserver::SocketServer server(options);
    ASSERT_TRUE(server.start());
    RawClient client(server.port());
    ASSERT_TRUE(client.connected);
    // The acknowledgement is expected for a repeat as well as for a new request; only the
    // dispatched ids tell the two apart.
    auto sendAcknowledged = [&](const std::string& id) {
        client.send(request(id));
        std::string got;
        EXPECT_TRUE(client.receive(R"({"id":")" + id + R"(","type":"acknowledge"})", got)) << id << ": " << got;
    };
    sendAcknowledged("a");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    sendAcknowledged("a");
    // The second "a" came 150 ms later, outside the 50 ms window, yet was not dispatched again,
    // because "a" was still the latest id.
    EXPECT_EQ(server.dispatchedIdsOf("get"), (std::vector<std::string>{"a"}));

    sendAcknowledged("b");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    sendAcknowledged("a");
    // After "b" the id "a" is no longer the latest and its window is over, so it counts as a new
    // request and is dispatched a second time.
    EXPECT_EQ(server.dispatchedIdsOf("get"), (std::vector<std::string>{"a", "b", "a"}));
}
