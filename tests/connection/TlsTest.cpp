// The message layer over TLS against a throw-away test CA.
#include <gtest/gtest.h>

#include <random>

#include "NetSupport.h"
#include "SocketServer.h"
#include "TestCertificates.h"
#include "connection/Server.h"

using nlohmann::json;

namespace {

struct TlsTest : ::testing::Test {
    platform::Runtime rt{{.manualClock = true}};
    // A random name keeps test runs that overlap from sharing or deleting each other's
    // certificates.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("orv-tls-" + std::to_string(std::random_device{}()));
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::unique_ptr<devserver::SocketServer> serve(const devserver::TestCertificates& certs) {
        devserver::SocketServerOptions o;
        o.certFile = certs.certFile;
        o.keyFile = certs.keyFile;
        auto s = std::make_unique<devserver::SocketServer>(o);
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns one.
        EXPECT_TRUE(s->start());
        return s;
    }
    // 1: connected, -1: failed.
    int connect(connection::Server& client, const std::string& host, int port) {
        // Stays 0 if neither callback runs within the 8 seconds, which matches neither expected
        // result and so fails the test.
        int outcome = 0;
        client.connect("s", host, port, [&] { outcome = 1; }, [&] { outcome = -1; });
        // Attempts end in real time (handshake, time-out); retries come with the clock.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (outcome == 0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            rt.step();
            // Adds 20 ms of clock time for at least 5 ms of real time, so waits between retries
            // pass up to four times faster while handshakes still get real time.
            rt.advance(20);
        }
        return outcome;
    }
};

TEST_F(TlsTest, VerifiedAgainstTheTestCaByAddressAndName) {
    const auto certs = devserver::makeTestCertificates(dir / "good");
    auto server = serve(certs);
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        connection::Server client({.receiveInterval = 100, .sslEnabled = true, .caFile = certs.caFile.string()});
        ASSERT_EQ(connect(client, host, server->port()), 1);
        const std::string id = client.call("get");
        ASSERT_TRUE(nettest::advanceUntil(rt, [&] { return !client.outstandingId(); }));
        // The server is shared by both passes, so the newest entry is the one to compare.
        EXPECT_EQ(server->requestIdsOf("get").back(), id);
        client.disconnect();
    }
}

TEST_F(TlsTest, WrongHostNameUnknownCaAndPlainServerFail) {
    const auto wrong = devserver::makeTestCertificates(dir / "wrong", {"other.invalid"});
    const auto good = devserver::makeTestCertificates(dir / "good");
    auto wrongServer = serve(wrong);
    auto goodServer = serve(good);
    devserver::SocketServer plain;
    ASSERT_TRUE(plain.start());
    struct Case {
        std::string name;
        int port;
        std::string caFile;
    };
    // Each case has one reason to fail. The first, for example, trusts the right CA, so only the
    // host name is wrong.
    const std::vector<Case> cases = {
        {"certificate for another host", wrongServer->port(), wrong.caFile.string()},
        {"CA not trusted (system store)", goodServer->port(), ""},
        {"CA of another authority", goodServer->port(), wrong.caFile.string()},
        {"server without TLS", plain.port(), good.caFile.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The short time-out bounds each attempt, so that all retries fit into the 8 seconds
        // connect() waits.
        connection::Server client({.receiveInterval = 100, .sslEnabled = true, .caFile = c.caFile, .connectTimeoutMs = 500});
        EXPECT_EQ(connect(client, "127.0.0.1", c.port), -1);
    }
    // The client must not fall back to sending its messages unencrypted.
    EXPECT_TRUE(plain.requests().empty());
}

}  // namespace
