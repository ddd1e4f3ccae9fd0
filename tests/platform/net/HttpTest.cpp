// The HTTP client against a loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include <httplib.h>

#include "platform/net/Http.h"
#include "platform/runtime/Runtime.h"

namespace {

// The 30 s default lies beyond pump()'s 5 s, so a request here times out by itself where a test
// passes a smaller limit.
platform::HttpRequest req(std::string method, std::string url, double timeoutMs = 30000) {
    platform::HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.timeoutMs = timeoutMs;
    return r;
}

platform::DownloadRequest into(std::string url, std::filesystem::path dir, std::string name) {
    platform::DownloadRequest r;
    r.url = std::move(url);
    r.directory = std::move(dir);
    r.fileName = std::move(name);
    return r;
}

// The server answers on its own thread, while the client's callbacks are driven by rt.step() on
// the test's thread. A test therefore has to keep pumping to see an answer.
struct HttpTest : ::testing::Test {
    platform::Runtime rt{{.manualClock = true}};
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // 3 << 20 is 3 * 1,048,576 = 3,145,728 bytes. The download test compares both the file size
    // and the last progress report with it.
    std::string big = std::string(3 << 20, 'x');
    // The random suffix keeps runs apart. Nothing in the fixture creates the directory, so the
    // download test also relies on the client making it.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("orv-http-" + std::to_string(std::random_device{}()));

    void SetUp() override {
        // One request per connection: no idle keep-alive connection holds a server worker when
        // TearDown() wants to stop.
        server.set_keep_alive_max_count(1);
        // In seconds; bounds how long a worker can hang on a client that cancelled or gave up.
        server.set_read_timeout(1);
        server.set_write_timeout(1);
        // The parts are joined by single spaces even when empty, so a GET without X-Test or body
        // answers "GET" and two spaces.
        server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + req.get_header_value("X-Test") + " " + req.body, "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + req.get_header_value("Content-Type") + " " + req.body, "text/plain");
        });
        server.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(big, "application/octet-stream");
        });
        // Slower than the 200 ms limit in the timeout test, so that request has to fail before
        // this answer is sent.
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            res.set_content("late", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // Binding comes before the thread starts, so the port is known and url() is usable as soon
        // as SetUp() returns.
        port = server.bind_to_any_port("127.0.0.1");
        // The wait below makes sure that the server accepts requests before a test sends one, and
        // that stop() meets a running server.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // listen_after_bind() returns once the server is stopped, so stop() has to come before
        // join(). Both come before the members that the handlers read are destroyed.
        server.stop();
        thread.join();
        std::filesystem::remove_all(dir);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // Steps the runtime until done() holds and returns false at the deadline. The deadline uses
    // the real clock because the runtime's own is manual. With a condition that stays false it
    // simply runs the loop for ms milliseconds.
    bool pump(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            rt.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(HttpTest, RequestsCarryMethodHeadersAndBodyAndAnswerFromTheLoop) {
    struct Case {
        std::string method, path;
        platform::HttpHeaders headers;
        std::string body, expected;
    };
    const std::vector<Case> cases = {
        {"POST", "/echo", {{"Content-Type", "application/x-www-form-urlencoded"}}, R"({"a":1})",
         R"(POST application/x-www-form-urlencoded {"a":1})"},
        {"GET", "/echo", {{"X-Test", "h"}}, "", "GET h "},
    };
    // Sized up front, so the callbacks can write to their own slot by index in whatever order the
    // answers come.
    std::vector<platform::HttpResponse> answers(cases.size());
    std::vector<int> counts(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        platform::HttpRequest r = req(cases[i].method, url(cases[i].path));
        r.headers = cases[i].headers;
        r.body = cases[i].body;
        // The index is captured by value: the loop variable is gone by the time the callback runs.
        platform::http().request(r, [&, i](const platform::HttpResponse& a) {
            answers[i] = a;
            ++counts[i];
        });
    }
    EXPECT_EQ(counts, std::vector<int>(cases.size(), 0));  // nothing before the loop runs
    // Waits for the client to have no active request rather than for the callbacks, so a request
    // that stayed registered after its answer would fail here.
    ASSERT_TRUE(pump([&] { return platform::http().activeCount() == 0; }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Exactly one callback per request; the counter would show a repeated one as 2.
        EXPECT_EQ(counts[i], 1);
        EXPECT_FALSE(answers[i].isError) << answers[i].errorMessage;
        EXPECT_EQ(answers[i].status, 200);
        EXPECT_EQ(answers[i].body, cases[i].expected);
    }
}

// The HTTP library is opened on a thread of its own when the first client is made (this test's
// process makes none before): a request asked for while it loads starts once it is ready, also
// when the next request is asked for before any poll has seen it ready.
TEST_F(HttpTest, RequestsAskedForWhileTheLibraryLoadsAnswerWithThoseAskedForAfter) {
    std::map<std::string, platform::HttpResponse> answers;
    platform::http().request(req("GET", url("/echo")), [&](const auto& a) { answers["before"] = a; });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // loaded by now, and not polled
    platform::http().request(req("POST", url("/echo")), [&](const auto& a) { answers["after"] = a; });
    ASSERT_TRUE(pump([&] { return answers.size() == 2; })) << answers.size() << " of 2 answered";
    EXPECT_EQ(answers["before"].body, "GET  ");
    // The request sets no Content-Type, so the form type in the answer is the client's default for
    // a POST. The trailing space stands before the empty body.
    EXPECT_EQ(answers["after"].body, "POST application/x-www-form-urlencoded ");
    EXPECT_EQ(platform::http().activeCount(), 0u);
}

TEST_F(HttpTest, TimeOutAndCancelAndRefusal) {
    platform::HttpResponse timedOut, refused;
    bool cancelledCalled = false;
    int done = 0;
    // The limit of 200 ms runs out while the handler still sleeps for 800 ms.
    platform::http().request(req("GET", url("/slow"), 200), [&](const auto& a) { timedOut = a; ++done; });
    const auto cancelled = platform::http().request(req("GET", url("/slow")), [&](const auto&) { cancelledCalled = true; });
    // Expects nothing to listen on port 1, so the connection is refused and reported through the
    // callback like other failures.
    platform::http().request(req("GET", "http://127.0.0.1:1/none"), [&](const auto& a) { refused = a; ++done; });
    // The first cancel finds the request and the second does not, as a cancelled id is forgotten
    // at once, before the loop has run.
    EXPECT_TRUE(platform::http().cancel(cancelled));
    EXPECT_FALSE(platform::http().cancel(cancelled));
    ASSERT_TRUE(pump([&] { return done == 2; }));
    EXPECT_TRUE(timedOut.isError);
    EXPECT_TRUE(refused.isError);
    EXPECT_FALSE(refused.errorMessage.empty());
    pump([] { return false; }, 100);
    EXPECT_FALSE(cancelledCalled);
    // An unsupported method is a caller's mistake and throws from request() itself, whereas the
    // unsupported scheme below is reported through the callback.
    EXPECT_THROW(platform::http().request(req("PUT", url("/echo")), {}), std::invalid_argument);
    platform::HttpResponse otherScheme;
    platform::http().request(req("GET", "file:///etc/passwd"), [&](const auto& a) { otherScheme = a; ++done; });
    ASSERT_TRUE(pump([&] { return done == 3; }));
    EXPECT_TRUE(otherScheme.isError);
    // A local file must not come back as a body, even beside an error.
    EXPECT_TRUE(otherScheme.body.empty());
}

TEST_F(HttpTest, DownloadReportsProgressAndLeavesOnlyFinishedFiles) {
    std::vector<platform::DownloadProgress> progress;
    platform::DownloadResult result, missing;
    int done = 0;
    platform::http().download(into(url("/big"), dir, "bundle.bin"), [&](const auto& p) { progress.push_back(p); },
                              [&](const auto& r) { result = r; ++done; });
    // The progress callback is optional; an empty one is passed here.
    platform::http().download(into(url("/missing"), dir, "missing.bin"), {}, [&](const auto& r) { missing = r; ++done; });
    ASSERT_TRUE(pump([&] { return done == 2; }));
    ASSERT_FALSE(result.isError) << result.errorMessage;
    EXPECT_EQ(result.path, dir / "bundle.bin");
    EXPECT_EQ(std::filesystem::file_size(dir / "bundle.bin"), big.size());
    ASSERT_FALSE(progress.empty());
    // The last report has to cover the whole file, so a progress bar driven by it ends full.
    EXPECT_EQ(progress.back().bytesTransferred, big.size());
    // Equal neighbours are allowed, since a report may come without new bytes; a step back is not.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i].bytesTransferred, progress[i - 1].bytesTransferred);
    EXPECT_TRUE(missing.isError);
    EXPECT_EQ(missing.status, 404);
    // The error page of the 404 must be left neither under the final name nor under the ".part"
    // name.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.bin.part"));

    // Cancelled in its first progress report: no callback after, no file left.
    bool finished = false;
    // The progress callback reads id by reference, so this relies on no report arriving before
    // download() has returned and id is assigned.
    platform::Http::RequestId id = 0;
    id = platform::http().download(into(url("/big"), dir, "second.bin"), [&](const auto&) { platform::http().cancel(id); },
                                   [&](const auto&) { finished = true; });
    // Neither callback will signal the end of a cancelled download, so the active count is what
    // tells that it is over.
    ASSERT_TRUE(pump([&] { return platform::http().activeCount() == 0; }));
    pump([] { return false; }, 100);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(std::filesystem::exists(dir / "second.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir / "second.bin.part"));
    // A file name that leads out of the directory is refused at the call, before any transfer
    // starts.
    EXPECT_THROW(platform::http().download(into(url("/big"), dir, "../escape.bin"), {}, {}), std::invalid_argument);
}

TEST_F(HttpTest, ANewRuntimeGetsAFreshClient) {
    platform::Http* first = &platform::http();
    int done = 0;
    {
        // While this second runtime lives, http() serves it, so inner.step() has to deliver the
        // answer. pump() steps rt and cannot be used here.
        platform::Runtime inner{{.manualClock = true}};
        platform::http().request(req("GET", url("/echo")), [&](const auto&) { ++done; });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (done == 0 && std::chrono::steady_clock::now() < end) {
            inner.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(done, 1);
    }
    (void)first;
    // With the inner runtime gone, http() must work for rt again: done goes from 1 to 2 by
    // stepping rt.
    platform::http().request(req("GET", url("/echo")), [&](const auto&) { ++done; });
    ASSERT_TRUE(pump([&] { return done == 2; }));
}

}  // namespace
