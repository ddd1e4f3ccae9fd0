#pragma once
// Base of the game's scenes: an optional close button in the top right corner that leaves to the
// scene `close` (after the leave question when shouldShowLeaveQuestion() says so), an optional
// full-screen background image, and isLoaded (true from the end of onShow to the start of
// beforeHide), which the back key reads.
//
// Options (a record): close (scene name or false), closeParams ({}), closeIcon ("close"),
// background (image name or false), leaveQuestion (text; default the translation
// "general"/"leaveWithoutSaving"), removeOnClose (true).
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/view/Scene.h"
#include "core/helper/tutorialHelper.h"
#include "core/widget/Button.h"
#include "game/view/element/button/Icon.h"
#include "platform/display/Image.h"

namespace game::view::scene {

class Abstract : public core::application::view::Scene, public core::helper::tutorialHelper::TutorialPublisher {
public:
    static constexpr double BACKGROUND_WIDTH = 1367, BACKGROUND_HEIGHT = 768;

    Abstract(std::string sceneName, nlohmann::json options = nlohmann::json::object());

    // The button the back key presses: the back arrow when there is one, else the close button;
    // none while the scene is not loaded.
    virtual std::shared_ptr<core::widget::Button> getBackKeyButton() const;
    // Presses that button (as a press on screen would); false when there is none.
    bool pressBackKeyButton();
    // The combat screen presses its surrender button when it shows one; other scenes do nothing.
    virtual void surrender() {}

    const std::shared_ptr<element::button::Icon>& getCloseButton() const { return closeButton; }
    const nlohmann::json& getSceneOptions() const { return sceneOptions; }

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void beforeShow(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void beforeHide(const platform::SceneEvent& event) override;

    void addCloseButton();
    virtual bool shouldShowLeaveQuestion() { return false; }
    void showLeaveQuestion();
    virtual void leaveScreen();

    // The option as a scene name, or "" when it is false or absent.
    std::string optionText(const char* key) const;

    nlohmann::json sceneOptions;
    std::shared_ptr<element::button::Icon> closeButton;
    std::shared_ptr<platform::Image> background;

private:
    void removeCloseButton();
};

}  // namespace game::view::scene
