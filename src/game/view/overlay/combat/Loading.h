#pragma once
// The combat loading box ("combat.Loading"): a small papyrus popup with the loading text.
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::combat {

class Loading : public abstract::PapyrusPopup {
public:
    Loading();
    const char* typeName() const override { return "game.view.overlay.combat.Loading"; }

protected:
    bool hasHeader() override { return false; }
    std::shared_ptr<platform::Group> createContent() override;
    // The text of the box.
    virtual std::string text() const;
};

}  // namespace game::view::overlay::combat
