/*
 * Stacks one button per category and keeps at most one of them highlighted. A press goes through
 * setActiveCategory, the same path that code uses to select, so highlight, stored id and callback
 * stay in step. Nothing is selected on creation, so the owner makes the first choice.
 */
#include "game/view/component/achievements/overview/Navigation.h"

namespace game::view::component::achievements::overview {

std::shared_ptr<Navigation> Navigation::create(std::function<void(int)> onCategoryChange) {
    auto navigation = std::make_shared<Navigation>();
    navigation->onCategoryChange_ = std::move(onCategoryChange);
    // The navigation owns its buttons and they own their callbacks; a strong pointer here would
    // close a cycle and keep it alive for good.
    std::weak_ptr<Navigation> weak = navigation;
    double y = 0;
    for (int id : CATEGORIES) {
        auto button = navigation::Button::create(id, [weak, id] {
            if (auto self = weak.lock()) self->setActiveCategory(id);
        });
        button->y = y;
        y += navigation::Button::HEIGHT + BUTTON_GAP;
        navigation->insert(button);
        navigation->buttons_.push_back(button);
    }
    return navigation;
}

std::shared_ptr<navigation::Button> Navigation::getButton(int categoryId) const {
    for (const auto& b : buttons_)
        if (b->getCategoryId() == categoryId) return b;
    return nullptr;
}

void Navigation::setActiveCategory(int categoryId) {
    if (selected_ > 0)
        if (auto b = getButton(selected_)) b->unhighlight();
    if (categoryId > 0)
        if (auto b = getButton(categoryId)) b->highlight();
    // Stored before the callback runs, so getActiveCategory already gives the new id inside it. An
    // id of 0 or less clears the highlight and is still reported.
    selected_ = categoryId;
    if (onCategoryChange_) onCategoryChange_(categoryId);
}

}  // namespace game::view::component::achievements::overview
