/*
 * Shows achievements by category, with a navigation column beside a page. The constructor sets up
 * the background and the navigation bars, and onCreate() builds the column and the page. A
 * category reported by the column goes to showCategory(), which reads the model and fills the
 * page. Each show selects category 1 again.
 */
#include "game/view/scene/Achievements.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "game/model/Achievements.h"
#include "game/model/Translate.h"
#include "platform/display/Display.h"

namespace game::view::scene {

ORV_REGISTER_CLASS("game.view.scene.Achievements", core::application::view::Scene, [] { return std::make_shared<Achievements>(); });

Achievements::Achievements()
    : AbstractWithBars(SCENE_NAME, {{"title", model::translate("achievements", "title")}, {"showNavigation", true}}) {
    backgroundLayer.addViewElementFactoryData(
        {"game.view.element.FullScreenImage", {{"imageName", "game/assets/img/ui/content/background/achievements.jpg"}}});
    foregroundLayer.addViewElementFactoryData(
        {"game.view.component.city.MainNavi", {{"left", {"home", "pvp"}}, {"right", {"shop"}}}});
}

void Achievements::onCreate(const platform::SceneEvent& event) {
    AbstractWithBars::onCreate(event);
    // The navigation's callback holds no ownership of the scene, so it tests that the scene still
    // lives before using `self`.
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    auto* self = this;
    navigation = component::achievements::overview::Navigation::create([weak, self](int categoryId) {
        if (!weak.expired()) self->showCategory(categoryId);
    });
    navigation->x = platform::Display::current().contentWidth() / 2 - NAVIGATION_OFFSET;
    navigation->y = TOP;
    view()->insert(navigation);
    page = component::achievements::overview::Page::create();
    // Placed from the column's x, its button width and a gap, so moving the column moves the page
    // too.
    page->x = navigation->x + component::achievements::overview::navigation::Button::WIDTH + PAGE_GAP;
    page->y = TOP;
    view()->insert(page);
}

void Achievements::beforeShow(const platform::SceneEvent& event) {
    AbstractWithBars::beforeShow(event);
    // Needs the column made in onCreate(), as there is no null test.
    navigation->setActiveCategory(1);
}

// The achievements of subcategory 0 of the category; a category without any shows an empty page.
void Achievements::showCategory(int categoryId) {
    // The column is created before the page, so a category reported in between has nowhere to go.
    if (!page) return;
    auto application = app();
    auto model = application ? application->getModel<model::Achievements>("achievements") : nullptr;
    if (!model) {
        // Without a model the page is emptied, so the previous category's entries don't remain.
        page->clear();
        return;
    }
    page->showCategory(model->getUnfetchedInCategory(categoryId, 0), model->getFinishedInCategory(categoryId, 0),
                       model->getOngoingInCategory(categoryId, 0));
}

}  // namespace game::view::scene
