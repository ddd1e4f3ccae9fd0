#pragma once
// The game's audio controller as the animator's sound effects reach it: each play is the
// controller's own sound handle, kept by the effect while it lives (so its channel is not reused
// under it) and stale once the controller has reused the channel anyway.
#include <memory>

#include "core/animator/AudioController.h"
#include "game/controller/Audio.h"

namespace game::controller::audio {

class AnimatorSounds : public core::animator::AudioController {
public:
    explicit AnimatorSounds(std::weak_ptr<controller::Audio> audio) : audio_(std::move(audio)) {}

    core::animator::SoundPlayPtr playSound(const std::string& fileName, const core::animator::SoundOptions& options) override;
    void stopSound(const core::animator::SoundPlayPtr& play) override;
    void pauseSound(const core::animator::SoundPlayPtr& play) override;
    void resumeSound(const core::animator::SoundPlayPtr& play) override;

private:
    std::weak_ptr<controller::Audio> audio_;
};

}  // namespace game::controller::audio
