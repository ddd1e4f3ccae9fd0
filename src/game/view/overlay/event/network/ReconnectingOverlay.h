#pragma once
// The reconnecting box ("event.network.ReconnectingOverlay"): a dimmed screen with a papyrus box
// saying that the game reconnects; no close button, not closed by a tap.
#include "game/view/overlay/Abstract.h"

namespace game::view::overlay::event::network {

class ReconnectingOverlay : public Abstract {
public:
    ReconnectingOverlay() { options.closeOnTapEmpty = false; }
    void create(const OverlayEvent& event) override;
    const platform::DisplayObjectPtr& getBox() const { return box; }
    const char* typeName() const override { return "game.view.overlay.event.network.ReconnectingOverlay"; }

private:
    platform::DisplayObjectPtr box;
};

}  // namespace game::view::overlay::event::network
