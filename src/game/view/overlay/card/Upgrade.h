#pragma once
// The card upgrade overlay ("card.Upgrade"): the card and its next level with the XP bar, the price
// of the next step in the card's element resource, and arrows paging through the list the card came
// from. The cards controller drives a purchase through hideButton, animateCardUpgrade and
// showButton; once the overlay is destroyed those do nothing, so a late answer touches the models
// only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SuspendResumeHandler.h"
#include "core/widget/Text.h"
#include "game/controller/Cards.h"
#include "game/model/card/Inventory.h"
#include "game/view/component/cards/upgrade/CardDetail.h"
#include "game/view/element/ResourceBar.h"
#include "game/view/element/button/Icon.h"
#include "game/view/element/button/Resource.h"
#include "game/view/element/screenInfo/InfoButton.h"
#include "game/view/overlay/Abstract.h"

namespace game::view::overlay::card {

// The title and the price button of the next step.
class UpgradeStepButtonGroup : public platform::Group {
public:
    static constexpr double BUTTON_Y = 40, TITLE_GAP = 5, TITLE_HEIGHT = 40;

    UpgradeStepButtonGroup(std::shared_ptr<model::card::Inventory> card, std::function<void(double price)> onBuy)
        : card(std::move(card)), onBuy(std::move(onBuy)) {}

    // Rebuilds the title and the price button from the current price and purse.
    void createUpgradeButton();

    double price() const;
    double amount() const;
    bool canPay() const { return price() <= amount(); }

    std::shared_ptr<model::card::Inventory> card;
    std::shared_ptr<element::button::Resource> button;
    std::shared_ptr<core::widget::Text> title;
    const char* typeName() const override { return "overlay.card.UpgradeStepButtonGroup"; }

private:
    std::function<void(double)> onBuy;
};

class Upgrade : public Abstract, public controller::CardUpgradeView {
public:
    static constexpr double NEXT_CARD_BUTTON_OFFSETX = 30;
    static constexpr double CARD_DETAIL_Y = 114;
    static constexpr double SLIDE_OFFSET = 100, SLIDE_MS = 100;
    static constexpr double BUTTON_FADE_OUT_MS = 100, BUTTON_FADE_IN_MS = 300;
    static constexpr double BUTTON_BOTTOM_MARGIN = 10;
    static constexpr double LEVEL_UP_HIDE_FACTOR = 0.28;
    static constexpr const char* BACKGROUND = "game/assets/img/ui/cards/upgrade/background.png";
    static constexpr const char* INFO_CLASS = "game.view.component.screenInfo.CardUpgradeOverlayInfo";

    Upgrade();

    // controller::CardUpgradeView
    void hideButton(std::function<void()> onComplete) override;
    void showButton(std::function<void()> onComplete) override;
    void animateCardUpgrade(double oldLevel, const std::shared_ptr<model::card::Inventory>& newModel) override;

    // "maxLevelCard", "maxLevelPlayer", or none when the step can be bought.
    std::optional<std::string> getAllUpgradesLockedReason();
    void setCard(const std::shared_ptr<model::card::Inventory>& card, const std::string& hideDirection = "none",
                 const std::string& showDirection = "none");
    void openPrevCard();
    void openNextCard();

    std::shared_ptr<model::card::Inventory> currentCard;
    std::vector<std::shared_ptr<model::card::Inventory>> cardModelList;
    std::shared_ptr<component::cards::upgrade::CardDetail> cardDetail;
    std::shared_ptr<element::ResourceBar> resourceBar;
    std::shared_ptr<platform::Group> upgradeButtonGroup;
    std::shared_ptr<UpgradeStepButtonGroup> upgradeStepButtonGroup;
    std::shared_ptr<core::widget::Text> lockedMessage;
    std::shared_ptr<element::button::Icon> prevCardButton, nextCardButton;
    std::shared_ptr<element::screenInfo::InfoButton> infoButton;
    // The operations run so far, for the error report.
    std::vector<std::string> trail;
    bool isDestroyed() const { return destroyed; }

    const char* typeName() const override { return "overlay.card.Upgrade"; }

protected:
    void onCreate(OverlayEvent& event) override;
    void onShow(const OverlayEvent& event) override;
    void onDestroy(const OverlayEvent& event) override;
    CloseButtonParams getCloseButtonParams() override { return {"close", nullptr}; }

private:
    std::shared_ptr<component::cards::upgrade::CardDetail> createCardDetail(const std::shared_ptr<model::card::Inventory>& card);
    void showCardDetail(const std::shared_ptr<component::cards::upgrade::CardDetail>& detail, const std::string& fromDirection);
    void hideCardDetail(const std::string& toDirection);
    void createUpgradeButtonGroup();
    void removeLockedMessage();
    void createLockedByLevelMessage();
    void createInfoButton();
    void removeInfoButton();
    void replaceCardDetail(const std::shared_ptr<model::card::Inventory>& card);
    void buy(double price);
    void fade(const platform::DisplayObjectPtr& target, double alpha, double time, std::function<void()> then,
              std::vector<std::pair<std::string, double>> extra = {});
    std::function<void()> alive(std::function<void()> then);
    std::shared_ptr<Upgrade> self();

    std::string transitionTag;
    core::SuspendResumeHandler::Remover removeResumeListener;
    bool destroyed = false;
};

}  // namespace game::view::overlay::card
