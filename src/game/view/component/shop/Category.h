#pragma once
// A category tile of the shop's category screen: the list box with the category's title and picture;
// a tap on the box or its choose button leads to the category's scene.
#include <functional>
#include <memory>

#include "core/TouchHandler.h"
#include <string>

#include "core/application/Model.h"
#include "game/view/component/pageview/PagedList.h"
#include "game/view/element/content/list/Box.h"

namespace game::view::component::shop {

// A category record of the category screen.
struct CategoryRecord : core::application::Model {
    CategoryRecord(std::string type, std::string title, std::string scene)
        : type(std::move(type)), title(std::move(title)), scene(std::move(scene)) {}
    std::string type, title, scene;
};

class Category : public element::content::list::Box, public pageview::PagedList::ChooseButtonView {
public:
    static constexpr double IMAGE_WIDTH = 305, IMAGE_HEIGHT = 350, IMAGE_Y = 64;
    // Only the fixed types "treasures" and "booster" have a picture.
    static std::shared_ptr<Category> create(std::shared_ptr<CategoryRecord> record);

    void tap();
    void updateButton(std::function<void()> onPress, const std::string& text) override { setButton(text, std::move(onPress)); }

    std::shared_ptr<CategoryRecord> record;
    platform::DisplayObjectPtr image;
    std::unique_ptr<core::TouchHandler> touchHandler;
    const char* typeName() const override { return "game.view.component.shop.Category"; }
};

}  // namespace game::view::component::shop
