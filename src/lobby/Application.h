#pragma once
// The lobby application ("lobby"): server look-up, the init chain of its controllers and the wait
// for the mandatory download before its "main" scene.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Application.h"
#include "loca/Loca.h"

namespace lobby {

class Application : public core::Application {
public:
    static constexpr const char* NAME = "lobby";

    static std::shared_ptr<Application> create();

    // The look-up error text when the translation has none.
    static constexpr const char* LOOKUP_ERROR_FALLBACK =
        "No version #version server available for '#environment'. Please contact support.";
    // The lobby error text when the translation has none.
    static constexpr const char* LOBBY_ERROR_FALLBACK = "Lobby error (#version #environment). Please contact support.";
    // The no-connection text when the translation has none.
    static constexpr const char* NO_CONNECTION_FALLBACK = "Can't connect to server.\nPlease check your connection.";

    // With lobbyUrl in the build configuration, points the lobby connection at it and runs the init
    // chain; otherwise asks the look-up server for it first. While a look-up is on its way a
    // further init does nothing, so only one init chain runs at a time.
    void init() override;
    // Also supersedes a look-up on its way: its answer is ignored.
    void destroy(Callback onComplete) override;
    bool isLookingUp() const { return lookUpPending_; }
    // Whatever the reload flag, re-validates the client version; onComplete runs only when the
    // version is accepted and no maintenance is due.
    void resumeApplication(bool reloadData, Callback onComplete) override;

    // The lobby's translation of (category, key) with its placeholders filled; the built-in text
    // while the table lacks it, "*" key "*" without either.
    static std::string translate(const std::string& category, const std::string& key,
                                 const nlohmann::json& params = nullptr);
    // The client's own text, in its default language, for what can show before (or without) the
    // server's translations: the no-connection and maintenance screens, the update alert, the
    // new-player scene, the download and reload screens.
    static std::optional<std::string> builtInText(const std::string& category, const std::string& key);
    // The lobby's translation with placeholders, or the fallback filled with them.
    std::string translate(const std::string& category, const std::string& key, const nlohmann::json& params,
                          const std::string& fallbackText) const;
    // Shows the "error" scene with the message; with `retry` a button there restarts the client.
    void showError(const std::string& source, const std::string& message, bool retry);
    // The lobby's error text on the "error" scene with a restart: where a failed init chain of
    // either application ends.
    void showFailure(const std::string& source);
    // Registers the lobby's scenes, models and controllers under their module paths.
    static void registerClasses();

    // The lobby's translations; none without an engine (logic tests), where keys stay untranslated.
    std::shared_ptr<loca::Loca> loca;

protected:
    Application();
    void afterInit() override;
    void initLocalisation(Callback callback) override;
    // The error scene with its retry.
    void initFailed(const std::string& step) override;

private:
    void runInitChain();
    // {version, environment} of the build configuration.
    static nlohmann::json versionPlaceholders();

    // Each look-up counts up; an answer of an earlier one is ignored.
    std::uint64_t lookUpRun_ = 0;
    bool lookUpPending_ = false;
};

}  // namespace lobby
