/*
 * Builds the screen where the player names the deck being edited, and keeps the continue button in
 * step with the length of the text. onCreate lays out the widgets and starts a slide followed by a
 * fade; when the fade completes, the input box goes live. Each edit then runs the length check,
 * and losing focus or pressing continue also writes the text into the deck model. Continue hands
 * over to the caller's callback, and saveFailed brings the player back to a usable button with an
 * error. Transitions started here carry the instance's tag, so they can be cancelled together.
 */
#include "game/view/scene/deckmanager/NameInput.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/helper.h"
#include "game/model/Inventory.h"
#include "game/model/Translate.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"
#include "platform/display/Image.h"
#include "platform/runtime/Runtime.h"

namespace game::view::scene::deckmanager {

ORV_REGISTER_CLASS("game.view.scene.deckmanager.NameInput", core::application::view::Scene, [] { return std::make_shared<NameInput>(); });

// The generated tag keeps cancelTag from touching the transitions of another instance of this
// scene.
NameInput::NameInput() : Abstract(SCENE_NAME, {{"close", "selection.deckedit"}}), tag(core::helper::generateId()) {}

NameInput::~NameInput() { platform::runtime().transitions().cancelTag(tag); }

// Without a decks controller the default-constructed limits apply, so callers need no null check.
controller::Decks::NameLimits NameInput::limits() const {
    auto decks = controller::Decks::ofGame();
    return decks ? decks->nameLimits() : controller::Decks::NameLimits{};
}

void NameInput::onCreate(const platform::SceneEvent& event) {
    Abstract::onCreate(event);
    // Params that are not an object become an empty one, because the title lookup below would
    // throw on any other JSON type.
    const nlohmann::json params = event.params.is_object() ? event.params : nlohmann::json::object();
    onContinue = view::overlay::general::typedCallbackOf<std::function<void()>>(params, "onContinue");
    // Without an application the model stays null, so each later use tests it first.
    if (auto application = app()) model = application->getModel<model::Inventory>("inventory")->decks->edit;
    const auto& display = platform::Display::current();
    const double centre = display.contentWidth() / 2;
    auto& transitions = platform::runtime().transitions();
    // The callbacks below capture a raw this; they must test this weak pointer before touching a
    // member, as they may run after the scene is gone.
    std::weak_ptr<platform::Scene> weak = weak_from_this();

    inputGroup = platform::Group::create();
    auto sign = platform::Image::create(SIGN, SIGN_WIDTH, SIGN_HEIGHT);
    sign->x = centre - SIGN_WIDTH / 2;
    sign->y = -SIGN_ABOVE;
    inputGroup->insert(sign);

    // Created before the box, because the box's width depends on the button's. Clearing also
    // empties the model's name at once, without waiting for the box to lose focus.
    clearButton = element::button::Icon::create({.icon = "popup_close_flat", .onPress = [weak, this] {
                                                     if (weak.expired() || !inputBox) return;
                                                     inputBox->updateValue("");
                                                     if (model) model->name.set("");
                                                     checkLength();
                                                 }});
    // Room for the button is taken off both sides, so the box stays centred: a button 50 wide
    // leaves 560 - 2 * (50 + 20) = 420.
    const double boxWidth = BOX_WIDTH - 2 * (clearButton->contentWidth() + 20);
    core::widget::InputBoxOptions o;
    o.width = boxWidth;
    o.height = BOX_HEIGHT;
    o.maxLength = static_cast<int>(limits().max);
    o.fontSize = "scaling_header1";
    o.box.rounded = 12;
    // The box takes no input until activateInput runs at the end of the opening animation.
    o.active = false;
    o.onChange = [weak, this](const std::string&) {
        if (!weak.expired()) checkLength();
    };
    o.onFocusLost = [weak, this] {
        if (!weak.expired()) commitName();
    };
    inputBox = core::widget::InputBox::create(model ? model->name.get() : "", o);
    inputBox->x = centre - boxWidth / 2;
    inputBox->y = display.contentHeight() / 2 - BOX_ABOVE_CENTRE - BOX_HEIGHT;
    inputGroup->insert(inputBox);
    clearButton->x = inputBox->x + boxWidth + CLEAR_GAP;
    clearButton->y = inputBox->y + (BOX_HEIGHT - clearButton->contentHeight()) / 2;
    inputGroup->insert(clearButton);
    view()->insert(inputGroup);
    // The children are placed for a group at y 0, so the group starts 550 higher and slides down
    // to it.
    inputGroup->y = -SLIDE;
    platform::TransitionParams slide;
    slide.properties = {{"y", 0}};
    slide.time = SLIDE_MS;
    slide.transition = "inOutBack";
    slide.tag = tag;
    transitions.to(inputGroup, std::move(slide));

    headline = core::widget::Text::create(params.value("title", std::string()),
                                          {.width = 450, .height = 150, .multiline = true, .fontSize = "header1", .fontColor = "beige",
                                           .horizontalAlign = "center"});
    headline->x = centre - 225;
    headline->y = HEADLINE_Y;
    view()->insert(headline);

    errorText = core::widget::Text::create(" ", {.width = 450, .height = 110, .multiline = true, .fontSize = "info", .fontColor = "red",
                                                 .horizontalAlign = "center"});
    errorText->x = centre - 225;
    errorText->y = inputBox->y + ERROR_BELOW_BOX;
    errorText->alpha = 0;
    view()->insert(errorText);

    buttonContinue = element::button::Text::create({.text = model::translate("general", "continue"), .onPress = [weak, this] {
                                                        if (!weak.expired()) pressContinue();
                                                    }});
    buttonContinue->x = centre - buttonContinue->contentWidth() / 2;
    buttonContinue->y = CONTINUE_Y;
    buttonContinue->alpha = 0;
    buttonContinue->deactivate();
    view()->insert(buttonContinue);
    // The delay equals the slide's time, so the fade runs from 1000 to 2000 ms, and its completion
    // is what opens the box for typing.
    platform::TransitionParams fade;
    fade.properties = {{"alpha", 1}};
    fade.time = BUTTON_FADE_MS;
    fade.delay = SLIDE_MS;
    fade.tag = tag;
    fade.onComplete = [weak, this] {
        if (!weak.expired()) activateInput();
    };
    transitions.to(buttonContinue, std::move(fade));
}

// The closing length check gives continue its first real state, since onCreate left it off.
void NameInput::activateInput() {
    if (!inputBox) return;
    inputBox->setActive(true);
    inputBox->setFocus();
    checkLength();
}

// The name goes into the model even when it is too short; the length check only holds back
// continue.
void NameInput::commitName() {
    if (!inputBox) return;
    if (model) model->name.set(inputBox->getValue());
    checkLength();
}

// The minimum itself passes. Size counts bytes, so with a minimum of 3 the two-character "né" is
// long enough.
void NameInput::checkLength() {
    if (!inputBox || !buttonContinue) return;
    const auto l = limits();
    // The box never holds more than the maximum, so only the minimum can fail here.
    if (inputBox->getValue().size() >= l.min) {
        buttonContinue->activate();
        setErrorMessage("");
        return;
    }
    buttonContinue->deactivate();
    setErrorMessage(model::translate("error", "textLength",
                                     {{"minLength", static_cast<double>(l.min)}, {"maxLength", static_cast<double>(l.max)}}));
}

// A duration of 0 or less leaves the message up. Otherwise the fade-out's delay counts from this
// call: with 3000 the text fades in until 500 ms, starts to fade at 3000 and is gone at 4000.
void NameInput::setErrorMessage(const std::string& message, double duration) {
    if (!errorText) return;
    auto& transitions = platform::runtime().transitions();
    // Drops the fades of the previous message, whose delayed fade-out would otherwise hide the new
    // one.
    transitions.cancelTarget(errorText.get());
    errorText->setText(message.empty() ? " " : message, true);
    // Centred again for each message, as the content width changes with the text.
    errorText->x = (platform::Display::current().contentWidth() - errorText->contentWidth()) / 2;
    if (message.empty()) {
        errorText->alpha = 0;
        return;
    }
    platform::TransitionParams in;
    in.properties = {{"alpha", 1}};
    in.time = 500;
    in.tag = tag;
    transitions.to(errorText, std::move(in));
    if (duration <= 0) return;
    platform::TransitionParams out;
    out.properties = {{"alpha", 0}};
    out.time = 1000;
    out.delay = duration;
    out.tag = tag;
    transitions.to(errorText, std::move(out));
}

void NameInput::saveFailed(const nlohmann::json&) {
    setErrorMessage(model::translate("deckEdit", "error_save"));
    // Tests the length directly because checkLength would wipe the save error just shown.
    if (buttonContinue && inputBox && inputBox->getValue().size() >= limits().min) buttonContinue->activate();
}

// Commits first, so that the button state tested next reflects the text as it is now, not as it
// was at the last check.
void NameInput::pressContinue() {
    if (inputBox && inputBox->isEditing()) inputBox->unsetFocus();
    commitName();
    if (!buttonContinue || !buttonContinue->isActive()) return;
    // Stays off while the caller works, until saveFailed or a later length check turns it on.
    buttonContinue->deactivate();
    if (onContinue) onContinue();
}

bool NameInput::shouldShowLeaveQuestion() {
    auto decks = controller::Decks::ofGame();
    return decks && decks->hasUnsavedChanges();
}

void NameInput::leaveScreen() {
    // Leaving gives up the edited deck before the base class leaves the screen.
    if (auto decks = controller::Decks::ofGame()) decks->dropEditedDeck();
    Abstract::leaveScreen();
}

void NameInput::onDestroy(const platform::SceneEvent& event) {
    platform::runtime().transitions().cancelTag(tag);
    Abstract::onDestroy(event);
}

}  // namespace game::view::scene::deckmanager
