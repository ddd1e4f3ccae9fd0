#pragma once
// A bloom on a display object (or its captured copy, drawn additively): "FadeInOut" (the default)
// takes the levels to 0.843, 0.565, 1 and back to 1, 0.9999999, 1 in two halves of `time`;
// "LeftTopToRightBottom" and "LeftTopToRightBottomStrong" sweep the diagonal mask image over the
// object in `time`. Removing the object or the copy, or cancel(), ends it at once and calls back.
#include <memory>
#include <vector>

#include "core/animator/EffectObjects.h"
#include "game/view/effect/codeEffect/CodeEffect.h"
#include "platform/runtime/Transitions.h"

namespace game::view::effect::codeEffect {

class BloomEffect : public CodeEffect, public core::animator::AnimatorBloom {
public:
    static constexpr const char* DIAGONAL_MASK = "game/assets/img/effect/codeEffect/bloomEffect/DiagonalMask.jpg";
    static std::shared_ptr<BloomEffect> create(platform::DisplayObjectPtr object, CodeEffectOptions options = {});

    bool run(std::function<void()> callback);
    void cancel() override;
    void run() override { run(nullptr); }

protected:
    using CodeEffect::CodeEffect;
    std::optional<EffectConfig> getEffectConfig(const std::string& effectName) const override;
    void onCancel() override;

private:
    void tween(const platform::DisplayObjectPtr& target, std::vector<std::pair<std::string, double>> to, double ms,
               std::function<void()> then);
    std::vector<platform::TransitionHandle> tweens_;
    std::weak_ptr<platform::DisplayObject> filtered_;
};

}  // namespace game::view::effect::codeEffect
