#pragma once
// A friendly match against a player named by the user ("settings.PvpMatch", params {deckId}): the
// name input, a request button enabled while the name's length lies within the player-name limits,
// and while the request waits the in-queue text and a cancel button inside the input. A refusal
// shows the translation of its first code (or the general refusal text) under the button; a refusal
// or a request without an answer leaves the queued look with the name kept. A suspend while
// queued asks again at the resume.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SuspendResumeHandler.h"
#include "core/widget/InputBox.h"
#include "core/widget/Text.h"
#include "game/view/element/3sliced/3Sliced.h"
#include "game/view/element/button/Invisible.h"
#include "game/view/element/button/Text.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"
#include "platform/display/Image.h"

namespace game::view::overlay::settings {

class PvpMatch : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 720, HEIGHT = 370;
    static constexpr double INPUT_WIDTH = 350, INPUT_HEIGHT = 35, HEADING_WIDTH = 250;
    static constexpr const char* CANCEL_ICON = "game/assets/img/ui/settings/icons/x.png";

    PvpMatch();
    ~PvpMatch() override;

    // Whether a name of that many bytes may be requested.
    bool isValidName(const std::string& name) const;
    // Press of the request button: the queued look, then "Pvp.startFriendly".
    void request();
    // Press of the cancel button: the name cleared and "Pvp.cancelFriendly".
    void cancel();

    bool isQueued() const { return queued; }
    bool shouldQueueOnResume() const { return queueOnResume; }
    std::int64_t getDeckId() const { return deckId; }
    std::string getName() const { return input ? input->getValue() : ""; }
    const std::shared_ptr<core::widget::InputBox>& getInput() const { return input; }
    // Each present or null.
    const std::shared_ptr<element::button::Text>& getRequestButton() const { return requestButton; }
    const std::shared_ptr<element::button::Invisible>& getCancelButton() const { return cancelButton; }
    const std::shared_ptr<core::widget::Text>& getInQueueText() const { return inQueueText; }
    const std::shared_ptr<core::widget::Text>& getErrorText() const { return errorText; }

    const char* typeName() const override { return "game.view.overlay.settings.PvpMatch"; }

protected:
    void onCreate(OverlayEvent& event) override;
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;
    void onDestroy(const OverlayEvent& event) override;

private:
    void updateRequestButton();
    void addRequestButton();
    // Back to idle; with clearing also the name emptied and "Pvp.cancelFriendly".
    void leaveQueue(bool clearing);
    void showError(const std::string& text);
    void removeError();
    void onSuspend();
    void onResume();
    void dropListeners();

    std::int64_t deckId = 1;
    bool queued = false, queueOnResume = false;
    int nameMin = 3, nameMax = 12;
    std::shared_ptr<platform::Group> inputGroup;
    std::shared_ptr<core::widget::Text> heading;
    std::shared_ptr<element::threeSliced::ThreeSliced> inputFrame;
    std::shared_ptr<core::widget::InputBox> input;
    std::shared_ptr<element::button::Text> requestButton;
    std::shared_ptr<element::button::Invisible> cancelButton;
    std::shared_ptr<platform::Image> cancelIcon;
    std::shared_ptr<core::widget::Text> inQueueText, errorText;
    core::SuspendResumeHandler::Remover removeSuspend, removeResume;
    // Each request's number: answers to an older request than the last are ignored.
    int requestNumber = 0;
};

}  // namespace game::view::overlay::settings
