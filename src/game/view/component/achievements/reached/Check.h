#pragma once
// The reached prompt's check: its background and, once animated, the check mark drawn on it.
#include <functional>
#include <memory>

#include "platform/display/Group.h"

namespace game::view::component::achievements::reached {

class Check : public platform::Group {
public:
    static constexpr double WIDTH = 174, HEIGHT = 81;
    static constexpr double MARK_Y = 20;
    static constexpr const char* MARK_EFFECT = "achievements.Check";
    static constexpr double MARK_MS = 1000;  // the mark effect's own time

    static std::shared_ptr<Check> create();

    // Draws the check mark; onComplete runs when it has been drawn (at once when the effect cannot
    // be built). A check removed meanwhile drops onComplete.
    void animate(std::function<void()> onComplete);
    const std::shared_ptr<platform::DisplayObject>& getMark() const { return mark_; }
    const char* typeName() const override { return "game.view.component.achievements.reached.Check"; }

private:
    std::shared_ptr<platform::DisplayObject> mark_;
};

}  // namespace game::view::component::achievements::reached
