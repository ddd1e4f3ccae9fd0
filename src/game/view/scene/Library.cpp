/*
 * Shows the player's heroes as a grid in the scroll list inherited from the base scene. The
 * constructor sets up the background, info button and navigation; creation then reads the
 * inventory, makes one item per hero, fills the list and starts the layout animator. From there
 * the animator can move the list through a bound callback.
 */
#include "game/view/scene/Library.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/animator/Binding.h"
#include "game/model/Inventory.h"
#include "lobby/Application.h"
#include "platform/display/Display.h"

namespace game::view::scene {

ORV_REGISTER_CLASS("game.view.scene.Library", core::application::view::Scene, [] { return std::make_shared<Library>(); });

namespace {
// Looks the text up in the lobby's localization. When the lobby or its texts are not there, the
// key itself comes back marked, for example "*headline*".
std::string lobbyText(const std::string& category, const std::string& key) {
    if (auto lobbyApp = std::dynamic_pointer_cast<lobby::Application>(core::lobbyApplication()); lobbyApp && lobbyApp->loca)
        return lobbyApp->loca->get(category, key);
    return "*" + key + "*";
}
}  // namespace

Library::Library()
    : scrollListVertical::Abstract(SCENE_NAME, {{"showNavigation", true}, {"title", lobbyText("library", "headline")}}, LIST_WIDTH,
                                   LIST_HEIGHT + LIST_HEIGHT_MARGIN) {
    backgroundLayer.addViewElementFactoryData(
        {"game.view.element.FullScreenImage",
         {{"imageName", "game/assets/img/ui/content/background/citysubscreen.jpg"}, {"effectName", "Default"}}});
    foregroundLayer.addViewElementFactoryData({"game.view.element.screenInfo.InfoButton", {{"overlayClass", INFO_CLASS}}});
    foregroundLayer.addViewElementFactoryData(
        {"game.view.component.city.MainNavi", {{"left", {"home", "pvp"}}, {"right", {"shop"}}}});
    using core::helper::tutorialHelper::TutorialMember;
    // Items and orb bar are handed over as lambdas because both are still empty here; they are
    // looked up when the tutorial asks.
    extendTutorialData({{"items", [this]() -> TutorialMember { return items; }}, {"orbBar", [this]() -> TutorialMember { return getOrbBar(); }}});
}

void Library::onCreate(const platform::SceneEvent& event) {
    Abstract::onCreate(event);
    placeHeroGrid(ITEMS_PER_ROW, {.head = 215, .tail = 200, .left = 50}, LIST_Y, MASK);
    auto& list = *scrollListVertical;
    // The vector is refilled from nothing, so creating the view again doesn't list a hero twice.
    items.clear();
    if (auto application = app()) {
        auto heroes = application->getModel<model::Inventory>("inventory")->heroes;
        // Positions in the hero list run from 1 to the count inclusive. Null or empty entries are
        // left out of the grid.
        for (int i = 1; i <= heroes->list.getCount(); ++i)
            if (auto h = heroes->list.getByIndex(i); h && *h) items.push_back(element::scrollListVertical::HeroItem::create(*h));
    }
    // Counts the items really made, not the inventory's entries: five items lock the list, a sixth
    // lets it scroll.
    list.setIsLocked(static_cast<int>(items.size()) <= LOCK_AT_MOST);
    list.initWithItemsAndTitle(std::vector<platform::DisplayObjectPtr>(items.begin(), items.end()), std::nullopt, 0);

    std::weak_ptr<platform::Scene> weak = weak_from_this();
    core::animator::DataBinding binding;
    // The layout hands the list's vertical position to this callback. The weak pointer is tested
    // before a member is touched, since the animator may outlive the scene; an argument that is no
    // number leaves the position as it was.
    binding["positionScrollView"]["setPosY"] = core::animator::MethodCallback([weak, this](const core::animator::ClassArguments& args) {
        if (weak.expired() || args.empty() || !scrollListVertical) return;
        if (auto y = core::animator::toNumber(args[0])) scrollListVertical->y = *y;
    });
    animator = core::animator::Animator::create(LAYOUT, std::move(binding));
    view()->insert(animator);
}

}  // namespace game::view::scene
