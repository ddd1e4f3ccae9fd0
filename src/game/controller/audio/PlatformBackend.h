#pragma once
// The audio controller's backend on the platform's audio service; the asset loader of the run
// tells which file an asset path loads from. Without an audio service everything is silent.
#include "game/controller/audio/Backend.h"

namespace game::controller::audio {

class PlatformBackend final : public Backend {
public:
    // The service must outlive the backend; null: silent.
    explicit PlatformBackend(platform::Audio* audio) : audio_(audio) {}

    ClipPtr loadSound(const std::string& assetPath) override;
    void loadStream(const std::string& assetPath, std::function<void(ClipPtr)> onLoaded) override;
    bool play(int channel, const ClipPtr& clip, platform::PlayOptions options) override;
    void stop(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    bool isPlaying(int channel) const override;
    void setVolume(int channel, double volume) override;
    void fadeVolume(int channel, double to, double ms) override;
    void fadeOut(int channel, double ms) override;

private:
    bool valid(int channel) const { return audio_ && channel >= 1 && channel <= audio_->channelCount(); }
    platform::Audio* audio_;
};

}  // namespace game::controller::audio
