/*
 * Pairs a curved meter with a number badge and keeps a looping sound in step with the meter. The
 * widget stores no values, so each change must bring the full record.
 */
#include "game/view/component/combat/avatar/HealthWidget.h"

#include "game/view/element/combat/Support.h"

namespace game::view::component::combat::avatar {

// With base 20 and maximum 25, a value of 24 gives "lightRed" and 25 gives "lightGreen"; with base
// 25 or no base, 25 gives "white".
std::string HealthWidget::colorOf(const ValueTable& v) {
    if (v.cur < v.max) return "lightRed";
    if (v.base && *v.base < v.max && v.cur == v.max) return "lightGreen";
    return "white";
}

std::shared_ptr<HealthWidget> HealthWidget::create(const ValueTable& v) {
    auto w = platform::makeDisplayObject<HealthWidget>();
    w->meter_ = CurvedMeter::create(v.cur, v.max, {"health", 123, "cw", 11}, nullptr);
    w->insert(w->meter_);
    element::card::component::AbstractValueOptions o;
    o.value = v.cur;
    o.fontColor = colorOf(v);
    o.fontSize = "compactCardValues";
    o.imageActive = std::string(CurvedMeter::DIRECTORY) + "health.png";
    o.width = BADGE_WIDTH;
    o.height = BADGE_HEIGHT;
    w->badge_ = element::card::component::AbstractValue::create(o);
    w->badge_->x = CurvedMeter::SIZE - BADGE_WIDTH;
    w->badge_->y = CurvedMeter::SIZE - BADGE_HEIGHT;
    w->insert(w->badge_);
    std::weak_ptr<HealthWidget> weak = w;
    w->meter_->setUpdatedCallback([weak] {
        if (auto s = weak.lock()) s->stopLoop();
    });
    return w;
}

void HealthWidget::animateAdd(std::function<void()> onComplete) { badge_->animateAdd(std::move(onComplete)); }

void HealthWidget::stopLoop() {
    element::combat::stopSound(loop_);
    loop_ = nullptr;
}

void HealthWidget::animateChange(const ValueTable& v) {
    std::weak_ptr<element::card::component::AbstractValue> weakBadge = badge_;
    const double value = v.cur;
    // The badge is held weakly and checked for removal, since the pops may end after it has left
    // the screen.
    badge_->animateChange(value, colorOf(v), POPS, [weakBadge, value] {
        if (auto b = weakBadge.lock(); b && !b->removed) b->set(value, "white");
    });
    meter_->animateChange(v.cur, v.max);
    element::combat::playSound("K4_Hero_Health_Meter_Heart_Beat_01");
    // The new loop starts after the meter has cancelled its old move, because that cancel also
    // leads to stopLoop and would silence it.
    stopLoop();
    loop_ = element::combat::playSound("K4_Hero_Health_Meter_LOOP_01", -1);
}

void HealthWidget::onRemove() {
    stopLoop();
    if (meter_) meter_->removeSelf();
    if (badge_) badge_->removeSelf();
    Group::onRemove();
}

}  // namespace game::view::component::combat::avatar
