#pragma once
// The deck name input ("deckmanager.nameInput"): the name sign with the input box and a clear
// button sliding in, the headline, the length error and continue, which runs the caller's
// onContinue. Names are measured and cut in UTF-8 bytes, never inside a character.
#include <functional>
#include <memory>
#include <string>

#include "core/widget/InputBox.h"
#include "core/widget/Text.h"
#include "game/controller/Decks.h"
#include "game/model/Deck.h"
#include "game/view/element/button/Icon.h"
#include "game/view/element/button/Text.h"
#include "game/view/scene/Abstract.h"

namespace game::view::scene::deckmanager {

class NameInput : public Abstract, public controller::DeckSaveFailureView {
public:
    static constexpr const char* SCENE_NAME = "deckmanager.nameInput";
    static constexpr const char* SIGN = "game/assets/img/deckmanager/nameInput/namensschild_deck.png";
    static constexpr double SIGN_WIDTH = 712, SIGN_HEIGHT = 577, SIGN_ABOVE = 120, SLIDE = 550, SLIDE_MS = 1000;
    static constexpr double BOX_WIDTH = 560, BOX_HEIGHT = 70, BOX_ABOVE_CENTRE = 30, CLEAR_GAP = 10;
    static constexpr double HEADLINE_Y = 100, CONTINUE_Y = 657, BUTTON_FADE_MS = 1000, ERROR_BELOW_BOX = 130;

    NameInput();
    ~NameInput() override;

    std::shared_ptr<model::Deck> model;
    std::shared_ptr<platform::Group> inputGroup;
    std::shared_ptr<core::widget::InputBox> inputBox;
    std::shared_ptr<element::button::Icon> clearButton;
    std::shared_ptr<core::widget::Text> headline, errorText;
    std::shared_ptr<element::button::Text> buttonContinue;
    std::function<void()> onContinue;

    void setErrorMessage(const std::string& message, double duration = 0);
    void saveFailed(const nlohmann::json& errData = nullptr) override;
    // The box's text as the deck's name, then the length check.
    void commitName();
    void checkLength();
    void pressContinue();

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;
    bool shouldShowLeaveQuestion() override;
    void leaveScreen() override;

private:
    void activateInput();
    controller::Decks::NameLimits limits() const;
    std::string tag;
};

}  // namespace game::view::scene::deckmanager
