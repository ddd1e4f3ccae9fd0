#pragma once
// "mine.BuyActionPoints": the refill of the mine's action points for 10 of the premium currency,
// bought with "Shop.buyActionPoints". A refusal or a connection failure shows its text in the popup,
// which stays open.
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "game/view/element/button/Resource.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::mine {

class BuyActionPoints : public abstract::PapyrusPopup {
public:
    static constexpr double MARGINS = 80;
    static constexpr double PRICE = 10;
    static constexpr double HEIGHT = 225;

    BuyActionPoints();
    const char* typeName() const override { return "game.view.overlay.mine.BuyActionPoints"; }

    std::shared_ptr<core::widget::Text> createTitle();
    std::shared_ptr<element::button::Resource> createBuyButton();
    // Sends the purchase, as the buy button's press does.
    void buy();

    std::shared_ptr<element::button::Resource> buyButton;
    std::shared_ptr<core::widget::Text> buyTitle;
    // The error shown after a refusal (empty before).
    const std::string& getShownError() const { return shownError; }

protected:
    bool hasHeader() override { return false; }
    std::shared_ptr<platform::Group> createContent() override;

private:
    void showError(const std::string& text);
    std::string shownError;
    platform::DisplayObjectPtr errorMessage;
    bool pending = false;
};

}  // namespace game::view::overlay::mine
