#include "game/view/scene/scrollListVertical/HeroSelection.h"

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
    scrollListVertical->setIsLocked(static_cast<int>(items.size()) <= LOCK_AT_MOST);
}

void HeroSelection::onCreate(const platform::SceneEvent& event) {
    Abstract::onCreate(event);
    onChoose = view::overlay::general::typedCallbackOf<OnChoose>(params, "onChoose");
    // The card list's mask, drawn for the card upgrade list, fitted to this shorter list.
    const double upgradeList = card::Upgrade::HEIGHT - LIST_HEIGHT_MARGIN;
    placeHeroGrid(ITEMS_PER_ROW, {.head = 10, .tail = 15, .left = 50}, LIST_Y, MASK, card::Upgrade::MASK_SCALE_Y * LIST_HEIGHT / upgradeList);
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

    std::shared_ptr<model::Hero> preselect;
    if (const auto& game = core::gameApplication())
        if (auto edit = game->getModel<model::Inventory>("inventory")->decks->edit) preselect = edit->hero.get();
    if (!preselect && !items.empty()) preselect = items.front()->hero();
    if (preselect) selectHero(preselect);
    initialHeroItem = selectedHeroItem;
}

void HeroSelection::selectHero(const std::shared_ptr<model::Hero>& hero) {
    HeroItemPtr found;
    for (const auto& item : items)
        if (hero && item->hero()->id == hero->id) found = item;
    if (selectedHeroItem && selectedHeroItem != found) selectedHeroItem->setSelected(false);
    selectedHeroItem = found;
    if (!found) {
        if (continueButton) continueButton->deactivate();
        return;
    }
    found->setSelected(true);
    replaceDetails(found->hero());
    if (continueButton) continueButton->activate();
}

void HeroSelection::replaceDetails(const std::shared_ptr<model::Hero>& hero) {
    auto& transitions = platform::runtime().transitions();
    if (selectedHeroDetails) {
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
    selectedHeroDetails->y = DETAILS_TOP;
    selectedHeroDetails->alpha = 0;
    view()->insert(selectedHeroDetails);
    platform::TransitionParams in;
    in.properties = {{"alpha", 1}};
    in.time = DETAILS_FADE_MS;
    transitions.to(selectedHeroDetails, std::move(in));
}

void HeroSelection::pressContinue() {
    if (selectedHeroItem && onChoose) onChoose(selectedHeroItem->hero());
}

}  // namespace game::view::scene::scrollListVertical
