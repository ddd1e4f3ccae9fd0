/*
 * Turns a round number into a count of segments to switch on the meter. `lastCountedRound_` starts
 * at 1 and remembers how far the meter has followed, so each notification adds just the
 * difference. Segments are not switched back if the round falls.
 */
#include "game/view/component/combat/TurnCountdown.h"

#include <algorithm>
#include <cmath>

namespace game::view::component::combat {

std::shared_ptr<TurnCountdown> TurnCountdown::create(core::Observable<double>& round) {
    auto c = platform::makeDisplayObject<TurnCountdown>();
    // The meter's "on" image is the dark segment: every segment starts lit.
    c->meter_ = element::meters::CurvedSegmentMeter::create("game/assets/img/combat/roundCountdown/off.png",
                                                            "game/assets/img/combat/roundCountdown/on.png", SEGMENT_WIDTH,
                                                            SEGMENT_HEIGHT, NUM_ITEMS, NUM_ITEMS);
    c->insert(c->meter_);
    c->round_ = core::WeakObservable<core::Observable<double>>(&round);
    std::weak_ptr<TurnCountdown> weak = c;
    round.subscribe(
        [weak](const double& value, const double&) {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->onRound(value);
        },
        c.get());
    return c;
}

void TurnCountdown::onRound(double round) {
    // Converting a NaN or an infinity to int would be undefined.
    if (!std::isfinite(round)) return;
    const int r = static_cast<int>(std::floor(round));
    if (r <= lastCountedRound_) return;
    // A rejoined combat can be past the last segment: darken what is left.
    const int toTurn = std::min(r - lastCountedRound_, NUM_ITEMS - meter_->getLastOnIndex());
    if (toTurn > 0) meter_->turnOn(toTurn);
    lastCountedRound_ = r;
}

void TurnCountdown::onRemove() {
    // Null when the observable went first, and then there is nothing to unsubscribe from.
    if (auto* r = round_.get()) r->unsubscribe(this);
    round_.reset();
    Group::onRemove();
}

}  // namespace game::view::component::combat
