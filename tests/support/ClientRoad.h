#pragma once
// The whole client through its real start-up on the manual clock against a devserver on loopback:
// a data root of its own (removed at the end), the development configuration, starting and
// stopping the client, and what the server received, in the order the client sent it.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "HttpServer.h"
#include "Startup.h"
#include "connection/Server.h"
#include "lobby/controller/Application.h"
#include "platform/scene/SceneManager.h"
#include "support/Pump.h"

namespace testsupport {

// Drops what a start-up installed: the start-up, the suspend-and-resume handler, both applications
// and the global event bus's listeners.
inline void dropStartup(std::shared_ptr<Startup>& startup) {
    startup.reset();
    core::suspendResumeHandler().reset();
    core::lobbyApplication().reset();
    core::gameApplication().reset();
    core::globalEvent().clear();
}

class ClientRoad : public ::testing::Test {
protected:
    // `name` tells the data roots of the test programs apart.
    explicit ClientRoad(const std::string& name)
        : dataRoot(std::filesystem::temp_directory_path() / ("orv-" + name + "-" + std::to_string(::getpid()))) {}

    void SetUp() override {
        std::filesystem::remove_all(dataRoot);
        std::filesystem::create_directories(dataRoot / "documents");
        config.environment = "dev";
        config.version = "1.00.0";
        connection::lobby().setSession("");
        connection::game().setSession("");
        connection::game().setUrl("");
    }
    void TearDown() override {
        stopClient();
        if (server) server->stop();
        std::filesystem::remove_all(dataRoot);
    }

    void startServer(devserver::HttpServerOptions options = {}) {
        server = std::make_unique<devserver::HttpServer>(std::move(options));
        ASSERT_TRUE(server->start());
        config.lookUpServerUrl = server->lookUpBaseUrl();
    }
    // With `drawn` set, the client renders headless (the engine throws without a GL context).
    void startClient() {
        engine = std::make_unique<platform::Engine>(platform::EngineOptions{.graphics = drawn,
                                                                            .headless = drawn,
                                                                            .manualClock = true,
                                                                            .windowWidth = windowWidth,
                                                                            .windowHeight = 768,
                                                                            .resourceDir = ORV_RESOURCE_DIR,
                                                                            .dataRoot = dataRoot,
                                                                            .audioDriver = "dummy",
                                                                            .device = {.locale = "en_US"}});
        startup = ::startClient(*engine, config);
    }
    void stopClient() {
        // A combat socket left open would call into the freed game application.
        if (engine) connection::combat().disconnect();
        dropStartup(startup);
        lobby::controller::Application::removeNoConnectionScreen();
        connection::lobby().setSession("");
        engine.reset();
    }
    void writeIdentifier(const std::string& id) {
        std::ofstream(dataRoot / "documents" / "identifier.txt", std::ios::binary) << id;
    }

    bool pumpUntil(const std::function<bool()>& done, double realMs = 8000, double stepMs = 10) {
        return testsupport::pumpUntil(engine->runtime(), done, realMs, stepMs);
    }
    // Saves the frame as ORV_BINARY_DIR/<dir>/<name>.png and returns the path. The first capture
    // after new text textures can miss them; the second shows the frame.
    std::string saveShot(const std::string& dir, const std::string& name) {
        const std::string folder = std::string(ORV_BINARY_DIR) + "/" + dir;
        std::filesystem::create_directories(folder);
        const std::string png = folder + "/" + name + ".png";
        std::string error;
        EXPECT_TRUE(engine->saveScreenshot(png, &error)) << error;
        EXPECT_TRUE(engine->saveScreenshot(png, &error)) << error;
        return png;
    }
    // Lets answers arrive for a while of real time.
    void settle(double realMs = 300) { pumpUntil([] { return false; }, realMs); }
    std::string scene() const { return engine->scenes().getSceneName("current").value_or(""); }

    // The calls of the methods in `of` from the server's call number `from` on. Requests on parallel
    // connections may arrive in any order: the request ids give the order in which the client sent them.
    std::vector<std::string> methodsSince(std::size_t from, const std::vector<std::string>& of) const {
        std::vector<std::pair<std::int64_t, std::string>> sent;
        const auto calls = server->calls();
        for (std::size_t i = from; i < calls.size(); ++i) {
            const std::string m = calls[i].request.is_object() ? calls[i].request.value("method", "") : "";
            if (std::find(of.begin(), of.end(), m) != of.end()) sent.emplace_back(calls[i].request.value("id", std::int64_t{0}), m);
        }
        std::stable_sort(sent.begin(), sent.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> out;
        for (auto& [id, m] : sent) out.push_back(m);
        return out;
    }
    // The params of the method's last call; null without one.
    nlohmann::json lastParams(const std::string& method) const {
        const auto calls = server->callsOf(method);
        return calls.empty() ? nlohmann::json() : calls.back().request.value("params", nlohmann::json());
    }

    // Writes the drawn screen to `path` (twice: the first frame may still be building) and reads it back.
    void writeScreenshot(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine->saveScreenshot(path, &error)) << error;
        ASSERT_TRUE(engine->saveScreenshot(path, &error)) << error;
        SDL_Surface* s = IMG_Load(path.c_str());
        ASSERT_TRUE(s);
        SDL_FreeSurface(s);
    }
    bool drawn = false;
    int windowWidth = 1365;  // pixels, 768 high
    std::unique_ptr<devserver::HttpServer> server;
    std::filesystem::path dataRoot;
    std::unique_ptr<platform::Engine> engine;
    GameConfig config;
    std::shared_ptr<Startup> startup;
};

}  // namespace testsupport
