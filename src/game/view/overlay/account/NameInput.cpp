/*
 * Lets the player enter a name, checks its length locally and sends it through the lobby account.
 * check decides after each loss of focus whether the button is active, and submit sends the name
 * when the button is pressed. An accepted name updates the game's state and hides the overlay,
 * while a refused one shows its error in the input line.
 */
#include "game/view/overlay/account/NameInput.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/controller/Character.h"
#include "game/model/Checkpoints.h"
#include "game/model/Translate.h"
#include "game/view/overlay/settings/account/Validity.h"

namespace game::view::overlay::account {

ORV_REGISTER_CLASS("game.view.overlay.account.NameInput", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<NameInput>(); });

using settings::account::lobbyText;
using settings::account::lobbyCodeText;

namespace {
// Scale of the input line; positions beside it must use the line's width times this factor.
constexpr double LINE_SCALE = 0.75;
}

NameInput::NameInput() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

std::optional<std::string> NameInput::getTitle(const nlohmann::json&) { return lobbyText("tutorial_name", "title"); }

std::shared_ptr<platform::Group> NameInput::createContent() {
    auto group = PapyrusPopup::createContent();
    const double cw = options.contentWidth;
    // The callbacks are held by widgets that this overlay owns, so a strong pointer in them would
    // keep the overlay alive in a cycle.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<NameInput>(weak.lock()); };
    name = element::account::InputLine::create(lobbyText("tutorial_name", "name_info"),
                                               {.maxLength = settings::account::playerNameLimits().max,
                                                .placeholder = lobbyText("tutorial_name", "name"),
                                                .onFocusLost = [self] {
                                                    if (auto s = self()) s->check();
                                                }});
    name->xScale = name->yScale = LINE_SCALE;
    // Centres the scaled line and then shifts it 140 points left to make room for the button.
    name->x = (cw - element::account::InputLine::WIDTH * LINE_SCALE) / 2 - 140;
    name->y = -20;
    group->insert(name);
    submitButton = element::button::Text::create({.text = lobbyText("tutorial_name", "submitButton"), .onPress = [self] {
                                                      if (auto s = self()) s->submit();
                                                  }});
    submitButton->x = name->x + element::account::InputLine::WIDTH * LINE_SCALE + 60;
    submitButton->y = 40;
    group->insert(submitButton);
    // Runs last because it uses both widgets; on an empty line it leaves the button inactive from
    // the start.
    check();
    return group;
}

void NameInput::check() {
    const std::string value = name->getValue();
    const auto limits = settings::account::playerNameLimits();
    // An empty line is not an error yet: icon and message are cleared, but nothing can be sent.
    if (value.empty()) {
        name->clearIcon();
        name->showError(std::nullopt);
        submitButton->deactivate();
        return;
    }
    // The upper limit is not tested here, as it was given to the input line as maxLength.
    if (value.size() < static_cast<std::size_t>(limits.min)) {
        name->showIcon(false);
        name->showError(lobbyText("error", "textLength", {{"minLength", limits.min}, {"maxLength", limits.max}}));
        submitButton->deactivate();
        return;
    }
    name->showIcon(true);
    name->showError(std::nullopt);
    submitButton->activate();
}

void NameInput::submit() {
    // Without a lobby account nothing is sent and the overlay stays as it is.
    auto account = settings::account::lobbyAccount();
    if (!account) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    account->changeNameTutorial(
        name->getValue(),
        [] {
            auto game = core::gameApplication();
            if (!game) return;
            if (auto character = game->getController<controller::Character>("character")) character->setHasOwnName();
            // Name flag and checkpoint are set before the overlay is hidden.
            if (auto checkpoints = game->getModel<model::Checkpoints>("checkpoints")) checkpoints->setReached("app_start", 1);
            if (game->view) game->view->hideOverlay();
        },
        [weak](const std::string& code) {
            // The answer may come late: the overlay can be freed by then, or still be referenced
            // but already removed.
            if (auto self = std::static_pointer_cast<NameInput>(weak.lock()); self && !self->isRemoved()) self->refused(code);
        });
}

void NameInput::refused(const std::string& code) {
    name->showIcon(false);
    name->showError(lobbyCodeText("tutorial_name", code, "name_invalid", "This name cannot be used."));
    // The button stays off until check runs again, which happens when the line next loses focus.
    submitButton->deactivate();
}

}  // namespace game::view::overlay::account
