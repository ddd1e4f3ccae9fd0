#pragma once
// The avatar's health: a curved meter (arc 123, clockwise, offset 11) with the health badge at its
// bottom right corner. A change pops the number three times in the health colour ("lightRed"
// wounded, "lightGreen" extra healthy, "white" at full health), then shows it in white; the meter
// moves in 800 ms with the heartbeat and the meter loop sound, which stops when the meter stops.
#include <memory>

#include "core/animator/AudioController.h"
#include "game/view/component/combat/avatar/CurvedMeter.h"
#include "game/view/component/combat/avatar/Widgets.h"
#include "game/view/element/card/component/AbstractValue.h"
#include "platform/display/Group.h"

namespace game::view::component::combat::avatar {

class HealthWidget : public platform::Group {
public:
    static constexpr double BADGE_WIDTH = 57, BADGE_HEIGHT = 52;
    static constexpr int POPS = 3;

    static std::shared_ptr<HealthWidget> create(const ValueTable& values);
    static std::string colorOf(const ValueTable& values);

    void animateAdd(std::function<void()> onComplete = {});
    void animateChange(const ValueTable& values);

    const std::shared_ptr<CurvedMeter>& meter() const { return meter_; }
    const std::shared_ptr<element::card::component::AbstractValue>& badge() const { return badge_; }
    const char* typeName() const override { return "game.view.component.combat.avatar.HealthWidget"; }

protected:
    void onRemove() override;

private:
    void stopLoop();
    std::shared_ptr<CurvedMeter> meter_;
    std::shared_ptr<element::card::component::AbstractValue> badge_;
    core::animator::SoundPlayPtr loop_;
};

}  // namespace game::view::component::combat::avatar
