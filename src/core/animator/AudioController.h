#pragma once
// What the animator's sound effects need of the game's audio controller: a sound played, and that
// play stopped, paused and resumed. The game makes its audio controller reachable through
// setProvider() while its controllers exist; with no provider, or a provider that gives none,
// sounds do not play.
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

// One play as the audio controller hands it out; the effect keeps it while it lives.
class SoundPlay {
public:
    virtual ~SoundPlay() = default;
};
using SoundPlayPtr = std::shared_ptr<const SoundPlay>;

class AudioController {
public:
    virtual ~AudioController() = default;
    // Plays the sound (a name of the game's sounds); null when nothing plays (muted).
    virtual SoundPlayPtr playSound(const std::string& fileName, const SoundOptions& options) = 0;
    // Plays this controller did not hand out are left alone.
    virtual void stopSound(const SoundPlayPtr& play) = 0;
    virtual void pauseSound(const SoundPlayPtr& play) = 0;
    virtual void resumeSound(const SoundPlayPtr& play) = 0;

    using Provider = std::function<std::shared_ptr<AudioController>()>;
    // The running game's audio controller (null while the game or its controllers are missing).
    static void setProvider(Provider provider);
    static std::shared_ptr<AudioController> current();
};

}  // namespace core::animator
