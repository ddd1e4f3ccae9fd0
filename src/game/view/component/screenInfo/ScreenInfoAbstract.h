#pragma once
// Base of the screen help overlays. A help class is built by module path without arguments (by the
// info button of its screen) and lays itself over everything shown: the screen dimmed, its key
// elements lifted above the dimming (seen, not touchable), orange frames around screen areas and
// text boxes with arrows. It has no tutorial controller and no steps: taps on it do nothing; it
// closes through the close button over the info button or when any scene starts hiding.
//
// The screen's elements are looked up by their tutorial names on the current scene or overlay.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GlobalEvent.h"
#include "core/helper/tutorialHelper.h"
#include "game/view/component/tutorial/TutorialOverlay.h"

namespace core::application::view {
class Scene;
}

namespace game::view::element::scrollListVertical {
class CardItem;
}

namespace game::view::component::screenInfo {

// What the mission overlay's battle selection offers the help: the selected battle and the options
// of its first battle button (for the stand-in button of the help).
class BattleSelectionAccess {
public:
    virtual ~BattleSelectionAccess() = default;
    virtual int getSelectedBattleId() const = 0;
    virtual void setSelectedBattle(int battleId) = 0;
    virtual nlohmann::json getFirstBattleButtonOptions() const = 0;
};

class ScreenInfoAbstract : public tutorial::TutorialOverlay {
public:
    static constexpr double CLOSE_BUTTON_BORDER = 20;

    ScreenInfoAbstract();
    ~ScreenInfoAbstract() override;

    bool isOpen() const { return open; }
    const platform::DisplayObjectPtr& getCloseButton() const { return closeButton; }
    const char* typeName() const override { return "game.view.component.screenInfo.ScreenInfoAbstract"; }

protected:
    void build() override;
    // The class's content, in its own order.
    virtual void buildContent() = 0;
    void nextStep() override {}
    virtual void closeScreenInfo();

    void addInfoButton(const platform::DisplayObjectPtr& infoButton);
    void createAreaBox(double x, double y, double width, double height);
    // A text box: x is an offset from the screen centre, y from the top; the arrow point likewise.
    void addInfoText(const std::string& text, double textWidth, double x, double y,
                     std::optional<std::pair<double, double>> arrowTo = std::nullopt);
    // The translated text of the class's category.
    virtual std::string text(const std::string& key) const;
    // Lifts the object when there is one.
    void lift(const platform::DisplayObjectPtr& object);

    // The screen: the current scene, or (for the overlay helps) the current overlay.
    const core::helper::tutorialHelper::TutorialPublisher* scenePublisher() const;
    std::shared_ptr<core::application::view::Scene> currentScene() const;
    const core::helper::tutorialHelper::TutorialPublisher* overlayPublisher() const;
    platform::DisplayObjectPtr sceneObject(const std::string& path) const;
    platform::DisplayObjectPtr overlayObject(const std::string& path) const;
    // The scene's view element of its foreground layer, or its published member of that name.
    platform::DisplayObjectPtr sceneElement(const std::string& name, const std::string& viewElementClass) const;
    platform::DisplayObjectPtr sceneInfoButton() const;

    // The list rule: with rows shown, scrolls a whole row to the top and then lifts the first item
    // of the first row (hiding its blackout when `hideBlackout`) and calls `done`; without rows,
    // calls `onEmpty` and then `done` at once. Returns true when it waits for the scroll.
    bool liftFirstListItem(bool hideBlackout, const std::function<void()>& onEmpty, const std::function<void()>& done);
    // The stand-in list item of the player's default info card, placed and lifted.
    void addFakeCardItem(const std::string& itemClass, double x, double y);

    double centerX() const;

    std::string category;
    platform::DisplayObjectPtr closeButton;
    std::shared_ptr<element::scrollListVertical::CardItem> hiddenBlackout;

private:
    core::GlobalEvent::Remover sceneHidingRemover;
    bool open = true;
};

}  // namespace game::view::component::screenInfo
