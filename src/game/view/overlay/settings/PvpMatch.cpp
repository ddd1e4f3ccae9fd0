/*
 * Lets the player ask a named opponent for a friendly match and wait in a queue. The popup
 * switches between two states held in queued: idle, with the request button and an editable field,
 * and waiting, with a cancel icon, a waiting text and a locked field. A request enters the waiting
 * state; refusal, no answer, cancel and suspend all leave it through leaveQueue, which rebuilds
 * the button. A queue broken by a suspend is entered again on resume with the same name.
 */
#include "game/view/overlay/settings/PvpMatch.h"

#include "core/AssetLoader.h"
#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "game/controller/Pvp.h"
#include "game/model/Number.h"
#include "game/model/Translate.h"
#include "game/view/overlay/settings/account/Validity.h"

namespace game::view::overlay::settings {

ORV_REGISTER_CLASS("game.view.overlay.settings.PvpMatch", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<PvpMatch>(); });

namespace {
// Null when there is no game application, so callers check the result.
std::shared_ptr<controller::Pvp> pvpController() {
    auto game = core::gameApplication();
    return game ? game->getController<controller::Pvp>("pvp") : nullptr;
}
constexpr double CANCEL_SIZE = 36;
constexpr double IN_QUEUE_WIDTH = 300, ERROR_WIDTH = 250, ERROR_HEIGHT = 30;
}  // namespace

PvpMatch::PvpMatch() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = true;
    options.closeOnTapEmpty = false;
}

PvpMatch::~PvpMatch() { dropListeners(); }

std::optional<std::string> PvpMatch::getTitle(const nlohmann::json&) { return model::translate("pvp", "friendly_title"); }

// The name limits are set before the base onCreate, so content built during it already checks
// names against them. Without a numeric deckId the member keeps its earlier value.
void PvpMatch::onCreate(OverlayEvent& event) {
    if (const auto id = model::numberField(event.params, "deckId")) deckId = static_cast<std::int64_t>(*id);
    const auto limits = account::playerNameLimits();
    nameMin = limits.min;
    nameMax = limits.max;
    PapyrusPopup::onCreate(event);
    // Releases listeners of an earlier onCreate, so a suspend or resume is not handled twice.
    dropListeners();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    if (auto& handler = core::suspendResumeHandler()) {
        removeSuspend = handler->addSuspendListener([weak] {
            if (auto self = std::static_pointer_cast<PvpMatch>(weak.lock())) self->onSuspend();
        });
        removeResume = handler->addResumeListener([weak](bool) {
            if (auto self = std::static_pointer_cast<PvpMatch>(weak.lock())) self->onResume();
        });
    }
}

// The order matters: the frame sits below the heading, the input is centred in the frame, and the
// request button takes its height from the frame. The group can be centred only once the button's
// width is known.
std::shared_ptr<platform::Group> PvpMatch::createContent() {
    auto group = PapyrusPopup::createContent();
    const double cw = options.contentWidth > 0 ? options.contentWidth : WIDTH - 150;
    const double ch = options.contentHeight > 0 ? options.contentHeight : HEIGHT - 150;
    auto description = core::widget::Text::create(model::translate("pvp", "friendly_description"),
                                                  {.width = cw, .height = ch - 90, .multiline = true, .fontSize = "text", .fontColor = "black"});
    group->insert(description);

    inputGroup = platform::Group::create();
    heading = core::widget::Text::create(model::translate("pvp", "friendly_input_header"),
                                         {.width = HEADING_WIDTH, .height = 26, .fontSize = "text", .fontColor = "black", .verticalAlign = "center"});
    heading->x = 30;
    heading->y = 0;
    inputGroup->insert(heading);

    inputFrame = element::threeSliced::ThreeSliced::create({.width = INPUT_WIDTH});
    inputFrame->y = heading->contentHeight();
    inputGroup->insert(inputFrame);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    core::widget::InputBoxOptions o;
    o.width = INPUT_WIDTH - 72;
    o.height = INPUT_HEIGHT;
    o.fontSize = "input";
    o.fontColor = "black";
    o.placeholder = "";
    o.placeholderColor = "301000";
    o.isSecure = false;
    o.active = true;
    o.box.hidden = true;
    o.box.customPaddingX = 36;
    // Weak, because the popup owns the input and a strong pointer in its callback would keep the
    // popup alive.
    o.onChange = [weak](const std::string&) {
        if (auto self = std::static_pointer_cast<PvpMatch>(weak.lock())) self->updateRequestButton();
    };
    input = core::widget::InputBox::create("", o);
    input->x = (INPUT_WIDTH - input->contentWidth()) / 2;
    input->y = inputFrame->y + (inputFrame->contentHeight() - input->contentHeight()) / 2;
    inputGroup->insert(input);
    addRequestButton();

    // Centred at the bottom of the content.
    inputGroup->x = (cw - INPUT_WIDTH - 15 - requestButton->contentWidth()) / 2;
    inputGroup->y = ch - heading->contentHeight() - inputFrame->contentHeight() - 10;
    group->insert(inputGroup);
    return group;
}

// Counts bytes, not characters, with both limits included: in UTF-8 "Zoé" counts as 4.
bool PvpMatch::isValidName(const std::string& name) const {
    const auto bytes = static_cast<int>(name.size());
    return bytes >= nameMin && bytes <= nameMax;
}

// Also called by leaveQueue, since each request removes the button. It needs inputFrame and
// inputGroup in place, and sets the button's state from the current name at once.
void PvpMatch::addRequestButton() {
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    requestButton = element::button::Text::create({.size = "middle",
                                                   .color = "green",
                                                   .text = model::translate("pvp", "friendly_request_btn"),
                                                   .onPress = [weak] {
                                                       if (auto self = std::static_pointer_cast<PvpMatch>(weak.lock())) self->request();
                                                   }});
    requestButton->x = INPUT_WIDTH + 15;
    requestButton->y = inputFrame->y + (inputFrame->contentHeight() - requestButton->contentHeight()) / 2;
    inputGroup->insert(requestButton);
    updateRequestButton();
}

// There is no button while a request waits, hence the null check.
void PvpMatch::updateRequestButton() {
    if (!requestButton) return;
    if (isValidName(getName())) requestButton->activate();
    else requestButton->deactivate();
}

// Enters the waiting state and sends the name and deck. Does nothing without a controller, while
// already queued or after removal. The name is not checked here; the button's state does that
// beforehand.
void PvpMatch::request() {
    auto controller = pvpController();
    if (!controller || queued || isRemoved()) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto self = [weak] {
        auto s = std::static_pointer_cast<PvpMatch>(weak.lock());
        return s && !s->isRemoved() ? s : nullptr;
    };
    cancelIcon = core::AssetLoader::instance().newImageRect(CANCEL_ICON, CANCEL_SIZE, CANCEL_SIZE);
    cancelButton = element::button::Invisible::create({.width = CANCEL_SIZE, .height = CANCEL_SIZE, .onPress = [self] {
                                                           if (auto s = self()) s->cancel();
                                                       }});
    cancelIcon->x = cancelButton->x = INPUT_WIDTH - 68;
    cancelIcon->y = cancelButton->y = heading->contentHeight() + 1;
    inputGroup->insert(cancelIcon);
    inputGroup->insert(cancelButton);

    const double buttonHeight = requestButton ? requestButton->contentHeight() : 50;
    inQueueText = core::widget::Text::create(model::translate("pvp", "friendly_in_queue"), {.width = IN_QUEUE_WIDTH,
                                                                                            .height = buttonHeight,
                                                                                            .fontSize = "text",
                                                                                            .fontColor = "lightGreen",
                                                                                            .verticalAlign = "center",
                                                                                            .horizontalAlign = "left"});
    inQueueText->x = INPUT_WIDTH + 15;
    // Takes the request button's place, so position and height are read before the button is
    // removed below.
    inQueueText->y = requestButton ? requestButton->y : inputFrame->y;
    inputGroup->insert(inQueueText);

    if (requestButton) requestButton->removeSelf();
    requestButton.reset();
    removeError();
    input->unsetFocus();
    input->setActive(false);
    queued = true;

    // Ties the answers to this request. If request 1 is cancelled and request 2 sent, a late
    // answer to 1 finds requestNumber at 2 and is dropped; queued covers a cancel with no new
    // request after it.
    const int number = ++requestNumber;
    auto current = [self, number] {
        auto s = self();
        return s && s->queued && s->requestNumber == number ? s : nullptr;
    };
    // Neither callback reports success: the popup keeps waiting until a refusal, no answer, a
    // cancel or a suspend.
    controller->requestFriendlyMatch(
        getName(), deckId,
        [current](const std::vector<std::string>& codes) {
            auto s = current();
            if (!s) return;
            // Comes before showError, which places its text under the button that leaveQueue
            // creates again.
            s->leaveQueue(false);
            s->showError(codes.empty() ? model::translate("pvp", "error")
                                       : model::translate("pvp", codes.front(), nullptr, model::translate("pvp", "error") + " (" + codes.front() + ")"));
        },
        [current] {
            auto s = current();
            if (!s) return;
            s->leaveQueue(false);
            s->showError(model::translate("pvp", "no_answer"));
        });
}

void PvpMatch::cancel() {
    if (!queued) return;
    leaveQueue(true);
}

// Restores the idle state. With clearing, used for the player's cancel, it also empties the field
// and tells the controller; without it the name stays, so it can be corrected or sent again on
// resume.
void PvpMatch::leaveQueue(bool clearing) {
    if (cancelButton) cancelButton->removeSelf();
    if (cancelIcon) cancelIcon->removeSelf();
    if (inQueueText) inQueueText->removeSelf();
    cancelButton.reset();
    cancelIcon.reset();
    inQueueText.reset();
    queued = false;
    // Emptied before the button is updated, so that the button is judged on the empty name.
    if (clearing) input->updateValue("");
    if (!requestButton) addRequestButton();
    updateRequestButton();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // The field is unlocked a moment later, and only if no new request has locked it in the
    // meantime.
    core::timer().performWithDelay(1, [weak](const platform::TimerEvent&) {
        auto s = std::static_pointer_cast<PvpMatch>(weak.lock());
        if (s && !s->isRemoved() && !s->queued) s->input->setActive(true);
    });
    // Runs last, when queued is already false, so an answer arriving during this call is ignored.
    if (clearing)
        if (auto controller = pvpController()) controller->cancelFriendly();
}

// Replaces any earlier error and centres the new one under the button: for a button 150 wide the x
// offset is (150 - 250) / 2 = -50.
void PvpMatch::showError(const std::string& text) {
    removeError();
    errorText = core::widget::Text::create(text, {.width = ERROR_WIDTH,
                                                 .height = ERROR_HEIGHT,
                                                 .fontSize = "info",
                                                 .fontColor = "red",
                                                 .verticalAlign = "center",
                                                 .horizontalAlign = "center"});
    if (requestButton) {
        errorText->x = requestButton->x + (requestButton->contentWidth() - ERROR_WIDTH) / 2;
        errorText->y = requestButton->y + requestButton->contentHeight();
    }
    inputGroup->insert(errorText);
}

void PvpMatch::removeError() {
    if (errorText) errorText->removeSelf();
    errorText.reset();
}

// Remembers an interrupted wait. A second suspend finds queued false and leaves the flag as it is.
void PvpMatch::onSuspend() {
    if (!queued) return;
    queueOnResume = true;
    leaveQueue(false);
}

void PvpMatch::onResume() {
    if (!queueOnResume) return;
    // Cleared before the request, so one interruption leads to one new request.
    queueOnResume = false;
    request();
}

// May be called repeatedly: the functions are tested before use and emptied after, so onDestroy
// and the destructor can both call it.
void PvpMatch::dropListeners() {
    if (removeSuspend) removeSuspend();
    if (removeResume) removeResume();
    removeSuspend = removeResume = nullptr;
}

void PvpMatch::onDestroy(const OverlayEvent& event) {
    dropListeners();
    PapyrusPopup::onDestroy(event);
}

}  // namespace game::view::overlay::settings
