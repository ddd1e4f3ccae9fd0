#pragma once
// The achievements overview ("achievements"): the category buttons on the left and the page of the
// selected category beside them. Category 1 is selected before every showing.
#include <memory>

#include "game/view/component/achievements/overview/Navigation.h"
#include "game/view/component/achievements/overview/Page.h"
#include "game/view/scene/AbstractWithBars.h"

namespace game::view::scene {

class Achievements : public AbstractWithBars {
public:
    static constexpr const char* SCENE_NAME = "achievements";
    static constexpr double NAVIGATION_OFFSET = 500, TOP = 120, PAGE_GAP = 14;

    Achievements();

    std::shared_ptr<component::achievements::overview::Navigation> navigation;
    const std::shared_ptr<component::achievements::overview::Page>& getPage() const { return page; }

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void beforeShow(const platform::SceneEvent& event) override;

private:
    void showCategory(int categoryId);

    std::shared_ptr<component::achievements::overview::Page> page;
};

}  // namespace game::view::scene
