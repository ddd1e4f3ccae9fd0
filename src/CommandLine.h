#pragma once
// The client's command line. Deployment settings default to the build's CMake cache values.
#include <optional>
#include <string>
#include <vector>

struct ClientOptions {
    bool headless = false;
    std::optional<double> runMs;          // quit after this much time
    std::optional<std::string> screenshot;  // PNG of the last frame at exit
    std::string dataDir;                  // root of the documents and caches directories
    std::string resourceDir;              // read-only resources
    std::string lookupUrl;
    std::string lobbyUrl;
    std::string environment;              // live, dev or external
    std::optional<std::string> locale;    // xx_YY
    std::optional<std::string> caFile;    // trusted CA for TLS
    std::optional<std::string> scene;     // development scene to open
    bool listScenes = false;
    bool overlaps = false;                // print the overlap check of the last frame at exit
    bool help = false;
};

struct CommandLineResult {
    ClientOptions options;
    std::string error;  // non-empty: the message to print; exit with code 2
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
std::string commandLineUsage();
// The per-user data folder ($XDG_DATA_HOME/orvantis or ~/.local/share/orvantis).
std::string defaultDataDir();
