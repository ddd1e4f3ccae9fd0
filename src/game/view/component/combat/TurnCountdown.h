#pragma once
// The round countdown: a ring of 20 segments around the end-turn button (centred on its point
// (65, 65)) that goes dark one segment per round; at round r, r - 1 segments are dark (all 20 from
// round 21 on).
#include <memory>

#include "core/Observable.h"
#include "game/view/element/meters/CurvedSegmentMeter.h"
#include "platform/display/Group.h"

namespace game::view::component::combat {

class TurnCountdown : public platform::Group {
public:
    static constexpr int NUM_ITEMS = 20;
    static constexpr double SEGMENT_WIDTH = 21, SEGMENT_HEIGHT = 65;

    // Follows the combat's round (the observable may go before the countdown).
    static std::shared_ptr<TurnCountdown> create(core::Observable<double>& round);

    const std::shared_ptr<element::meters::CurvedSegmentMeter>& meter() const { return meter_; }
    int darkSegments() const { return meter_ ? meter_->getLastOnIndex() : 0; }
    const char* typeName() const override { return "game.view.component.combat.TurnCountdown"; }

protected:
    void onRemove() override;

private:
    void onRound(double round);
    std::shared_ptr<element::meters::CurvedSegmentMeter> meter_;
    core::WeakObservable<core::Observable<double>> round_;
    int lastCountedRound_ = 1;
};

}  // namespace game::view::component::combat
