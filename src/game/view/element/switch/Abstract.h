#pragma once
// An on/off switch of two sprite-sheet halves of which exactly one shows: the "on" button for true,
// the "off" button (at alpha 0.4) for false. Pressing the visible half flips the state and reports it.
#include <functional>
#include <memory>
#include <string>

#include "core/helper/tutorialHelper.h"
#include "game/view/element/button/Switch.h"
#include "platform/display/Group.h"

namespace game::view::element::switches {

class Abstract : public platform::Group, public core::helper::tutorialHelper::TutorialPublisher {
public:
    Abstract() {
        extendTutorialData({{"onButton", [this] { return core::helper::tutorialHelper::TutorialMember(onButton); }}});
    }
    static std::shared_ptr<Abstract> create(bool state, const std::string& type, const std::string& subtype,
                                            std::function<void(bool)> onChange, double borderWidth = 0);

    // Shows the half of the state; reports nothing.
    void setState(bool state);
    bool getState() const { return state; }
    const std::shared_ptr<button::Switch>& getOnButton() const { return onButton; }
    const std::shared_ptr<button::Switch>& getOffButton() const { return offButton; }
    const char* typeName() const override { return "game.view.element.switch.Abstract"; }

protected:
    void build(bool state, const std::string& type, const std::string& subtype, std::function<void(bool)> onChange,
               double borderWidth);

    std::shared_ptr<button::Switch> onButton, offButton;

private:
    bool state = false;
    std::function<void(bool)> onChange;
};

}  // namespace game::view::element::switches
