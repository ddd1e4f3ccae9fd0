/*
 * Builds an animator layout whose buttons call back into the scene. A press on start switches both
 * buttons off and then goes one of three ways: to the login overlay, to an account creation, or to
 * the "dev" scene. The answer to the creation comes back through showRefusal, which shows a text
 * and switches the buttons on again. These steps work on the layout, so onCreate has to come
 * first.
 */
#include "lobby/view/scene/New.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "core/widget/Button.h"
#include "gameconfig.h"
#include "lobby/Application.h"
#include "lobby/controller/Account.h"
#include "lobby/model/Config.h"
#include "lobby/view/component/Elements.h"
#include "platform/display/Display.h"

namespace lobby::view::scene {

void New::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    const auto& display = platform::Display::current();
    const double w = display.contentWidth();
    // The scene holds the layout and the layout gets these handlers; a shared pointer in them
    // would let the two keep each other alive.
    std::weak_ptr<New> weak = std::static_pointer_cast<New>(shared_from_this());
    core::animator::DataBinding binding;
    binding["startButton"] = {{"buttonText", Application::translate("splashNew", "start")},
                              {"onPress", std::function<void()>([weak] {
                                   if (auto self = weak.lock()) self->start();
                               })}};
    binding["loginButton"] = {{"buttonText", Application::translate("login", "submitButton")},
                              {"onPress", std::function<void()>([weak] {
                                   if (auto self = weak.lock()) self->openLogin(true);
                               })}};
    // The background offset centres a width of 1367: at w = 1167 it is -100, so 100 units hang
    // over on each side.
    binding["global"] = {{"backgroundX", (w - 1367) / 2}, {"buttonsX", w / 2 - 270}, {"betaX", w / 2 - 200}};
    layout = core::animator::Animator::create(LAYOUT, std::move(binding));
    view()->insert(layout);
    if (getModel<model::Config>("config")->isBeta) layout->startEffectGroup("beta");
}

void New::deactivateButtons() {
    // An object that is not a Button casts to null and is passed over.
    for (const char* name : {"startButton", "loginButton"})
        if (auto button = std::dynamic_pointer_cast<core::widget::Button>(layout->getDisplayObject(name))) button->deactivate();
    // The text is only hidden, so that showRefusal can use the same object again.
    if (refusal) refusal->isVisible = false;
}

void New::showRefusal(const nlohmann::json& response) {
    const nlohmann::json* errors = nullptr;
    if (response.is_object() && response.contains("result") && response["result"].is_object() &&
        response["result"].contains("errors") && response["result"]["errors"].is_array())
        errors = &response["result"]["errors"];
    // Only the first error counts: errors ["a", "b"] give "a"; an empty list, a first entry that
    // is no string or a response of another shape gives "unknown".
    const std::string code = errors && !errors->empty() && (*errors)[0].is_string() ? (*errors)[0].get<std::string>() : "unknown";
    auto lobbyApp = std::dynamic_pointer_cast<Application>(app());
    // The code is the key in the category "create"; the general "createFailed" text, with the code
    // filled in, goes along as the fallback. Without a lobby application the bare code is shown.
    const std::string text = lobbyApp ? lobbyApp->translate("create", code, {{"code", code}},
                                                            Application::translate("splashNew", "createFailed", {{"code", code}}))
                                      : code;
    // The text object is made at the first refusal and reused later, so that refusals do not pile
    // up in the view.
    if (!refusal) {
        const auto& display = platform::Display::current();
        refusal = component::text(text, "header3", "beige", display.contentWidth() - 80);
        refusal->x = 40;
        refusal->y = REFUSAL_Y;
        view()->insert(refusal);
    } else {
        refusal->setText(text, true);
    }
    refusal->isVisible = true;
    // Undoes deactivateButtons, so that the player can try again.
    for (const char* name : {"startButton", "loginButton"})
        if (auto button = std::dynamic_pointer_cast<core::widget::Button>(layout->getDisplayObject(name))) button->activate();
}

void New::openLogin(bool hasPassword) {
    auto gameApp = core::gameApplication();
    // Without a game application or the overlay's module the call has no effect.
    if (!gameApp || !core::helper::isModuleAvailable(std::string("game.view.overlay.") + LOGIN_OVERLAY)) return;
    core::application::layer::OverlayOptions options;
    nlohmann::json loca = {{"title", {{"category", "login"}, {"key", "titleLogin"}}}};
    // The overlay gets category and key pairs here, not finished texts; the description is added
    // only for the way without a password.
    if (!hasPassword) loca["description"] = {{"category", "login"}, {"key", "descriptionCreate"}};
    options.params = {{"loca", loca}, {"email", {{"hasPassword", hasPassword}}}};
    gameApp->view->showOverlay(LOGIN_OVERLAY, std::move(options));
}

void New::start() {
    // Comes before every branch, so that a second press cannot start a second creation while the
    // first is under way.
    deactivateButtons();
    auto lobbyApp = app();
    if (!lobbyApp) return;
    if (getModel<model::Config>("config")->isBeta) {
        openLogin(false);
        return;
    }
    if (gameconfig().defaultRound) {
        std::weak_ptr<New> weak = std::static_pointer_cast<New>(shared_from_this());
        if (auto account = lobbyApp->getController<controller::Account>("account"))
            account->createAccount([weak](const nlohmann::json& response) {
                // The answer can arrive after the scene has gone or its layout was removed; then
                // there is nothing left to show it on.
                if (auto self = weak.lock(); self && self->layout && !self->layout->isRemoved()) self->showRefusal(response);
            });
        return;
    }
    core::application::view::RedirectOptions options;
    options.params = {{"initialCreate", true}};
    lobbyApp->view->redirect("dev", std::move(options));
}

}  // namespace lobby::view::scene
