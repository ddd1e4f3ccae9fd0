#pragma once
// The game's music, sounds and voice-overs on 32 channels: music on 1 to 8, sounds on 9 to 28,
// voice-overs on 29 to 32, each pool taken in turn. Music is layered: a type has one or three
// loops of equal length that start together, only one of them audible; raising the intensity
// cross-fades to another layer. The volumes live in the "audio" model.
//
// A sound or voice-over channel that holds a looping sound, or a sound whose handle its caller
// still holds, is skipped when its turn comes, so the hero meters' loops are never cut off by a
// burst of short sounds. Each play hands out its own handle; once the channel has been reused the
// handle is stale and stopping, pausing or resuming it does nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/application/Controller.h"
#include "game/controller/audio/Backend.h"
#include "game/model/Audio.h"

namespace game::controller {

class Audio;

// One play on a channel, as its caller holds it.
class SoundHandle {
public:
    int channel() const { return channel_; }

private:
    friend class Audio;
    SoundHandle(int channel, std::uint64_t play) : channel_(channel), play_(play) {}
    int channel_;
    std::uint64_t play_;
};
using SoundHandlePtr = std::shared_ptr<const SoundHandle>;

struct SoundOptions {
    int loops = 0;           // further repetitions; -1 without end
    double durationMs = -1;  // < 0: to the end
    double fadeInMs = 0;
    std::function<void(const platform::AudioCompletion&)> onComplete;
};

class Audio : public core::application::Controller {
public:
    static constexpr int MUSIC_FIRST = 1, MUSIC_LAST = 8;
    static constexpr int SOUND_FIRST = 9, SOUND_LAST = 28;
    static constexpr int VOICEOVER_FIRST = 29, VOICEOVER_LAST = 32;
    static constexpr double FADE_DURATION = 2000;
    static const std::map<std::string, int>& MUSIC_INTENSITY_LEVELS();
    static const std::map<std::string, std::vector<std::string>>& SOUND_PACKAGES();

    static std::string musicFile(const std::string& type, int layer);
    static std::string soundFile(const std::string& name);
    static std::string voiceoverFile(const std::string& name);

    // Without a backend: the platform's audio service of the running engine (silent without one).
    explicit Audio(core::application::ModelTablePtr models, std::shared_ptr<audio::Backend> backend = nullptr);
    ~Audio() override;

    // Takes the "audio" model (a model of its own when the table has none) and calls back.
    void init(Callback callback) override;

    // fadeType "cross", "instant" or anything else (fade out, then 2000 ms later fade in).
    void playMusic(const std::string& type, const std::string& fadeType = "", int startIntensity = 1);
    void playRandomMusic(const std::vector<std::string>& types, const std::string& fadeType = "", int startIntensity = 1);
    void changeMusicIntensity(int level);

    void preloadSoundPackage(const std::string& name);
    // Null when nothing plays (a missing file, or every sound channel holds a loop or held sound).
    SoundHandlePtr playSound(const std::string& fileName, SoundOptions options = {});
    void stopSound(const SoundHandlePtr& handle);
    void pauseSound(const SoundHandlePtr& handle);
    void resumeSound(const SoundHandlePtr& handle);
    // Whether the handle still names the latest play on its channel.
    bool isCurrent(const SoundHandlePtr& handle) const;
    SoundHandlePtr playVoiceover(const std::string& fileName, SoundOptions options = {});

    double getMusicVolume() const { return model().musicVolume; }
    double getSoundVolume() const { return model().soundVolume; }
    double getVoiceoverVolume() const { return model().voiceoverVolume; }
    void setMusicVolume(double volume);
    void setSoundVolume(double volume) { model().soundVolume = volume; }
    void setVoiceoverVolume(double volume) { model().voiceoverVolume = volume; }
    // "Config.set" in setting group 2 for sound (1), music (2) and voice-over (3), whole percents.
    void sendVolumesToServer();

    const std::optional<std::string>& getMusicType() const { return musicType; }
    int getMusicIntensity() const { return musicIntensity; }
    // Layer number to channel of the current type; empty when no music plays.
    const std::map<int, int>& getMusicChannels() const { return musicChannels; }

private:
    struct ChannelState {
        std::uint64_t play = 0;
        bool looping = false;
        std::weak_ptr<const SoundHandle> holder;
    };
    struct Pool {
        int first, last, next;
    };

    model::Audio& model() const { return *audioModel; }
    void takeModel();
    void stopLayers(bool fade);
    void startMusic(const std::string& type, int intensity, double fadeInMs);
    void playLayers(std::uint64_t generation, const std::map<int, audio::ClipPtr>& clips, double fadeInMs);
    int takeMusicChannel();
    std::optional<int> takeChannel(Pool& pool);
    bool isProtected(int channel) const;
    SoundHandlePtr claim(int channel, bool looping);
    void playOn(const SoundHandlePtr& handle, const audio::ClipPtr& clip, double volume, SoundOptions options);
    void noteMissing(const std::string& file);
    std::string timerTag() const;

    std::shared_ptr<audio::Backend> backend;
    std::shared_ptr<model::Audio> audioModel;

    std::optional<std::string> musicType;
    int musicIntensity = 1;
    std::map<int, int> musicChannels;
    std::uint64_t musicGeneration = 0;
    int nextMusicChannel = MUSIC_FIRST;

    Pool soundPool{SOUND_FIRST, SOUND_LAST, SOUND_FIRST};
    Pool voiceoverPool{VOICEOVER_FIRST, VOICEOVER_LAST, VOICEOVER_FIRST};
    std::map<int, ChannelState> channels;
    std::uint64_t nextPlay = 0;

    std::map<std::string, audio::ClipPtr> loadedSounds;
    std::set<std::string> missingReported;
};

}  // namespace game::controller
