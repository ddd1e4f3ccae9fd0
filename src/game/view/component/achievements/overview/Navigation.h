#pragma once
// The category navigation of the achievements overview: one button per listed category, top to
// bottom. Selecting a category highlights its button and hands its id to the callback.
#include <functional>
#include <memory>
#include <vector>

#include "game/view/component/achievements/overview/navigation/Button.h"
#include "platform/display/Group.h"

namespace game::view::component::achievements::overview {

class Navigation : public platform::Group {
public:
    static constexpr int CATEGORIES[] = {1, 2, 4, 5, 6};
    static constexpr double BUTTON_GAP = 14;

    static std::shared_ptr<Navigation> create(std::function<void(int categoryId)> onCategoryChange);

    // Unhighlights the selected button, highlights the new one (when above 0), stores the id and
    // runs the callback; the category already selected is drawn anew.
    void setActiveCategory(int categoryId);
    // 0 when none is selected.
    int getActiveCategory() const { return selected_; }
    std::shared_ptr<navigation::Button> getButton(int categoryId) const;
    const std::vector<std::shared_ptr<navigation::Button>>& getButtons() const { return buttons_; }
    const char* typeName() const override { return "game.view.component.achievements.overview.Navigation"; }

private:
    std::function<void(int)> onCategoryChange_;
    std::vector<std::shared_ptr<navigation::Button>> buttons_;
    int selected_ = 0;
};

}  // namespace game::view::component::achievements::overview
