#pragma once
// The lobby application ("lobby"): server look-up, the init chain of its controllers and the wait
// for the mandatory download before its "main" scene.
#include <memory>
#include <string>

#include "core/Application.h"
#include "loca/Loca.h"

namespace lobby {

class Application : public core::Application {
public:
    static constexpr const char* NAME = "lobby";

    static std::shared_ptr<Application> create();

    // With lobbyUrl in the build configuration, points the lobby connection at it and runs the init
    // chain; otherwise asks the look-up server for it first.
    void init() override;
    // Whatever the reload flag, re-validates the client version; onComplete runs only when the
    // version is accepted and no maintenance is due.
    void resumeApplication(bool reloadData, Callback onComplete) override;

    // The lobby's translation of (category, key).
    static std::string translate(const std::string& category, const std::string& key);
    // Registers the lobby's scenes, models and controllers under their module paths.
    static void registerClasses();

    // The lobby's translations; none without an engine (logic tests), where keys stay untranslated.
    std::shared_ptr<loca::Loca> loca;

protected:
    Application();
    void afterInit() override;
    void initLocalisation(Callback callback) override;

private:
    void runInitChain();
};

}  // namespace lobby
