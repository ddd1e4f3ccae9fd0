/*
 * Shows the owned heroes as a grid and keeps track of the selected one. The constructor makes the
 * items; onCreate fills the list with them, adds the continue button and preselects a hero. Taps
 * and the preselection both go through selectHero, which moves the selection, scrolls the item
 * into view, swaps the details panel and switches the continue button. pressContinue then hands
 * the selected hero to onChoose.
 */
#include "game/view/scene/scrollListVertical/HeroSelection.h"

#include <algorithm>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "game/model/Inventory.h"
#include "game/model/Translate.h"
#include "game/view/overlay/general/Callback.h"
#include "game/view/scene/scrollListVertical/card/Upgrade.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::scene::scrollListVertical {

ORV_REGISTER_CLASS("game.view.scene.scrollListVertical.HeroSelection", core::application::view::Scene,
                   [] { return std::make_shared<HeroSelection>(); });

// The base class takes LIST_HEIGHT_MARGIN off the height, so adding it here leaves a list of 430:
// 430 + 110 - 110.
HeroSelection::HeroSelection() : Abstract(SCENE_NAME, {{"showNavigation", true}}, LIST_WIDTH, LIST_HEIGHT + LIST_HEIGHT_MARGIN) {
    using core::helper::tutorialHelper::TutorialMember;
    extendTutorialData({{"items", [this]() -> TutorialMember { return items; }},
                        {"continueButton", [this]() -> TutorialMember { return continueButton; }},
                        {"selectedHeroDetails", [this]() -> TutorialMember { return selectedHeroDetails; }}});
    backgroundLayer.addViewElementFactoryData(
        {"game.view.element.FullScreenImage",
         {{"imageName", "game/assets/img/ui/content/background/citysubscreen.jpg"}, {"effectName", "Default"}}});
    const auto& game = core::gameApplication();
    auto inventory = game ? game->getModel<model::Inventory>("inventory") : nullptr;
    for (int i = 1; inventory && i <= inventory->heroes->list.getCount(); ++i) {
        auto h = inventory->heroes->list.getByIndex(i);
        if (!h || !*h) continue;
        items.push_back(element::scrollListVertical::HeroItem::create(*h, [this](const core::application::ModelPtr& m) {
            if (auto hero = std::dynamic_pointer_cast<model::Hero>(m)) selectHero(hero);
        }));
    }
}

void HeroSelection::onCreate(const platform::SceneEvent& event) {
    Abstract::onCreate(event);
    onChoose = view::overlay::general::typedCallbackOf<OnChoose>(params, "onChoose");
    placeHeroGrid(ITEMS_PER_ROW, PADDING, LIST_Y, MASK, MASK_SCALE_Y);
    const auto& display = platform::Display::current();
    auto& list = *scrollListVertical;

    std::weak_ptr<platform::Scene> weak = weak_from_this();
    continueButton = element::button::Text::create({.text = model::translate("general", "continue"), .onPress = [weak, this] {
                                                        if (!weak.expired()) pressContinue();
                                                    }});
    continueButton->x = (display.contentWidth() - continueButton->contentWidth()) / 2;
    continueButton->y = display.contentHeight() - CONTINUE_BOTTOM - continueButton->contentHeight();
    view()->insert(continueButton);
    list.initWithItemsAndTitle(std::vector<platform::DisplayObjectPtr>(items.begin(), items.end()),
                               model::translate("legend_selection", "chooseLegend"));
    // Locked only while no row lies below the list's end.
    list.setIsLocked(static_cast<int>(items.size()) <= LOCK_AT_MOST && list.minContentY() >= 0);

    // The hero of the deck under edit is preferred, then the first item's hero.
    std::shared_ptr<model::Hero> preselect;
    if (const auto& game = core::gameApplication())
        if (auto edit = game->getModel<model::Inventory>("inventory")->decks->edit) preselect = edit->hero.get();
    if (!preselect && !items.empty()) preselect = items.front()->hero();
    if (preselect) selectHero(preselect);
    initialHeroItem = selectedHeroItem;
}

void HeroSelection::selectHero(const std::shared_ptr<model::Hero>& hero) {
    HeroItemPtr found;
    // Heroes match by id, so the hero passed in need not be the same object that the item holds.
    for (const auto& item : items)
        if (hero && item->hero()->id == hero->id) found = item;
    if (selectedHeroItem && selectedHeroItem != found) selectedHeroItem->setSelected(false);
    selectedHeroItem = found;
    // A hero that has no item leaves nothing selected, so continue is switched off.
    if (!found) {
        if (continueButton) continueButton->deactivate();
        return;
    }
    // Selecting comes first: revealSelected reads the item's glow and positionBeforeSelected and
    // gives up if either is missing.
    found->setSelected(true);
    revealSelected(found);
    replaceDetails(found->hero());
    if (continueButton) continueButton->activate();
}

void HeroSelection::replaceDetails(const std::shared_ptr<model::Hero>& hero) {
    auto& transitions = platform::runtime().transitions();
    if (selectedHeroDetails) {
        // Held weakly, since the member moves on to the new panel below and the old one may be
        // gone before its fade ends.
        std::weak_ptr<platform::DisplayObject> old = selectedHeroDetails;
        platform::TransitionParams out;
        out.properties = {{"alpha", 0}};
        out.time = DETAILS_FADE_MS;
        out.onComplete = [old] {
            if (auto o = old.lock()) o->removeSelf();
        };
        transitions.to(selectedHeroDetails, std::move(out));
    }
    const auto& display = platform::Display::current();
    selectedHeroDetails = element::character::DetailsSimple::create(hero);
    selectedHeroDetails->x = (display.contentWidth() - selectedHeroDetails->contentWidth()) / 2;
    selectedHeroDetails->y = display.contentHeight() - DETAILS_BOTTOM - selectedHeroDetails->contentHeight();
    // Starts invisible, so the new panel fades in while the old one fades out over the same 300
    // ms.
    selectedHeroDetails->alpha = 0;
    view()->insert(selectedHeroDetails);
    platform::TransitionParams in;
    in.properties = {{"alpha", 1}};
    in.time = DETAILS_FADE_MS;
    transitions.to(selectedHeroDetails, std::move(in));
}

void HeroSelection::revealSelected(const HeroItemPtr& item) {
    const auto& parent = item->parent();
    if (!item->glow || !item->positionBeforeSelected || !parent || !scrollListVertical) return;
    auto& list = *scrollListVertical;
    // The glow's box in the item, then in the item's parent once the item has grown around its centre.
    const auto glow = item->glow->boundsInParent();
    const double scale = element::scrollListVertical::HeroItem::SELECTED_SCALE;
    // Growing around the centre lifts the top edge by half the added height: with a scale of 1.2
    // and a height of 200 that is 20. Starting from the position before selection keeps the result
    // independent of how far the growth has got.
    const double grownY = item->positionBeforeSelected->y - (scale - 1) * element::scrollListVertical::HeroItem::HEIGHT / 2;
    // In the list's own points, which the content position counts (also while the scene moves in).
    auto inList = [&](double cx, double cy) { return list.contentToLocal(cx, cy).y; };
    auto fromItem = [&](double py) {
        const auto p = parent->localToContent(0, py);
        return inList(p.x, p.y);
    };
    const double top = fromItem(grownY + scale * glow.yMin), bottom = fromItem(grownY + scale * glow.yMax);
    const auto view = list.contentBounds();
    const double viewTop = inList(view.xMin, view.yMin), viewBottom = inList(view.xMin, view.yMax);
    double shift = 0;
    // The top edge is checked first, so a glow higher than the list shows its top. A bottom at 450
    // in a list ending at 430 gives a shift of -20.
    if (top < viewTop) shift = viewTop - top;
    else if (bottom > viewBottom) shift = viewBottom - bottom;
    if (shift == 0) return;
    const double y = list.getContentPosition().y;
    // The content position runs from minContentY up to 0: at -5 a shift of 20 would reach 15 and
    // is held at 0.
    list.scrollToPosition(std::clamp(y + shift, list.minContentY(), 0.0), REVEAL_MS);
}

// Does nothing without a selected item or a callback.
void HeroSelection::pressContinue() {
    if (selectedHeroItem && onChoose) onChoose(selectedHeroItem->hero());
}

}  // namespace game::view::scene::scrollListVertical
