// The client program: the command line, the engine, then either the start-up of the lobby and the
// game or a development scene by name.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DevScenes.h"
#include "Startup.h"
#include "connection/Connection.h"
#include "connection/LookUpServer.h"
#include "connection/Server.h"
#include "core/AssetLoader.h"
#include "game/view/scene/dev/Overlaps.h"
#include "gameconfig.h"
#include "platform/engine/Engine.h"

#ifndef ORV_VERSION
// Stands in only when the build defines no value of its own.
#define ORV_VERSION "1.00.0"
#endif
#ifndef ORV_BUILDNUMBER
#define ORV_BUILDNUMBER "RC-3"
#endif

namespace {

GameConfig configFrom(const ClientOptions& o) {
    GameConfig c;
    c.environment = o.environment;
    c.version = ORV_VERSION;
    c.buildnumber = ORV_BUILDNUMBER;
    c.lookUpServerUrl = o.lookupUrl;
    // An empty option keeps the default that GameConfig brings; the look-up address above is taken
    // over even when empty.
    if (!o.lobbyUrl.empty()) c.lobbyUrl = o.lobbyUrl;
    return c;
}

}  // namespace

// Returns 0 on success, 1 for an exception or a failed screenshot, and 2 for a command line or a
// development scene that is refused. Help and the scene list end before an engine is made.
int main(int argc, char** argv) {
    CommandLineResult cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!cl.error.empty()) {
        std::fprintf(stderr, "orvantis: %s", cl.error.c_str());
        return 2;
    }
    const ClientOptions& o = cl.options;
    if (o.help) {
        std::fputs(commandLineUsage().c_str(), stdout);
        return 0;
    }
    if (o.listScenes) {
        for (const auto& name : devSceneNames()) std::cout << name << "\n";
        for (const auto& name : gameDevSceneNames()) std::cout << name << " (in the running game)\n";
        return 0;
    }
    try {
        platform::EngineOptions eo;
        eo.headless = o.headless;
        // No window, no sound card needed: headless runs are silent unless told otherwise.
        if (o.headless && !std::getenv("SDL_AUDIODRIVER")) eo.audioDriver = "dummy";
        eo.resourceDir = o.resourceDir;
        eo.dataRoot = o.dataDir;
        if (o.locale) eo.device.locale = *o.locale;
        platform::Engine engine(eo);

        // Declared after the engine, so that it is also destroyed before it when an exception
        // leaves the block.
        std::shared_ptr<Startup> startup;
        // Scenes that need the running game take the other branch and are handed over as the start
        // scene; the rest open without the client's start-up.
        if (o.scene && !isGameDevScene(*o.scene)) {
            core::AssetLoader::installForCurrentEngine();
            std::string error;
            if (!openDevScene(engine, *o.scene, &error)) {
                std::fprintf(stderr, "orvantis: %s\n", error.c_str());
                return 2;
            }
        } else {
            GameConfig config = configFrom(o);
            if (o.scene) config.startScene = *o.scene;
            // Certificates and TLS are set before startClient, so that they are in place for any
            // connection it opens.
            if (o.caFile) {
                connection::lobby().server.setCaFile(*o.caFile);
                connection::game().server.setCaFile(*o.caFile);
                connection::lookUpServer().server.setCaFile(*o.caFile);
            }
            connection::combat().setTls(config.sslEnabled, o.caFile.value_or(""));
            connection::push().setTls(config.sslEnabled, o.caFile.value_or(""));
            startup = startClient(engine, config);
        }
        engine.run(o.runMs ? *o.runMs : -1);
        int rc = 0;
        // Taken after the run but before the applications go, while their display objects still
        // exist.
        if (o.screenshot) {
            std::string error;
            if (!engine.saveScreenshot(*o.screenshot, &error)) {
                std::fprintf(stderr, "orvantis: screenshot: %s\n", error.c_str());
                // Only noted, not returned at once, so that the overlap report and the ordered
                // shutdown below still run.
                rc = 1;
            }
        }
        // Findings are printed only; they do not change the exit code.
        if (o.overlaps) {
            const auto& display = engine.display();
            for (const auto& f : game::view::scene::dev::findOverlaps(display.stage(), display.contentWidth(), display.contentHeight()))
                std::printf("overlap: %s\n", f.describe().c_str());
        }
        // The applications go first, then the socket connections (with their sockets and the
        // I/O context), then the engine.
        startup.reset();
        connection::endServers();
        return rc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvantis: %s\n", e.what());
        return 1;
    }
}
