#pragma once
// What the animator's sound effects need of the game's audio controller: a sound played on a
// channel that it returns, and that channel stopped, paused and resumed. The game's audio
// controller implements it; the game application makes it reachable through setProvider() while
// its controllers exist. With no provider, or a provider that gives none, sounds do not play.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace core::animator {

struct SoundOptions {
    int loops = 0;                      // further plays after the first
    std::optional<double> durationMs;   // playing time; none: to the end
    std::optional<double> fadeInMs;
};

class AudioController {
public:
    virtual ~AudioController() = default;
    // Plays the sound (a name of the game's sounds) and returns its channel; none when nothing
    // plays (muted).
    virtual std::optional<int> playSound(const std::string& fileName, const SoundOptions& options) = 0;
    virtual void stopSound(int channel) = 0;
    virtual void pauseSound(int channel) = 0;
    virtual void resumeSound(int channel) = 0;

    using Provider = std::function<std::shared_ptr<AudioController>()>;
    // The running game's audio controller (null while the game or its controllers are missing).
    static void setProvider(Provider provider);
    static std::shared_ptr<AudioController> current();
};

}  // namespace core::animator
