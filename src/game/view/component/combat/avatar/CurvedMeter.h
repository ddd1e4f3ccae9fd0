#pragma once
// A curved meter: the cover image "<type>_meter_off.png" (150 x 150) under its mask
// "<type>_meter_mask.jpg", whose rotation shows the value: direction x (value x arc / maximum) +
// offset, so 0 gives the offset and the maximum arc + offset. A change tweens the rotation in
// 800 ms; the updated callback runs once at construction and whenever a move ends or is cancelled.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::combat::avatar {

struct MeterParams {
    std::string type;          // "health" or "mana"
    double subtendedAngle = 0;  // degrees
    std::string direction = "cw";
    double offset = 0;
};

class CurvedMeter : public platform::Group {
public:
    static constexpr double SIZE = 150, MOVE_MS = 800;
    static constexpr const char* DIRECTORY = "game/assets/img/combat/legend/";

    static std::shared_ptr<CurvedMeter> create(double curVal, double maxVal, MeterParams params, std::function<void()> updatedCallback);

    void animateChange(double curVal, double maxVal);
    double rotationOf(double value, double maxVal) const;
    // The rotation the mask shows now.
    double shownRotation() const { return cover_ ? cover_->maskRotation : 0; }
    void setUpdatedCallback(std::function<void()> callback) { updated_ = std::move(callback); }
    const std::shared_ptr<platform::Image>& cover() const { return cover_; }

    bool tweenGet(std::string_view property, double& out) const override;
    bool tweenSet(std::string_view property, double value) override;
    const char* typeName() const override { return "game.view.component.combat.avatar.CurvedMeter"; }

protected:
    void onRemove() override;

private:
    void notify();
    MeterParams params_;
    std::shared_ptr<platform::Image> cover_;
    std::function<void()> updated_;
    std::string tag_;
};

}  // namespace game::view::component::combat::avatar
