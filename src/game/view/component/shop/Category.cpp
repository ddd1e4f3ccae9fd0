/*
 * Builds a category tile from a record and sends the player to the record's scene when the tile is
 * tapped. The record's type picks the picture, its title fills the box and its scene is read only
 * at the moment of the tap.
 */
#include "game/view/component/shop/Category.h"

#include "core/Application.h"
#include "core/AssetLoader.h"
#include "platform/display/Image.h"
#include "core/TouchHandler.h"
#include "core/application/view/Manager.h"

namespace game::view::component::shop {

std::shared_ptr<Category> Category::create(std::shared_ptr<CategoryRecord> record) {
    auto c = platform::makeDisplayObject<Category>();
    c->record = std::move(record);
    c->build(c->record->title);
    // The type becomes part of the asset path, so a new type needs its picture at that path before
    // it is added here. Other types leave the image null.
    if (c->record->type == "treasures" || c->record->type == "booster") {
        // Below the title, within the box.
        c->image = core::AssetLoader::instance().newImageRect("game/assets/img/shop/category/" + c->record->type + ".png", IMAGE_WIDTH,
                                                              IMAGE_HEIGHT);
        c->image->x = (WIDTH - IMAGE_WIDTH) / 2;
        c->image->y = IMAGE_Y;
        c->insert(c->image);
    }
    // Weak because the tile owns the handler that stores this listener.
    std::weak_ptr<Category> weak = c;
    c->touchHandler = std::make_unique<core::TouchHandler>(c->background);
    c->touchHandler->addTouchListener("onTap", [weak](const core::TouchEvent&) {
        if (auto s = weak.lock()) s->tap();
        return true;
    });
    return c;
}

void Category::tap() {
    auto app = core::gameApplication();
    if (app && app->view) app->view->redirect(record->scene);
}

}  // namespace game::view::component::shop
