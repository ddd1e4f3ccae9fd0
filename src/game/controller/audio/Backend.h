#pragma once
// What the audio controller needs of the platform: numbered playback channels with volumes and
// fades, sounds loaded whole and streams loaded off the frame thread. PlatformBackend serves it
// with the platform's audio service and the asset loader; tests give a recording one.
#include <functional>
#include <memory>
#include <string>

#include "platform/system/Audio.h"

namespace game::controller::audio {

// A loaded sound or stream.
class Clip {
public:
    explicit Clip(std::string file) : file_(std::move(file)) {}
    virtual ~Clip() = default;
    const std::string& file() const { return file_; }

private:
    std::string file_;
};
using ClipPtr = std::shared_ptr<Clip>;

class Backend {
public:
    virtual ~Backend() = default;
    // An asset path ("game/assets/..."); null when the file is missing or cannot be read.
    virtual ClipPtr loadSound(const std::string& assetPath) = 0;
    // Calls onLoaded later, never inside this call, with the stream or null.
    virtual void loadStream(const std::string& assetPath, std::function<void(ClipPtr)> onLoaded) = 0;
    // Plays on the channel (1 to 32), replacing what played there; false when nothing plays.
    virtual bool play(int channel, const ClipPtr& clip, platform::PlayOptions options) = 0;
    virtual void stop(int channel) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    // True while something plays there, paused included.
    virtual bool isPlaying(int channel) const = 0;
    virtual void setVolume(int channel, double volume) = 0;
    // Fades the volume over `ms`; the channel plays on.
    virtual void fadeVolume(int channel, double to, double ms) = 0;
    // Fades to silence over `ms`, then stops the channel.
    virtual void fadeOut(int channel, double ms) = 0;
};

}  // namespace game::controller::audio
