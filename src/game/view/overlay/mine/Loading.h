#pragma once
// "mine.Loading": the popup that stands while the mine is rebuilt; it cannot be closed.
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::mine {

class Loading : public abstract::PapyrusPopup {
public:
    Loading();
    const char* typeName() const override { return "game.view.overlay.mine.Loading"; }

protected:
    bool hasHeader() override { return false; }
    std::shared_ptr<platform::Group> createContent() override;
};

}  // namespace game::view::overlay::mine
