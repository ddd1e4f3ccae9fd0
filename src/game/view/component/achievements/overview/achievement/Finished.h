#pragma once
// An overview entry whose reward was fetched: a check in its footer.
#include <memory>

#include "game/view/component/achievements/overview/achievement/Abstract.h"

namespace game::view::component::achievements::overview::achievement {

class Finished : public Abstract {
public:
    static constexpr double FOOTER_HEIGHT = 52, CHECK_WIDTH = 57, CHECK_HEIGHT = 52;
    static std::shared_ptr<Finished> create(const model::Achievements::Entry& entry);
    explicit Finished(const model::Achievements::Entry& entry) : Abstract("finished", entry) {}
    const char* typeName() const override { return "game.view.component.achievements.overview.achievement.Finished"; }
};

}  // namespace game::view::component::achievements::overview::achievement
