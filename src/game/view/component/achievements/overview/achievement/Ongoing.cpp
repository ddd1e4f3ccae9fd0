/*
 * Adds a progress bar to the shared entry layout, fed with the counter and target read once here.
 */
#include "game/view/component/achievements/overview/achievement/Ongoing.h"

namespace game::view::component::achievements::overview::achievement {

std::shared_ptr<Ongoing> Ongoing::create(const model::Achievements::Entry& entry) {
    auto view = std::make_shared<Ongoing>(entry);
    view->build("footerBox_small.png", FOOTER_HEIGHT);
    const double current = entry.achievement ? entry.achievement->objectiveCounterCurrent.get() : 0;
    // Without a step the target is 0, which the bar draws as full; a missing achievement alone
    // gives a count of 0.
    const double target = entry.step ? entry.step->objectiveCounter : 0;
    view->progressbar_ = currentState::Progressbar::create(current, target);
    view->progressbar_->x = view->titleX();
    view->progressbar_->y = view->footerY();
    view->insert(view->progressbar_);
    return view;
}

}  // namespace game::view::component::achievements::overview::achievement
