/*
 * Shows a card in a list row, reports changes of its stats and opens the card detail on a hold.
 * The view is created anew each time createItem runs, while the blackout is a separate child of
 * the item that is made when first asked for.
 */
#include "game/view/element/scrollListVertical/CardItem.h"

#include "core/AssetLoader.h"
#include "game/view/element/card/Support.h"

namespace game::view::element::scrollListVertical {

std::shared_ptr<CardItem> CardItem::create(double width, double height, const std::shared_ptr<model::card::Inventory>& card,
                                           TapFunction onTap, StatsChanged onStatsChanged) {
    auto i = platform::makeDisplayObject<CardItem>(width, height, card, std::move(onTap), std::move(onStatsChanged));
    // The constructor does not call build, which adds the hold listener, so create does it once
    // the object exists.
    i->build();
    return i;
}

CardItem::CardItem(double width, double height, const std::shared_ptr<model::card::Inventory>& card, TapFunction onTap,
                   StatsChanged stats)
    : Abstract(width, height, card, std::move(onTap)), onStatsChanged(std::move(stats)) {}

platform::DisplayObjectPtr CardItem::createItem(const Model&) {
    // Unloading the row removes the stack but not the blackout, which hangs on the item itself.
    // Taking it away here lets a reloaded card start without one.
    removeBlackout();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    return card::compact::Front::create(card(), {.createSnapshot = false,
                                                 .subscribeToModel = true,
                                                 .showLevel = true,
                                                 .onStatChanged = [weak, this](const std::string& stat) {
                                                     // The view's callback may come after the item is
                                                     // gone, so the weak pointer is checked before any
                                                     // member is touched.
                                                     if (!weak.expired() && onStatsChanged) onStatsChanged(stat);
                                                 }});
}

void CardItem::showBlackout(bool visible) {
    // The image is made once and later calls just switch its visibility, even when the first call
    // asks for it hidden.
    if (!blackOut) {
        blackOut = core::AssetLoader::instance().newImageRect(BLACKOUT_IMAGE, BLACKOUT_WIDTH, BLACKOUT_HEIGHT);
        blackOut->xScale = blackOut->yScale = BLACKOUT_SCALE;
        blackOut->x = BLACKOUT_X;
        blackOut->y = BLACKOUT_Y;
        insert(blackOut);
    }
    blackOut->isVisible = visible;
    blackOut->toFront();
}

void CardItem::removeBlackout() {
    if (blackOut) blackOut->removeSelf();
    blackOut = nullptr;
}

bool CardItem::onHold(const core::TouchEvent&) {
    if (!shouldInteract()) return false;
    // Worked out at the time of the hold, as the list may have scrolled since the row was loaded.
    // The detail gets it as its start point.
    const auto centre = screenCentre();
    card::showGameOverlay("card.Detail", {{"model", card::modelRef(model)}, {"startX", centre.x}, {"startY", centre.y}}, false, 0);
    return true;
}

}  // namespace game::view::element::scrollListVertical
