#pragma once
// The turn timer between the two battlefield rows: a spark that travels at constant speed from the
// point matching the turn time already used to the end of the rift, reaching it when the time is
// up, and vanishes there. The fill (872 x 55) sits in a clipping container kept at alpha 0 whose
// width is the measure of the spark's way (20 at rest, 832 at the end).
#include <memory>

#include "game/model/Combat.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::combat {

class Rift : public platform::Group {
public:
    static constexpr double FULL_WIDTH = 872, HEIGHT = 55;
    static constexpr double MIN_WIDTH = 20, RANGE = 812, END_WIDTH = MIN_WIDTH + RANGE;

    static std::shared_ptr<Rift> create(game::model::Combat& combat);

    // percent: the part (0 to 1) of the turn time used; secondsLeft: the seconds still to go.
    void startAnimation(double percent, double secondsLeft);
    void stopAnimation();

    const std::shared_ptr<platform::Container>& container() const { return container_; }
    // The spark while the timer runs (in the rift's parent, at screen coordinates), else null.
    const platform::DisplayObjectPtr& spark() const { return spark_; }
    // The spark's left edge in its parent.
    double sparkLeft() const;
    const char* typeName() const override { return "game.view.component.combat.Rift"; }

protected:
    void onRemove() override;

private:
    void placeSparkLeft(double left);
    std::shared_ptr<platform::Container> container_;
    std::shared_ptr<platform::Image> fill_;
    platform::DisplayObjectPtr spark_;
    std::string transitionTag_;
};

}  // namespace game::view::component::combat
