/*
 * Adds a button to the shared entry layout that passes the reward request to the achievements
 * controller. The view itself keeps no fetch state, and its callback does not alter the view.
 */
#include "game/view/component/achievements/overview/achievement/Unfetched.h"

#include "core/Application.h"
#include "game/controller/Achievements.h"
#include "game/model/Translate.h"

namespace game::view::component::achievements::overview::achievement {

std::shared_ptr<Unfetched> Unfetched::create(const model::Achievements::Entry& entry) {
    auto view = std::make_shared<Unfetched>(entry);
    view->build("footerBox_big.png", FOOTER_HEIGHT);
    const std::int64_t achievementId = entry.achievement ? entry.achievement->id : 0;
    // Only the two ids go into the callback, so it depends on neither the view nor the entry. A
    // missing achievement or step is passed on as id 0.
    const std::int64_t stepId = entry.step ? entry.step->id : 0;
    view->fetchButton_ = element::button::Text::create(
        {.text = model::translate("achievements", "fetchReward"), .onPress = [achievementId, stepId] {
             auto app = core::gameApplication();
             // The controller is looked up at the press, not when the view is made; without an
             // application or controller the press does nothing.
             if (auto c = app ? app->getController<controller::Achievements>("achievements") : nullptr)
                 c->fetchReward(achievementId, stepId);
         }});
    view->fetchButton_->x = view->titleX();
    view->fetchButton_->y = view->footerY() + BUTTON_Y;
    view->insert(view->fetchButton_);
    return view;
}

}  // namespace game::view::component::achievements::overview::achievement
