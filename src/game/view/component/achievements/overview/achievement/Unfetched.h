#pragma once
// An overview entry whose step is completed and whose reward waits: its button fetches the reward.
#include <memory>

#include "game/view/component/achievements/overview/achievement/Abstract.h"
#include "game/view/element/button/Text.h"

namespace game::view::component::achievements::overview::achievement {

class Unfetched : public Abstract {
public:
    static constexpr double FOOTER_HEIGHT = 92, BUTTON_Y = 4;
    static std::shared_ptr<Unfetched> create(const model::Achievements::Entry& entry);
    explicit Unfetched(const model::Achievements::Entry& entry) : Abstract("unfetched", entry) {}
    const std::shared_ptr<element::button::Text>& getFetchButton() const { return fetchButton_; }
    const char* typeName() const override { return "game.view.component.achievements.overview.achievement.Unfetched"; }

private:
    std::shared_ptr<element::button::Text> fetchButton_;
};

}  // namespace game::view::component::achievements::overview::achievement
