// TCP sockets against the devserver's socket server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SocketServer.h"
#include "platform/net/TcpSocket.h"
#include "platform/runtime/Runtime.h"

namespace {

platform::SocketConnectOptions at(std::uint16_t port) {
    platform::SocketConnectOptions o;
    o.host = "127.0.0.1";
    o.port = port;
    return o;
}

struct TcpSocketTest : ::testing::Test {
    platform::Runtime rt{{.manualClock = true}};
    devserver::SocketServer server;
    // A fatal failure in SetUp() makes gtest skip the test body, so no test runs without its
    // server.
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // Steps the runtime on the calling thread until done() holds, or returns false at a real-time
    // deadline, as the runtime's clock is manual.
    bool pump(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            rt.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::shared_ptr<platform::TcpSocket> connected() {
        auto s = platform::TcpSocket::create();
        // 0 means no answer yet, 1 connected and -1 failed, so one variable tells both whether and
        // how the callback ran.
        int outcome = 0;
        s->connect(at(server.port()), [&](bool ok, const std::string&) { outcome = ok ? 1 : -1; });
        EXPECT_EQ(outcome, 0);  // never from within connect()
        // Waits for the server's side as well: the client may see the connection before the server
        // has accepted it, and data sent then would have no receiver.
        EXPECT_TRUE(pump([&] { return outcome != 0 && server.acceptedConnections() > 0; }));
        EXPECT_EQ(outcome, 1);
        return s;
    }
};

TEST_F(TcpSocketTest, ReadsOneLineAtATimeAndHandsOverPartialLines) {
    auto s = connected();
    // Covers both line endings, "\r\n" and "\n", and ends in "thi", which has no line end.
    server.sendRaw("first\r\nsecond\nthi");
    std::vector<platform::ReadResult> reads;
    ASSERT_TRUE(pump([&] {
        auto r = s->receiveLine();
        // A Timeout without text means that nothing has arrived yet and is skipped; a Timeout with
        // text carries an unfinished line and is kept.
        if (r.status != platform::ReadStatus::Timeout || !r.text.empty()) reads.push_back(r);
        return reads.size() == 3;
    }));
    EXPECT_EQ(reads[0].status, platform::ReadStatus::Line);
    EXPECT_EQ(reads[0].text, "first");
    EXPECT_EQ(reads[1].status, platform::ReadStatus::Line);
    EXPECT_EQ(reads[1].text, "second");
    EXPECT_EQ(reads[2].status, platform::ReadStatus::Timeout);
    EXPECT_EQ(reads[2].text, "thi");
    // The partial text was handed over above. The open connection still reads as Timeout, not as
    // Closed.
    EXPECT_EQ(s->receiveLine().status, platform::ReadStatus::Timeout);

    // Writes arrive whole, in order, without separators.
    EXPECT_TRUE(s->send(R"({"id":"a","type":"request","data":{"method":"m1"}})"));
    EXPECT_TRUE(s->send(R"({"id":"b","type":"request","data":{"method":"m2"}})"));
    // The server has to split the two objects itself, as no newline was sent between them.
    ASSERT_TRUE(pump([&] { return server.requests().size() == 2; }));
    EXPECT_EQ(server.requests()[0]["id"], "a");
    EXPECT_EQ(server.requests()[1]["id"], "b");
}

TEST_F(TcpSocketTest, PeerCloseIsReportedAfterTheLastLine) {
    auto s = connected();
    server.sendLine("last");
    // Reads the line before the server closes, so the next loop has just the close left to see.
    ASSERT_TRUE(pump([&] { return s->receiveLine().text == "last"; }));
    server.closeConnections();
    ASSERT_TRUE(pump([&] { return s->receiveLine().status == platform::ReadStatus::Closed; }));
    // Once a read has reported Closed, the socket counts as disconnected and send() refuses by its
    // return value.
    EXPECT_FALSE(s->isConnected());
    EXPECT_FALSE(s->send("x"));
}

TEST_F(TcpSocketTest, RefusedConnectAndCloseDuringConnect) {
    // Taken before stop(), so the connect goes to a port that was just given up and is refused.
    const auto port = server.port();
    server.stop();
    auto s = platform::TcpSocket::create();
    std::string error;
    int outcome = 0;
    s->connect(at(port), [&](bool ok, const std::string& e) {
        outcome = ok ? 1 : -1;
        error = e;
    });
    ASSERT_TRUE(pump([&] { return outcome != 0; }));
    EXPECT_EQ(outcome, -1);
    EXPECT_FALSE(error.empty());
    // A socket whose connect failed reads as Closed, not as Timeout, so a reading loop can end.
    EXPECT_EQ(s->receiveLine().status, platform::ReadStatus::Closed);

    bool called = false;
    // The same socket is used again after its failed attempt. close() comes before any step, so
    // the pending callback has to be dropped.
    s->connect(at(port), [&](bool, const std::string&) { called = true; });
    s->close();
    pump([] { return false; }, 100);
    EXPECT_FALSE(called);
}

}  // namespace

namespace {

// The devserver's own resending: an event that the peer does not acknowledge comes again.
TEST(DevserverSocket, ResendsUnacknowledgedEvents) {
    platform::Runtime rt{{.manualClock = true}};
    devserver::SocketServerOptions o;
    // Short enough for a repeat to arrive well within the 5 s deadline below.
    o.resendIntervalMs = 50;
    devserver::SocketServer server(o);
    ASSERT_TRUE(server.start());
    auto s = platform::TcpSocket::create();
    bool ok = false;
    s->connect(at(server.port()), [&](bool r, const std::string&) { ok = r; });
    // One deadline covers both loops, the connecting and the reading.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(ok && server.acceptedConnections() == 1) && std::chrono::steady_clock::now() < end) {
        rt.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ok);
    const std::string id = server.sendEvent("taxesUpdate", {{"gold", 5}});
    std::vector<std::string> lines;
    // No rt.step() is needed here: receiveLine() fetches the data itself. The test sends no
    // acknowledgement, which is what makes the server repeat the event.
    while (lines.size() < 2 && std::chrono::steady_clock::now() < end) {
        auto r = s->receiveLine();
        if (r.status == platform::ReadStatus::Line) lines.push_back(r.text);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(lines.size(), 2u);
    // The repeat is the same text, id included, so a peer can recognise it as a duplicate.
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["id"], id);
}

}  // namespace
