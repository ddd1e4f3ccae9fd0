#pragma once
// The card upgrade list ("scrollListVertical.card.upgrade"): the owned cards by level, step and xp,
// each with its XP bar; a tap opens the card upgrade overlay over the list's cards. When the
// overlay closes after a bought step, the list is rebuilt and scrolls to the card upgraded last.
#include <memory>
#include <vector>

#include "core/GlobalEvent.h"
#include "game/view/scene/scrollListVertical/Card.h"

namespace game::view::scene::scrollListVertical::card {

class Upgrade : public Card {
public:
    static constexpr const char* SCENE_NAME = "scrollListVertical.card.upgrade";
    // The list ends above the main navigation and the navigation bar.
    static constexpr double WIDTH = 825, HEIGHT = 720, LIST_Y = 15, MASK_SCALE_Y = 0.85, SCROLL_MS = 500;
    static constexpr const char* INFO_CLASS = "game.view.component.screenInfo.CardUpgradeInfo";
    static constexpr const char* MASK = "game/assets/img/ui/card/cardlistalpha.jpg";

    static const FilterOrder& sortOrder();

    Upgrade();
    ~Upgrade() override;

    // The cards of the list as last filtered and sorted.
    std::vector<CardPtr> cardModels;
    // The card whose level was set last since the last rebuild it caused.
    CardPtr latestChangedCardModel;

    platform::DisplayObjectPtr getInfoButton() { return foregroundLayer.getViewElement("game.view.element.screenInfo.InfoButton"); }
    platform::DisplayObjectPtr getResourceBar() { return foregroundLayer.getViewElement("game.view.element.ResourceBar"); }

protected:
    ItemPtr makeItem(const CardPtr& card, core::widget::scrollListVertical::Item::TapFunction tap) override;
    void cardsFiltered(const std::vector<CardPtr>& cards) override;
    void onCreate(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    void openUpgrade(const CardPtr& card);
    void overlayClosing();
    void dropLevelSubscriptions();
    void dropOverlayListener();
    core::GlobalEvent::Remover removeOverlayListener;
};

}  // namespace game::view::scene::scrollListVertical::card
