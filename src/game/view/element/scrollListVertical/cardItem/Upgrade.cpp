/*
 * Adds an XP bar to a card that can still be upgraded and closes the card to taps once it cannot.
 * checkMaxLevel runs after each resource load and again through onStatsChanged, so a card that
 * reaches its limit while loaded switches over too.
 */
#include "game/view/element/scrollListVertical/cardItem/Upgrade.h"

namespace game::view::element::scrollListVertical::cardItem {

std::shared_ptr<Upgrade> Upgrade::create(const std::shared_ptr<model::card::Inventory>& card, TapFunction onTap) {
    auto i = platform::makeDisplayObject<Upgrade>(card, std::move(onTap));
    i->build();
    return i;
}

Upgrade::Upgrade(const std::shared_ptr<model::card::Inventory>& card, TapFunction onTap)
    : CardItem(WIDTH, HEIGHT, card, std::move(onTap), {}) {
    onStatsChanged = [this](const std::string&) { checkMaxLevel(); };
}

void Upgrade::loadResources() {
    CardItem::loadResources();
    if (card()->canUpgrade()) {
        xpBar = card::component::XpBar::create({.model = card(), .shouldUpdateImplicitly = true});
        const double w = xpBar->width();
        // One factor for both axes keeps the proportions: a bar 272 wide is scaled by 0.5. Zero
        // width would divide by zero.
        if (w > 0) xpBar->xScale = xpBar->yScale = XPBAR_WIDTH / w;
        if (stack) stack->add(xpBar);
    }
    // Must precede checkMaxLevel, which does nothing while blackOut is unset.
    showBlackout(false);
    checkMaxLevel();
}

void Upgrade::unloadResources() {
    if (xpBar) xpBar->removeSelf();
    xpBar = nullptr;
    removeBlackout();
    CardItem::unloadResources();
}

void Upgrade::checkMaxLevel() {
    if (card()->canUpgrade() || !blackOut) return;
    showBlackout(true);
    if (xpBar) xpBar->isVisible = false;
    removeTouchListener("onTap");
}

}  // namespace game::view::element::scrollListVertical::cardItem
