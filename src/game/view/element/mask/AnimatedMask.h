#pragma once
// A bitmap mask on any display object that steps through the frames of a mask sheet: the
// descriptor "game.assets.img.effect.<name>_mask" and the image "game/assets/img/effect/<name as
// folders>_mask.jpg". It steps on its own one-shot timer (frame time = time / count - 5 ms), or
// on the frame advances of a sprite it is synchronised with. Inert once its object is removed.
#include <memory>
#include <optional>
#include <string>

#include "core/animator/EffectObjects.h"
#include "game/assets/SheetInfo.h"
#include "platform/display/DisplayObject.h"
#include "platform/runtime/Timers.h"

namespace game::view::effect {
class Sprite;
}

namespace game::view::element::mask {

struct MaskConfig {
    std::optional<int> count;  // 1
    std::optional<double> time, scaleX, scaleY, offsetX, offsetY;  // 1000, 1, 1, 0, 0
};

class AnimatedMask : public core::animator::AnimatorMask, public std::enable_shared_from_this<AnimatedMask> {
public:
    // Without an object or configuration, "displayObject or config is nil!" is reported and the
    // mask stays inert.
    static std::shared_ptr<AnimatedMask> create(const platform::DisplayObjectPtr& displayObject, const std::string& maskSheetName,
                                                const std::optional<MaskConfig>& config);

    void setAnimatedMask(const std::string& maskSheetName);
    void runMask(bool playReverse = false);
    void resumeMask();
    void syncWithSprite(const std::shared_ptr<effect::Sprite>& spriteObject, bool shouldHardSyncFrame);
    void setMaskFrame(int frameIndex);
    void stopTimer();

    void run(bool reverse) override { runMask(reverse); }
    void stop() override { stopTimer(); }
    void resume() override { resumeMask(); }

    int currentFrame() const { return frame_; }
    int direction() const { return direction_; }
    double frameDuration() const { return frameMs_; }
    bool isSynchronised() const { return synced_; }
    bool hasPendingStep() const;

private:
    void step();
    void startTimer();

    std::weak_ptr<platform::DisplayObject> object_;
    std::string maskFile_;
    assets::SheetInfoPtr info_;
    int count_ = 1, frame_ = 1, direction_ = 0;
    double time_ = 1000, scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0, frameMs_ = 995;
    bool synced_ = false;
    std::weak_ptr<effect::Sprite> hardSync_;
    platform::TimerHandle timer_;
};

}  // namespace game::view::element::mask
