#pragma once
// The information box ("infoBox.InfoBox"): params `title`, `description` (texts, or records shown
// pretty-printed) and `close` (a callback handle, run when the box closes). A tap anywhere closes it.
#include "game/view/overlay/Abstract.h"

namespace game::view::overlay::infoBox {

class InfoBox : public Abstract {
public:
    static constexpr double BOX_WIDTH = 800, BOX_HEIGHT = 600;
    InfoBox();
    const platform::DisplayObjectPtr& getBox() const { return infoBox; }
    const char* typeName() const override { return "game.view.overlay.infoBox.InfoBox"; }

protected:
    void onCreate(OverlayEvent& event) override;
    void onDestroy(const OverlayEvent& event) override;

private:
    platform::DisplayObjectPtr infoBox;
    nlohmann::json params;
};

}  // namespace game::view::overlay::infoBox
