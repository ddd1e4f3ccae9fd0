#pragma once
// The build configuration: one table for the whole run. `lobbyUrl` and `defaultRound` are written
// once by the server look-up; every other key stays as built.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct GameConfig {
    std::string environment = "live";   // "live", "dev" or "external"
    std::string version = "1.00.0";
    std::string buildnumber = "RC-3";
    bool isEnterpriseBuild = false;
    bool sslEnabled = false;
    bool cardTilt = true;
    bool achievements = true;
    std::optional<nlohmann::json> defaultRound;  // a world (a number or a text, as the look-up wrote it), or none
    std::optional<std::string> lobbyUrl;      // none: ask the look-up server
    std::string lookUpServerUrl;              // deployment setting
    // The legal pages (the privacy policy lies below it by language) and the maker's contact page.
    std::string legalPagesBaseUrl = "https://legal.tamberlyn.example/";
    std::string contactPageUrl = "https://www.tamberlyn.example/contact";
    // Development: a scene the game opens in place of its first screen (`--scene dev.screens`).
    std::optional<std::string> startScene;

    bool isLive() const { return environment == "live"; }
    bool isDev() const { return environment == "dev"; }
    // The developer performance meter shows in these environments only.
    bool showsPerformanceMeter() const { return environment == "dev" || environment == "external"; }
};

// The installed build configuration. Before installGameconfig() it holds the built-in values.
inline GameConfig& gameconfig() {
    static GameConfig config;
    return config;
}

inline void installGameconfig(const GameConfig& config) { gameconfig() = config; }
