#pragma once
// An overview entry in progress: the progress bar of the achievement's counter towards the step's
// target, as they stood when the entry was made.
#include <memory>

#include "game/view/component/achievements/overview/achievement/Abstract.h"
#include "game/view/component/achievements/overview/achievement/currentState/Progressbar.h"

namespace game::view::component::achievements::overview::achievement {

class Ongoing : public Abstract {
public:
    static constexpr double FOOTER_HEIGHT = 52;
    static std::shared_ptr<Ongoing> create(const model::Achievements::Entry& entry);
    explicit Ongoing(const model::Achievements::Entry& entry) : Abstract("ongoing", entry) {}
    const std::shared_ptr<currentState::Progressbar>& getProgressbar() const { return progressbar_; }
    const char* typeName() const override { return "game.view.component.achievements.overview.achievement.Ongoing"; }

private:
    std::shared_ptr<currentState::Progressbar> progressbar_;
};

}  // namespace game::view::component::achievements::overview::achievement
