#pragma once
// The combat disconnection popup ("combat.Disconnected"): the disconnected text and a reconnect
// button that asks the combat controller to reconnect and shakes itself when that succeeds.
#include <functional>

#include "game/view/overlay/abstract/Popup.h"

namespace game::view::overlay::combat {

// What the popup needs of the game's controller "combat".
class Reconnectable {
public:
    virtual ~Reconnectable() = default;
    virtual void reconnect(std::function<void()> onSuccess, std::function<void()> onFail) = 0;
};

class Disconnected : public abstract::Popup {
public:
    Disconnected();
    const platform::DisplayObjectPtr& getReconnectButton() const { return reconnectButton; }
    const char* typeName() const override { return "game.view.overlay.combat.Disconnected"; }

protected:
    bool hasHeader() override { return false; }
    std::shared_ptr<platform::Group> createContent() override;

private:
    platform::DisplayObjectPtr reconnectButton;
};

}  // namespace game::view::overlay::combat
