#pragma once
// The player info ("account.AccountInfo"): the character's standing without a header, on a window
// 80 points wider than the values on each side; closed by its close button or a tap beside it.
#include "game/view/overlay/abstract/PapyrusPopup.h"
#include "game/view/overlay/account/accountInfo/AccountValues.h"

namespace game::view::overlay::account {

class AccountInfo : public abstract::PapyrusPopup {
public:
    static constexpr double MARGIN = 80, HEIGHT = 225;
    AccountInfo();
    void onCreate(OverlayEvent& event) override;
    const std::shared_ptr<accountInfo::AccountValues>& getValues() const { return values; }
    const char* typeName() const override { return "game.view.overlay.account.AccountInfo"; }

protected:
    bool hasHeader() override { return false; }
    double getLeftRightContentPadding() const override { return MARGIN; }
    std::shared_ptr<platform::Group> createContent() override;

private:
    std::shared_ptr<accountInfo::AccountValues> values;
};

}  // namespace game::view::overlay::account
