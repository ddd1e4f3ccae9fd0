#pragma once
// The base of the download buttons: the spinning button animation at (6, 6) with the progress ring
// over it, reacting to taps. Subclasses subscribe in addSubscriptions(), which runs once the button
// is built, and answer taps in tap().
#include <memory>
#include <utility>

#include "core/TouchHandler.h"
#include "game/model/Download.h"
#include "game/view/effect/EffectPreset.h"
#include "platform/display/Group.h"

namespace game::view::component::download {

class AbstractLoadingButton : public platform::Group {
public:
    static constexpr double ANIMATION_X = 6, ANIMATION_Y = 6;

    // Shows ring frame round(current / max * 50) + 1; a max of 0 shows frame 1.
    void updateProgress(double current, double max);
    int progressFrame() const;
    bool isAnimating() const;
    const std::shared_ptr<effect::Preset>& animation() const { return animation_; }
    const std::shared_ptr<effect::Preset>& ring() const { return ring_; }
    bool isFollowingProgress() const { return following_; }

protected:
    explicit AbstractLoadingButton(std::shared_ptr<model::Download> model) : model_(std::move(model)) {}
    // The game application's "download" model when `model` is null.
    static std::shared_ptr<model::Download> modelOr(std::shared_ptr<model::Download> model);

    // Builds a button of the subclass and runs its addSubscriptions hook.
    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto b = platform::makeDisplayObject<T>(std::forward<Args>(args)...);
        b->build();
        return b;
    }

    virtual void addSubscriptions() {}
    // Returns whether the tap is taken; the base swallows it.
    virtual bool tap() { return true; }
    void play();
    void pause();
    // Calls showProgress() at once and on every change of the file progress, until stopFollowing().
    void followFileProgress();
    void stopFollowing();
    virtual void showProgress() {}
    void onRemove() override;

    std::weak_ptr<model::Download> model_;

private:
    void build();

    std::shared_ptr<effect::Preset> animation_, ring_;
    std::unique_ptr<core::TouchHandler> touch_;
    bool following_ = false;
};

}  // namespace game::view::component::download
