/*
 * Passes channel calls on to the platform's audio service, wrapping each loaded sound in a
 * PlatformClip that play() unwraps again. The channel calls go through valid(), which fails
 * without a service or outside 1 to channelCount(), so the service pointer is not dereferenced
 * when null.
 */
#include "game/controller/audio/PlatformBackend.h"

#include "core/AssetLoader.h"
#include "core/TaggedTimer.h"

namespace game::controller::audio {

namespace {

class PlatformClip final : public Clip {
public:
    // Bases are initialised before members, so the file name is read before s is moved from.
    explicit PlatformClip(platform::SoundPtr s) : Clip(s->file()), sound(std::move(s)) {}
    platform::SoundPtr sound;
};

// Null stays null; the PlatformClip constructor would dereference it.
ClipPtr wrap(platform::SoundPtr sound) { return sound ? std::make_shared<PlatformClip>(std::move(sound)) : nullptr; }

}  // namespace

ClipPtr PlatformBackend::loadSound(const std::string& assetPath) {
    if (!audio_) return nullptr;
    return wrap(audio_->loadSound(core::AssetLoader::instance().resolve(assetPath)));
}

void PlatformBackend::loadStream(const std::string& assetPath, std::function<void(ClipPtr)> onLoaded) {
    if (!audio_) {
        // Goes through the timer because callers may rely on onLoaded not running inside this
        // call.
        core::timer().performWithDelay(0, [onLoaded = std::move(onLoaded)](const platform::TimerEvent&) {
            if (onLoaded) onLoaded(nullptr);
        });
        return;
    }
    audio_->loadStreamAsync(core::AssetLoader::instance().resolve(assetPath), [onLoaded = std::move(onLoaded)](platform::SoundPtr s) {
        if (onLoaded) onLoaded(wrap(std::move(s)));
    });
}

bool PlatformBackend::play(int channel, const ClipPtr& clip, platform::PlayOptions options) {
    // A null clip, or one not made by this backend, casts to null and is refused.
    auto* c = dynamic_cast<PlatformClip*>(clip.get());
    if (!valid(channel) || !c) return false;
    return audio_->play(channel, c->sound, std::move(options)) != 0;
}

void PlatformBackend::stop(int channel) {
    if (valid(channel)) audio_->stop(channel);
}
void PlatformBackend::pause(int channel) {
    if (valid(channel)) audio_->pause(channel);
}
void PlatformBackend::resume(int channel) {
    if (valid(channel)) audio_->resume(channel);
}
bool PlatformBackend::isPlaying(int channel) const { return valid(channel) && audio_->isPlaying(channel); }
void PlatformBackend::setVolume(int channel, double volume) {
    if (valid(channel)) audio_->setVolume(channel, volume);
}
void PlatformBackend::fadeVolume(int channel, double to, double ms) {
    if (valid(channel)) audio_->fadeVolume(channel, to, ms);
}
void PlatformBackend::fadeOut(int channel, double ms) {
    if (valid(channel)) audio_->fadeOut(channel, ms);
}

}  // namespace game::controller::audio
