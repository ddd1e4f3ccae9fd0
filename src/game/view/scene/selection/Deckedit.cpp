/*
 * Adds a quick-edit mode to the deck grid. The constructor registers a provider that gives the
 * edit button the objects to switch, the scene itself among them; onShow then sets the starting
 * mode from the params, through the button if there is one. setEditable applies the scene's share
 * of the mode: navigation, dimming and title.
 */
#include "game/view/scene/selection/Deckedit.h"

#include "core/ClassRegistry.h"
#include "game/controller/Tutorial.h"
#include "game/view/component/pageview/item/deck/EditableDeck.h"
#include "game/view/component/pageview/item/deck/Empty.h"
#include "game/view/element/button/NavigationBar.h"
#include "platform/display/Display.h"

namespace game::view::scene::selection {

ORV_REGISTER_CLASS("game.view.scene.selection.Deckedit", core::application::view::Scene, [] { return std::make_shared<Deckedit>(); });

Deckedit::Deckedit()
    : DeckAbstract(
          SCENE_NAME, "edit", nlohmann::json::object(),
          [](const DeckPtr& deck) { return component::pageview::item::deck::EditableDeck::create(deck); },
          [] { return component::pageview::item::deck::Empty::create(); }) {
    // The list is put together at each call, so it holds the tiles of the latest showing.
    // shared_from_this works there because the scene is owned by then, which it is not yet during
    // construction. The aliasing pointer shares that ownership while pointing at the scene's
    // Editable base.
    providerHandle = element::button::EditMode::registerItemProvider([this] {
        std::vector<std::shared_ptr<element::button::Editable>> list;
        list.push_back(std::shared_ptr<element::button::Editable>(shared_from_this(), this));
        for (const auto& item : items)
            if (auto editable = std::dynamic_pointer_cast<element::button::Editable>(item)) list.push_back(editable);
        return list;
    });
    foregroundLayer.addViewElementFactoryData({EDIT_BUTTON, {{"getItems", providerHandle}}});
    foregroundLayer.addViewElementFactoryData({"game.view.element.screenInfo.InfoButton", {{"overlayClass", INFO_CLASS}}});
}

// The provider captures this, so it must not stay registered after the scene is gone.
Deckedit::~Deckedit() { element::button::EditMode::unregisterItemProvider(providerHandle); }

std::shared_ptr<element::button::EditMode> Deckedit::getEditButton() {
    return std::dynamic_pointer_cast<element::button::EditMode>(foregroundLayer.getViewElement(EDIT_BUTTON));
}

platform::DisplayObjectPtr Deckedit::navigationBar() { return foregroundLayer.getViewElement(NAVIGATION_BAR); }

void Deckedit::showNavigationBar() {
    if (auto bar = navigationBar()) bar->alpha = 1;
}

void Deckedit::beforeShow(const platform::SceneEvent& event) {
    DeckAbstract::beforeShow(event);
    // Made once and kept for later showings; it starts fully transparent until setEditable raises
    // its alpha.
    if (!dimming) {
        const auto& display = platform::Display::current();
        dimming = platform::Rect::create(display.contentWidth(), display.contentHeight());
        dimming->setFillColor(0, 0, 0, 1);
        dimming->alpha = 0;
        view()->insert(1, dimming);
    }
}

void Deckedit::onShow(const platform::SceneEvent& event) {
    DeckAbstract::onShow(event);
    showNavigationBar();
    // Edit mode has to be asked for at each showing; a missing flag or params that are no object
    // give false.
    const bool wanted = event.params.is_object() && event.params.value("isInEditMode", false) == true;
    if (auto button = getEditButton()) {
        auto& b = *button;
        // Adding the anchor's share of the size puts the left edge at 20 whatever the anchor: a
        // width of 100 with anchorX 0.5 gives x = 70. The next line does the same for the top
        // edge.
        b.x = 20 + b.contentWidth() * b.anchorX;
        b.y = 20 + b.contentHeight() * b.anchorY;
        b.setEditMode(wanted);
    } else {
        // Without the button only the scene's own state is set.
        setEditable(wanted);
    }
    if (auto tutorial = controller::Tutorial::ofGame()) tutorial->checkDeckBuildingState();
}

void Deckedit::setEditable(bool isEditable) {
    editMode = isEditable;
    if (auto bar = std::dynamic_pointer_cast<element::button::NavigationBar>(navigationBar())) bar->enableButtons(!isEditable);
    // The rectangle exists only from the first beforeShow on, so an earlier call just skips the
    // dimming.
    if (dimming) dimming->alpha = isEditable ? DIMMED : 0;
    setTitle(isEditable ? "deleteTitle" : "edit");
}

}  // namespace game::view::scene::selection
