/*
 * Logs the device into an account by e-mail and password, or links just an e-mail address when the
 * params announce no password. The params and the closed-beta state choose the fields and buttons
 * when the popup is created. Each check then ends in one shared step that sets the buttons:
 * outside the beta at once from the address's form, in the beta when the server's answer arrives.
 * If that answer says the address already has an account, the popup closes and opens again with a
 * password field. The submitting flag keeps the submit button off during a request.
 */
#include "game/view/overlay/settings/account/Login.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/model/Config.h"
#include "game/model/Translate.h"
#include "game/view/overlay/settings/account/Validity.h"
#include "lobby/controller/Application.h"

namespace game::view::overlay::settings::account {

ORV_REGISTER_CLASS("game.view.overlay.settings.account.Login", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Login>(); });

namespace {
// A refusal whose code the lobby's table has no text for.
constexpr const char* LOGIN_REFUSED = "The login failed. Please check your e-mail address and password.";
constexpr double LINE_SCALE = 0.7, LINE_PITCH = 105;

// Turns a {category, key} record into its text. A missing or malformed record gives an empty
// string, which the description code takes as nothing to show.
std::string locaText(const nlohmann::json& record) {
    if (!record.is_object() || !record.contains("category") || !record.contains("key") || !record["category"].is_string() ||
        !record["key"].is_string())
        return "";
    return lobbyText(record["category"].get<std::string>(), record["key"].get<std::string>());
}

// Gives a shared null value when the record is no object or lacks the key, so lookups can be
// nested without checks between them. The result is a reference into the record, which therefore
// has to outlive it.
const nlohmann::json& member(const nlohmann::json& record, const char* key) {
    static const nlohmann::json none;
    if (!record.is_object()) return none;
    auto it = record.find(key);
    return it == record.end() ? none : *it;
}

// The game's configuration model exists while a character is played.
bool inGame() {
    auto game = core::gameApplication();
    return game && game->getModel<model::Config>("config") != nullptr;
}
}  // namespace

Login::Login() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = true;
    options.closeOnTapEmpty = false;
}

void Login::onCreate(OverlayEvent& event) {
    const auto& emailParams = member(event.params, "email");
    // The type is tested first because get<bool>() throws on a value that isn't a boolean;
    // anything but a true boolean means no password field.
    hasPassword = member(emailParams, "hasPassword").is_boolean() && member(emailParams, "hasPassword").get<bool>();
    beta = isClosedBeta();
    // The height and close button are settled before the base class's onCreate, so that it already
    // works with the final options.
    options.height = hasPassword ? HEIGHT_WITH_PASSWORD : HEIGHT;
    options.closeButton = !beta;
    PapyrusPopup::onCreate(event);
}

std::optional<std::string> Login::getTitle(const nlohmann::json& p) { return locaText(member(member(p, "loca"), "title")); }

std::shared_ptr<platform::Group> Login::createContent() {
    auto group = PapyrusPopup::createContent();
    const double cw = options.contentWidth;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<Login>(weak.lock()); };
    auto recheck = [self] {
        if (auto s = self()) s->check();
    };
    double y = -10;
    const std::string description = locaText(member(member(params, "loca"), "description"));
    if (!description.empty()) {
        auto text = core::widget::Text::create(description, {.width = cw, .height = 36, .fontSize = "header4", .fontColor = "black",
                                                             .horizontalAlign = "center"});
        text->y = y;
        group->insert(text);
        // Moves the fields down to make room: the e-mail line then starts at 26 instead of -10.
        y += 36;
    }
    const auto& address = member(member(params, "email"), "address");
    email = element::account::InputLine::create(lobbyText("login", beta ? "email_info_beta" : "email_info"),
                                                {.text = address.is_string() ? address.get<std::string>() : "",
                                                 .type = "email",
                                                 .placeholder = lobbyText("login", "email"),
                                                 .onFocusLost = recheck});
    // Centres a line at its scaled width and advances y, so the order of the calls is the order on
    // screen.
    auto place = [&](const std::shared_ptr<element::account::InputLine>& line) {
        line->xScale = line->yScale = LINE_SCALE;
        line->x = (cw - element::account::InputLine::WIDTH * LINE_SCALE) / 2;
        line->y = y;
        y += LINE_PITCH;
        group->insert(line);
    };
    place(email);
    if (hasPassword) {
        std::optional<int> maxLength;
        // The limit is set only while a character is played; otherwise the field gets no maximum.
        if (inGame()) maxLength = passwordLimits().max;
        password = element::account::InputLine::create(lobbyText("login", beta ? "password_info_beta" : "password_info"),
                                                       {.type = "password",
                                                        .maxLength = maxLength,
                                                        .placeholder = lobbyText("login", "password"),
                                                        .onFocusLost = recheck});
        place(password);
        if (beta) {
            auto info = core::widget::Text::create(lobbyText("login", "beta_information"),
                                                   {.width = cw, .height = 30, .fontSize = "info", .fontColor = "black",
                                                    .horizontalAlign = "center"});
            // y has already moved past the password line, so this steps back into the gap below
            // it: without a description y is 200 here and the text sits at 170.
            info->y = y - 30;
            group->insert(info);
        }
    }
    submitButton = element::button::Text::create({.text = lobbyText("login", "submitButton"), .onPress = [self] {
                                                      if (auto s = self()) s->submit();
                                                  }});
    const double buttonY = options.contentHeight - submitButton->contentHeight() + 20;
    submitButton->y = buttonY;
    if (hasPassword) {
        resetButton = element::button::Text::create({.color = "red", .text = lobbyText("login", "resetPassword"), .onPress = [self] {
                                                         if (auto s = self()) s->resetPassword();
                                                     }});
        // Centres the two buttons as one block. With a content width of 600 and buttons 200 and
        // 150 wide, the row is 380, so reset starts at 110 and submit at 340, leaving 110 free on
        // both sides.
        const double row = resetButton->contentWidth() + BUTTON_GAP + submitButton->contentWidth();
        resetButton->x = (cw - row) / 2;
        resetButton->y = buttonY;
        submitButton->x = resetButton->x + resetButton->contentWidth() + BUTTON_GAP;
        group->insert(resetButton);
    } else {
        submitButton->x = (cw - submitButton->contentWidth()) / 2;
    }
    group->insert(submitButton);
    // Has to follow the inserts: the button states are set on the finished form, and the reset
    // button is skipped while it has no parent.
    check();
    return group;
}

// Clears the e-mail's marks first, so an empty address, or one still waiting for the beta answer,
// shows neither icon nor error.
void Login::check() {
    email->clearIcon();
    email->showError(std::nullopt);
    const std::string address = email->getValue();
    if (!beta) {
        const bool valid = isValidEmail(address);
        if (!address.empty()) {
            email->showIcon(valid);
            if (!valid) email->showError(lobbyText("login", "invalid_email"));
        }
        applyStates(valid, std::nullopt);
        return;
    }
    if (address.empty()) {
        applyStates(false, std::nullopt);
        return;
    }
    auto lobby = core::lobbyApplication();
    auto application = lobby ? lobby->getController<lobby::controller::Application>("application") : nullptr;
    if (!application) return;
    // Numbers this request so that a late answer can't overwrite a newer one: if checks 1 and 2
    // are both under way, the counter is 2 and the answer to 1 is dropped whenever it arrives.
    const int ticket = ++betaCheck;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    application->checkClosedBetaEmail(address, [weak, ticket](const nlohmann::json& answer) {
        auto self = std::static_pointer_cast<Login>(weak.lock());
        if (!self || self->isRemoved() || ticket != self->betaCheck) return;
        // value() throws on anything but an object, hence the test before it; an answer of another
        // kind counts as not valid.
        const bool valid = answer.is_object() && answer.value("valid", false);
        self->email->showIcon(valid);
        if (!valid) self->email->showError(lobbyText("login", "invalid_noBetaAccount"));
        self->applyStates(valid, answer);
    });
}

// Sets the reset button from the e-mail alone, and the submit button from the e-mail, the password
// and the submitting flag. The answer is passed only after a closed-beta check; the other callers
// give nullopt.
void Login::applyStates(bool emailValid, const std::optional<nlohmann::json>& betaAnswer) {
    // Once a reset was requested the button has been taken off the display and is left alone.
    if (resetButton && resetButton->parent()) {
        if (emailValid) resetButton->activate();
        else resetButton->deactivate();
    }
    // Stays true when there is no password field, so that the e-mail alone decides.
    bool passwordValid = true;
    if (password) {
        const std::string value = password->getValue();
        const auto limits = passwordLimits();
        if (value.empty()) {
            passwordValid = false;
            password->clearIcon();
            password->showError(std::nullopt);
        } else {
            // A password of exactly the minimum length passes; an empty one was handled above and
            // shows no error.
            passwordValid = value.size() >= static_cast<std::size_t>(limits.min);
            password->showIcon(passwordValid);
            password->showError(passwordValid ? std::nullopt
                                              : std::optional<std::string>(model::translate(
                                                    "error", "textLength", {{"minLength", limits.min}, {"maxLength", limits.max}})));
        }
    }
    if (emailValid && passwordValid && !submitting) submitButton->activate();
    else submitButton->deactivate();
    // The address already belongs to an account, so the form is swapped for one asking for its
    // password. Requiring that no password field exists keeps the reopened popup from replacing
    // itself again.
    if (beta && betaAnswer && betaAnswer->is_object() && betaAnswer->value("hasAccount", false) && !password) {
        auto game = core::gameApplication();
        if (!game || !game->view) return;
        core::application::layer::OverlayOptions next;
        next.params = {{"loca", {{"title", {{"category", "login"}, {"key", "titleLogin"}}},
                                 {"description", {{"category", "login"}, {"key", "descriptionCreate"}}}}},
                       {"email", {{"hasPassword", true}, {"address", email->getValue()}}}};
        // The next popup opens only when this one has finished hiding. The callback owns a copy of
        // the options, with the address already read, and so needs nothing from this popup by
        // then.
        game->view->hideOverlay({.onComplete = [next] {
            if (auto g = core::gameApplication(); g && g->view) g->view->showOverlay("settings.account.Login", next);
        }});
    }
}

// The presence of the password field picks the request: with it the device is linked, without it
// the address alone is sent.
void Login::submit() {
    auto account = lobbyAccount();
    if (!account || submitting) return;
    submitting = true;
    submitButton->deactivate();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    if (password) {
        account->linkDevice(email->getValue(), password->getValue(), {}, [weak](const std::string& code) {
            if (auto self = std::static_pointer_cast<Login>(weak.lock()); self && !self->isRemoved()) self->refused(code);
        });
    } else {
        // A refusal shows nothing; the form takes another submission.
        account->linkBetaEmail(email->getValue(), {}, [weak](const std::string&) {
            auto self = std::static_pointer_cast<Login>(weak.lock());
            if (!self || self->isRemoved()) return;
            self->submitting = false;
            self->submitButton->activate();
        });
    }
}

// Ends the submission and marks the fields that exist. LOGIN_REFUSED goes along as the text for a
// code without a translation.
void Login::refused(const std::string& code) {
    submitting = false;
    submitButton->activate();
    email->showIcon(false);
    email->showError(lobbyCodeText("login", code, "", LOGIN_REFUSED));
    if (password) password->showIcon(false);
}

// Works once per popup: the button is removed below, and a button without a parent ends the call
// here. The instructions take its place.
void Login::resetPassword() {
    if (!resetButton || !resetButton->parent()) return;
    const std::string address = email->getValue();
    if (auto account = lobbyAccount()) account->recoverPassword(address);
    // The parent and the button's right edge are taken before the removal, since the button has no
    // parent afterwards.
    auto group = resetButton->parent();
    const double right = resetButton->x + resetButton->contentWidth(), y = resetButton->y;
    resetButton->removeSelf();
    resetInstructions = core::widget::Text::create(lobbyText("login", "resetInstructions", {{"email", address}}),
                                                   {.width = 300, .height = 70, .multiline = true, .fontSize = "text",
                                                    .fontColor = "green", .horizontalAlign = "right"});
    // Lines up the 300 wide text with the button's former right edge: a button at 110 and 200 wide
    // ended at 310, so the text starts at 10.
    resetInstructions->x = right - 300;
    resetInstructions->y = y - 10;
    group->insert(resetInstructions);
}

}  // namespace game::view::overlay::settings::account
