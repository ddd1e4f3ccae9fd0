// HTTPS with peer and host verification against a throw-away test CA.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <httplib.h>

#include "TestCertificates.h"
#include "platform/net/Http.h"
#include "platform/runtime/Runtime.h"

namespace {

// Serves one fixed page over TLS for as long as the object lives. The constructor returns once the
// server is running and the destructor ends its thread, so a test can use the port at once.
struct HttpsServer {
    httplib::SSLServer server;
    std::thread thread;
    int port = 0;
    // The certificate and key are passed as file paths, so both files have to exist before the
    // server is constructed.
    explicit HttpsServer(const devserver::TestCertificates& c) : server(c.certFile.c_str(), c.keyFile.c_str()) {
        // Closes each connection after one request, so no idle connection delays the destructor.
        server.set_keep_alive_max_count(1);
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        // The system picks a free port, which lets several servers run side by side in one test.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HttpsServer() {
        // Stopping makes listen_after_bind() return; joining first would wait for ever, and
        // destroying a joinable thread would end the process.
        server.stop();
        thread.join();
    }
};

TEST(HttpTls, VerifiesThePeerAndTheHostName) {
    platform::Runtime rt{{.manualClock = true}};
    const auto dir = std::filesystem::temp_directory_path() / ("orv-https-" + std::to_string(std::random_device{}()));
    const auto good = devserver::makeTestCertificates(dir / "good");
    const auto wrong = devserver::makeTestCertificates(dir / "wrong", {"other.invalid"});
    HttpsServer goodServer(good), wrongServer(wrong);
    struct Case {
        std::string name, host;
        int port;
        std::string caFile;
        bool ok;
    };
    // Each failing case breaks one condition: the fourth trusts the right authority but meets the
    // wrong host name, the fifth has the right host name but trusts the other authority. An empty
    // caFile leaves the test authority unknown.
    const std::vector<Case> cases = {
        {"trusted CA, address", "127.0.0.1", goodServer.port, good.caFile.string(), true},
        {"trusted CA, name", "localhost", goodServer.port, good.caFile.string(), true},
        {"system store only", "127.0.0.1", goodServer.port, "", false},
        {"certificate of another host", "127.0.0.1", wrongServer.port, wrong.caFile.string(), false},
        {"another authority", "127.0.0.1", goodServer.port, wrong.caFile.string(), false},
    };
    std::vector<platform::HttpResponse> answers(cases.size());
    int done = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        platform::HttpRequest r;
        r.url = "https://" + cases[i].host + ":" + std::to_string(cases[i].port) + "/hello";
        r.caFile = cases[i].caFile;
        // Well below the 10 s of the loop, so even a stalled handshake is answered as an error
        // before the test gives up.
        r.timeoutMs = 3000;
        // The index is captured by value, as the callback runs after this loop has ended.
        platform::http().request(r, [&, i](const platform::HttpResponse& a) {
            answers[i] = a;
            ++done;
        });
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done < static_cast<int>(cases.size()) && std::chrono::steady_clock::now() < end) {
        rt.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Fatal, because an unanswered slot holds a default response that would say nothing about
    // verification.
    ASSERT_EQ(done, static_cast<int>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Adds the case's name to the failure messages below, which otherwise show just two
        // booleans.
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(!answers[i].isError, cases[i].ok) << answers[i].errorMessage;
        if (cases[i].ok) {
            EXPECT_EQ(answers[i].body, "hello");
        }
    }
    std::filesystem::remove_all(dir);
}

// Downloads follow redirects, but from a secure URL only to secure URLs.
TEST(HttpTls, DownloadsFromHttpsAreRedirectedOnlyToHttps) {
    platform::Runtime rt{{.manualClock = true}};
    const auto dir = std::filesystem::temp_directory_path() / ("orv-redirect-" + std::to_string(std::random_device{}()));
    const auto certs = devserver::makeTestCertificates(dir / "certs");
    httplib::Server plain;
    // The plain target does exist and answers, so the failure of the first case can come from the
    // redirect alone and not from a missing page.
    plain.Get("/file", [](const httplib::Request&, httplib::Response& res) { res.set_content("plain", "text/plain"); });
    const int plainPort = plain.bind_to_any_port("127.0.0.1");
    std::thread plainThread([&] { plain.listen_after_bind(); });
    while (!plain.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    HttpsServer secure(certs);
    // Registered after the server's thread has started, but before the first request is sent.
    secure.server.Get("/to-plain", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://127.0.0.1:" + std::to_string(plainPort) + "/file");
    });
    // A path without scheme or host stays on the same HTTPS server and reaches its /hello.
    secure.server.Get("/to-secure", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    const std::string base = "https://127.0.0.1:" + std::to_string(secure.port);
    struct Case {
        std::string path;
        bool ok;
    };
    // The order matters: results and file names are checked by index below, with file0 for the
    // refused redirect and file1 for the followed one.
    const std::vector<Case> cases = {{"/to-plain", false}, {"/to-secure", true}};
    std::vector<platform::DownloadResult> results(cases.size());
    int done = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        platform::DownloadRequest r;
        r.url = base + cases[i].path;
        r.directory = dir;
        r.fileName = "file" + std::to_string(i);
        r.caFile = certs.caFile.string();
        r.timeoutMs = 3000;
        // Downloads go through the same runtime loop as requests, so the counter is changed while
        // rt.step() runs.
        platform::http().download(r, {}, [&, i](const platform::DownloadResult& d) {
            results[i] = d;
            ++done;
        });
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done < 2 && std::chrono::steady_clock::now() < end) {
        rt.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(done, 2);
    EXPECT_TRUE(results[0].isError);
    // A refused redirect must leave no file under the requested name.
    EXPECT_FALSE(std::filesystem::exists(dir / "file0"));
    ASSERT_FALSE(results[1].isError) << results[1].errorMessage;
    // The 5 bytes are "hello", the body at the end of the redirect, and not that of the redirect
    // answer.
    EXPECT_EQ(std::filesystem::file_size(dir / "file1"), 5u);
    // The thread captures plain by reference, so it is stopped and joined before plain goes out of
    // scope.
    plain.stop();
    plainThread.join();
    std::filesystem::remove_all(dir);
}

}  // namespace
