/*
 * Shows a form of three input lines and a submit button, and links an e-mail address and password
 * to the account. Leaving a field runs the check, which redraws the icons and error texts and
 * switches the button. A submit sets a flag that blocks both a second submit and the button's
 * activation by a check, until a refusal clears it. The callbacks reach the popup through a weak
 * pointer, so they do nothing once it is gone.
 */
#include "game/view/overlay/settings/account/Create.h"

#include "core/ClassRegistry.h"
#include "game/view/overlay/settings/account/Validity.h"

namespace game::view::overlay::settings::account {

ORV_REGISTER_CLASS("game.view.overlay.settings.account.Create", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Create>(); });

namespace {
// Each line is drawn at this scale and pitch so that three fit the window.
constexpr double LINE_SCALE = 0.62, LINE_PITCH = 95;
}  // namespace

Create::Create() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = true;
    options.closeOnTapEmpty = false;
}

std::optional<std::string> Create::getTitle(const nlohmann::json&) { return lobbyText("login", "titleCreate"); }

std::shared_ptr<platform::Group> Create::createContent() {
    auto group = PapyrusPopup::createContent();
    const double cw = options.contentWidth;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // The popup owns the fields that store this callback; a strong pointer here would form a cycle
    // and keep the popup alive.
    auto recheck = [weak] {
        if (auto self = std::static_pointer_cast<Create>(weak.lock())) self->check();
    };
    const auto limits = passwordLimits();
    email = element::account::InputLine::create(
        lobbyText("login", "email_info"), {.type = "email", .placeholder = lobbyText("login", "email"), .onFocusLost = recheck});
    password = element::account::InputLine::create(
        lobbyText("login", "password_info"),
        {.type = "password", .maxLength = limits.max, .placeholder = lobbyText("login", "password"), .onFocusLost = recheck});
    confirmation = element::account::InputLine::create(
        lobbyText("login", "confirm_info"),
        {.type = "password", .maxLength = limits.max, .placeholder = lobbyText("login", "confirm"), .onFocusLost = recheck});
    double y = -10;
    for (const auto& line : {email, password, confirmation}) {
        line->xScale = line->yScale = LINE_SCALE;
        // The line's width is scaled before centring, as x is in the parent's units. The three
        // lines land at y -10, 85 and 180.
        line->x = (cw - element::account::InputLine::WIDTH * LINE_SCALE) / 2;
        line->y = y;
        y += LINE_PITCH;
        group->insert(line);
    }
    submitButton = element::button::Text::create({.text = lobbyText("login", "submitButton"), .onPress = [weak] {
                                                      if (auto self = std::static_pointer_cast<Create>(weak.lock())) self->submit();
                                                  }});
    submitButton->x = (cw - submitButton->contentWidth()) / 2;
    submitButton->y = options.contentHeight - submitButton->contentHeight() + 20;
    group->insert(submitButton);
    // Run last, because it uses all three fields and the button; with the fields still empty it
    // leaves the button off.
    check();
    return group;
}

// Both the e-mail and the password are evaluated before the button is decided, so one bad field
// doesn't stop the other from being marked.
void Create::check() {
    // Empty: neither icon nor text; otherwise the icon and, when invalid, the error text.
    auto show = [](element::account::InputLine& line, bool valid, const std::string& error) {
        // An empty field counts as not valid, so it holds the button off without showing an error.
        if (line.getValue().empty()) {
            line.clearIcon();
            line.showError(std::nullopt);
            return false;
        }
        line.showIcon(valid);
        line.showError(valid ? std::nullopt : std::optional<std::string>(error));
        return valid;
    };
    const bool emailValid = show(*email, isValidEmail(email->getValue()), lobbyText("login", "invalid_email"));
    const bool passwordValid =
        show(*password, isValidPassword(password->getValue(), passwordLimits()), lobbyText("login", "invalid_password"));
    // While the password is invalid the confirmation keeps what it showed.
    bool confirmed = false;
    if (passwordValid)
        confirmed = show(*confirmation, confirmation->getValue() == password->getValue(), lobbyText("login", "password_mismatch"));
    if (emailValid && passwordValid && confirmed && !submitting) submitButton->activate();
    else submitButton->deactivate();
}

// Does nothing without an account controller or while a submission is running. The field values
// are sent as they stand; the button state set by the check is what holds back invalid ones.
void Create::submit() {
    auto account = lobbyAccount();
    if (!account || submitting) return;
    submitting = true;
    submitButton->deactivate();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    account->linkEmail(email->getValue(), password->getValue(), {}, [weak](const std::string& code) {
        // The popup can still be referenced after its removal from the display, so both conditions
        // are tested before the fields are touched.
        if (auto self = std::static_pointer_cast<Create>(weak.lock()); self && !self->isRemoved()) self->refused(code);
    });
}

// Reopens the form for another try. The code serves as the key of the text in the "login"
// category.
void Create::refused(const std::string& code) {
    submitting = false;
    submitButton->activate();
    email->showIcon(false);
    email->showError(lobbyText("login", code));
    password->showIcon(false);
}

}  // namespace game::view::overlay::settings::account
