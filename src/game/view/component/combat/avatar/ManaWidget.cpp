/*
 * Shows mana as a curved meter with a badge and tells the owner when the meter comes to rest. Both
 * a finished and a cancelled move pass through meterStopped.
 */
#include "game/view/component/combat/avatar/ManaWidget.h"

#include "game/view/element/combat/Support.h"

namespace game::view::component::combat::avatar {

std::shared_ptr<ManaWidget> ManaWidget::create(const ValueTable& v, std::function<void()> updatedCallback) {
    auto w = platform::makeDisplayObject<ManaWidget>();
    w->meter_ = CurvedMeter::create(v.cur, v.max, {"mana", 150, "cw", 0}, nullptr);
    w->insert(w->meter_);
    element::card::component::AbstractValueOptions o;
    o.value = v.cur;
    o.fontSize = "compactCardValues";
    o.imageActive = std::string(CurvedMeter::DIRECTORY) + "mana.png";
    o.width = BADGE_SIZE;
    o.height = BADGE_SIZE;
    w->badge_ = element::card::component::AbstractValue::create(o);
    w->badge_->x = -2;
    w->badge_->y = 12;
    w->insert(w->badge_);
    // Stored after the meter's first draw, so that draw does not reach it.
    w->updated_ = std::move(updatedCallback);
    std::weak_ptr<ManaWidget> weak = w;
    // The reference is weak because the widget owns the meter; a strong one would form a cycle and
    // keep both alive.
    w->meter_->setUpdatedCallback([weak] {
        if (auto s = weak.lock()) s->meterStopped();
    });
    return w;
}

void ManaWidget::animateAdd(std::function<void()> onComplete) { badge_->animateAdd(std::move(onComplete)); }

void ManaWidget::meterStopped() {
    if (updated_) updated_();
    element::combat::stopSound(loop_);
    loop_ = nullptr;
}

void ManaWidget::animateChange(const ValueTable& v) {
    badge_->animateChange(v.cur);
    meter_->animateChange(v.cur, v.max);
    // The old loop is ended and the new one started after the meter's change, whose cancelled move
    // would otherwise stop the new sound through meterStopped.
    element::combat::stopSound(loop_);
    loop_ = element::combat::playSound("K4_Hero_Purple_Meter_Build_LOOP_01", -1);
}

void ManaWidget::onRemove() {
    // Dropped first, so a meter that stops during removal no longer reaches the owner.
    updated_ = nullptr;
    element::combat::stopSound(loop_);
    loop_ = nullptr;
    Group::onRemove();
}

}  // namespace game::view::component::combat::avatar
