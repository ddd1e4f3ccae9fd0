#pragma once
// The avatar's mana: a curved meter (arc 150, clockwise) with the mana badge at (-2, 12). A change
// pops the number once; the meter moves in 800 ms with the meter loop sound; when the meter has
// finished or was stopped the updated callback runs (not for the meter's first draw), then the
// sound stops.
#include <functional>
#include <memory>

#include "core/animator/AudioController.h"
#include "game/view/component/combat/avatar/CurvedMeter.h"
#include "game/view/component/combat/avatar/Widgets.h"
#include "game/view/element/card/component/AbstractValue.h"
#include "platform/display/Group.h"

namespace game::view::component::combat::avatar {

class ManaWidget : public platform::Group {
public:
    static constexpr double BADGE_SIZE = 49;

    static std::shared_ptr<ManaWidget> create(const ValueTable& values, std::function<void()> updatedCallback);

    void animateAdd(std::function<void()> onComplete = {});
    void animateChange(const ValueTable& values);

    const std::shared_ptr<CurvedMeter>& meter() const { return meter_; }
    const std::shared_ptr<element::card::component::AbstractValue>& badge() const { return badge_; }
    const char* typeName() const override { return "game.view.component.combat.avatar.ManaWidget"; }

protected:
    void onRemove() override;

private:
    void meterStopped();
    std::shared_ptr<CurvedMeter> meter_;
    std::shared_ptr<element::card::component::AbstractValue> badge_;
    std::function<void()> updated_;
    core::animator::SoundPlayPtr loop_;
};

}  // namespace game::view::component::combat::avatar
