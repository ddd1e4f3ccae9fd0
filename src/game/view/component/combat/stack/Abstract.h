#pragma once
// A combat side's draw pile: up to ten half-size card backs, slightly turned, and the count of the
// cards left. Created invisible; the opening's fill animation shows it. Self and Enemy follow the
// side's `stackSize` and rebuild the pile at once on every change.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model/combat/character/Abstract.h"
#include "platform/display/Group.h"

namespace core::widget {
class Number;
}

namespace game::view::component::combat::stack {

class Abstract : public platform::Group {
public:
    static constexpr int MAX_BACKS = 10;
    static constexpr double BACK_SCALE = 0.5;
    static constexpr double FALL_MS = 400, FALL_STAGGER_MS = 110, COUNT_DELAY_MS = 600, COUNT_FADE_MS = 400;
    static constexpr double FALL_FROM_RIGHT = 500, COUNT_ALPHA = 0.5;

    // Shows the pile: the count fades in after 600 ms, back i falls in after i x 110 ms (400 ms
    // each); the callback runs when the last has landed. Skipped: all at once, the callback too.
    void animateFillStack(std::function<void()> callback, bool shouldSkipAnimation);

    int cardAmount() const;
    const std::vector<std::shared_ptr<platform::Group>>& backs() const { return backs_; }
    const std::shared_ptr<core::widget::Number>& count() const { return count_; }
    // The turn of back place i (1 to 10), whole degrees from -5 to 5.
    double rotationOf(int place) const { return rotations_[place - 1]; }

protected:
    Abstract();
    void setModel(const std::shared_ptr<model::combat::character::Abstract>& model) { model_ = model; }
    void subscribe();
    void updateCardAmount();
    void onRemove() override;

private:
    std::weak_ptr<model::combat::character::Abstract> model_;
    std::array<double, MAX_BACKS> rotations_{};
    std::vector<std::shared_ptr<platform::Group>> backs_;
    std::shared_ptr<core::widget::Number> count_;
    std::string timerTag_;
};

}  // namespace game::view::component::combat::stack
