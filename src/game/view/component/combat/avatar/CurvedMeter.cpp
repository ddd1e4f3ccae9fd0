/*
 * Draws a value as a rotated image mask and moves it by tweening that rotation. rotationOf turns a
 * value into an angle; create applies it directly, while animateChange hands it to the
 * transitions, which read and write it through tweenGet and tweenSet.
 */
#include "game/view/component/combat/avatar/CurvedMeter.h"

#include "core/helper.h"
#include "game/view/element/card/Support.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat::avatar {

namespace {
constexpr std::string_view VALUE_ROTATION = "maskRotation";
}

std::shared_ptr<CurvedMeter> CurvedMeter::create(double curVal, double maxVal, MeterParams params,
                                                 std::function<void()> updatedCallback) {
    auto m = platform::makeDisplayObject<CurvedMeter>();
    m->tag_ = core::helper::generateId();
    m->params_ = std::move(params);
    m->updated_ = std::move(updatedCallback);
    m->cover_ = element::card::image(std::string(DIRECTORY) + m->params_.type + "_meter_off.png", SIZE, SIZE);
    m->cover_->setMask(std::string(DIRECTORY) + m->params_.type + "_meter_mask.jpg");
    m->insert(m->cover_);
    m->cover_->maskRotation = m->rotationOf(curVal, maxVal);
    m->notify();
    return m;
}

// With an arc of 123, "cw" and offset 11, a value of 15 out of 30 gives 61.5 + 11 = 72.5. A
// maximum of 0 or less gives the offset alone, which avoids dividing by zero.
double CurvedMeter::rotationOf(double value, double maxVal) const {
    const double direction = params_.direction == "cw" ? 1 : -1;
    const double share = maxVal > 0 ? value * params_.subtendedAngle / maxVal : 0;
    return direction * share + params_.offset;
}

void CurvedMeter::notify() {
    if (updated_) updated_();
}

void CurvedMeter::animateChange(double curVal, double maxVal) {
    auto& transitions = platform::runtime().transitions();
    // The old move is cancelled first so that two moves do not write the same rotation. Its
    // onCancel notifies as well, so a change in mid-move reports once for the old move and once
    // for the new.
    transitions.cancelTag(tag_);
    std::weak_ptr<CurvedMeter> weak = std::static_pointer_cast<CurvedMeter>(shared_from_this());
    platform::TransitionParams p;
    p.properties = {{std::string(VALUE_ROTATION), rotationOf(curVal, maxVal)}};
    p.time = MOVE_MS;
    p.transition = "outQuad";
    p.tag = tag_;
    auto done = [weak] {
        if (auto s = weak.lock()) s->notify();
    };
    p.onComplete = done;
    p.onCancel = done;
    transitions.to(shared_from_this(), std::move(p));
}

bool CurvedMeter::tweenGet(std::string_view property, double& out) const {
    if (property == VALUE_ROTATION) {
        out = shownRotation();
        return true;
    }
    return Group::tweenGet(property, out);
}

bool CurvedMeter::tweenSet(std::string_view property, double value) {
    if (property == VALUE_ROTATION) {
        if (!cover_) return false;
        cover_->maskRotation = value;
        cover_->invalidateContent();
        return true;
    }
    return Group::tweenSet(property, value);
}

void CurvedMeter::onRemove() {
    // Cleared before the cancel below, whose onCancel would otherwise still call the owner during
    // removal.
    updated_ = nullptr;
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(tag_);
    Group::onRemove();
}

}  // namespace game::view::component::combat::avatar
