#pragma once
// The account information popup ("account.AccountInfo"): the character's name, level emblem,
// rating and experience bar on papyrus; closed by its close button or a tap on the empty area.
// The account screens add the rank and their own layout.
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::account {

class AccountInfo : public abstract::PapyrusPopup {
public:
    AccountInfo();
    const char* typeName() const override { return "game.view.overlay.account.AccountInfo"; }

protected:
    bool hasHeader() override { return false; }
    std::shared_ptr<platform::Group> createContent() override;
};

}  // namespace game::view::overlay::account
