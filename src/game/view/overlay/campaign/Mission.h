#pragma once
// The mission overlay of a battle set (param `battleSetId`, 1 when absent), in its least form: the
// set's number and the button that starts its fight. In the tutorial set 0 the fight is the next
// tutorial combat; otherwise the campaign's first battle.
#include "game/view/overlay/abstract/Popup.h"

namespace game::view::overlay::campaign {

class Mission : public abstract::Popup {
public:
    static constexpr double WIDTH = 640, HEIGHT = 300;
    Mission();
    const char* typeName() const override { return "game.view.overlay.campaign.Mission"; }
    int getBattleSetId() const;
    const platform::DisplayObjectPtr& getStartButton() const { return startButton; }
    // Registers the overlay unless a real one is registered.
    static void registerWhereMissing();

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    platform::DisplayObjectPtr startButton;
};

}  // namespace game::view::overlay::campaign
