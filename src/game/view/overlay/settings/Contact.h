#pragma once
// An untitled-content contact popup ("settings.Contact"): its title only; closes by its button or a
// tap beside it.
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::settings {

class Contact : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 380, HEIGHT = 320;
    Contact() {
        options.width = WIDTH;
        options.height = HEIGHT;
        options.closeButton = true;
        options.closeOnTapEmpty = true;
    }
    const char* typeName() const override { return "game.view.overlay.settings.Contact"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
};

}  // namespace game::view::overlay::settings
