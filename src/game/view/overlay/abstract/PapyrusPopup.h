#pragma once
// A popup on a papyrus box whose title sits on a banner across the window's top edge. Widened and
// rebuilt until the banner fits.
#include "game/view/overlay/abstract/Popup.h"

namespace game::view::overlay::abstract {

class PapyrusPopup : public Popup {
public:
    static constexpr double TITLE_HEIGHT = 80;
    static constexpr double BANNER_CORNER = 109;

    PapyrusPopup() { options.closeOnTapEmpty = false; }
    virtual double getTitleHeight(const platform::DisplayObjectPtr& window) const {
        (void)window;
        return TITLE_HEIGHT;
    }
    const char* typeName() const override { return "game.view.overlay.abstract.PapyrusPopup"; }

protected:
    void onCreate(OverlayEvent& event) override;
    std::shared_ptr<platform::Group> createContent() override;
    platform::DisplayObjectPtr createWindow() override;
    platform::DisplayObjectPtr createHeader(const nlohmann::json& params, const platform::DisplayObjectPtr& window) override;
    CloseButtonParams getCloseButtonParams() override { return {"close_overlay", background}; }
    void createCloseButton() override;
};

}  // namespace game::view::overlay::abstract
