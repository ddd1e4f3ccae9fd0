/*
 * Chooses between logging in at once and handing the login to the main scene as a callback. The
 * login closure holds the lobby weakly, so one that runs after the lobby is gone does nothing.
 */
#include "lobby/controller/Intro.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "gameconfig.h"
#include "lobby/controller/Account.h"
#include "lobby/view/scene/Main.h"
#include "platform/engine/Engine.h"
#include "platform/system/Files.h"

namespace lobby::controller {

bool Intro::isFirstStart() const {
    // Checked before the file is read, since Engine::current() is used only once an engine is
    // known to exist.
    if (gameconfig().isEnterpriseBuild || !platform::Engine::exists()) return true;
    const auto kept = platform::Engine::current().files().readText(Account::IDENTIFIER_FILE, platform::Directory::Documents);
    return !kept || kept->empty();
}

void Intro::start() {
    auto lobbyApp = core::lobbyApplication();
    // Without an engine (logic runs) there is no device to log in.
    if (!lobbyApp || !platform::Engine::exists()) return;
    std::weak_ptr<core::Application> weakApp = lobbyApp;
    auto login = [weakApp] {
        auto app = weakApp.lock();
        if (auto account = app ? app->getController<Account>("account") : nullptr) account->login();
    };
    if (!isFirstStart()) {
        login();
        return;
    }
    auto main = std::dynamic_pointer_cast<view::scene::Main>(lobbyApp->view->getScene("main"));
    // Without this scene nothing would run the callback, so the login happens directly.
    if (!main) {
        login();
        return;
    }
    main->playVantorelLogo(login);
}

}  // namespace lobby::controller
