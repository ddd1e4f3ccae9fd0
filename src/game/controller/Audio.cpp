/*
 * Plays layered music, short sounds and voice-overs through a backend, on channel pools that
 * rotate. Music requests go from playMusic to startMusic, which reserves one channel per layer and
 * loads the clips, and on to playLayers once the last clip has reported; musicGeneration lets a
 * newer request void an older load. Sounds and voice-overs take a channel with takeChannel, mark
 * it with claim and start in playOn. The play number that claim stores in both the handle and the
 * channel's state decides later whether a handle or a finished load still applies.
 */
#include "game/controller/Audio.h"

#include <random>

#include "connection/Connection.h"
#include "core/ClassRegistry.h"
#include "core/TaggedTimer.h"
#include "core/helper/debugHelper.h"
#include "game/controller/audio/PlatformBackend.h"
#include "platform/engine/Engine.h"

namespace game::controller {

ORV_REGISTER_CLASS("game.controller.Audio", core::application::Controller,
                   [](core::application::ModelTablePtr models) { return std::make_shared<Audio>(std::move(models)); });

namespace {
namespace debug = core::helper::debugHelper;
}

// The keys are the accepted music types, and each value is both the number of layers and the
// highest intensity: "air" has layers 1 to 3, "main" only layer 1.
const std::map<std::string, int>& Audio::MUSIC_INTENSITY_LEVELS() {
    static const std::map<std::string, int> levels = {{"main", 1}, {"air", 3}, {"earth", 3}, {"fire", 3}, {"water", 3}};
    return levels;
}

const std::map<std::string, std::vector<std::string>>& Audio::SOUND_PACKAGES() {
    static const std::map<std::string, std::vector<std::string>> packages = {
        {"combat",
         {"K4_Action_Button_Close_02", "K4_Action_Button_Land_01", "K4_Action_Button_Open_01", "K4_Card_Attack_Impact_01",
          "K4_Card_Attack_Pick_Up_02", "K4_Card_Damage_AIR_01", "K4_Card_Damage_EARTH_01", "K4_Card_Damage_FIRE_01",
          "K4_Card_Damage_WATER_01", "K4_Card_Dealing_01", "K4_Card_Dealing_One_Card_01", "K4_Card_Fireline_Horizontal_01",
          "K4_Card_Fireline_Vertical_Down_01", "K4_Card_Fireline_Vertical_Up_01", "K4_Card_Laydown_01", "K4_Card_Reveal_v01",
          "K4_Hero_Health_Meter_Heart_Beat_01", "K4_Hero_Health_Meter_LOOP_01", "K4_Hero_Purple_Meter_Build_LOOP_01",
          "K4_Hero_Revealed_01", "K4_Little_Cards_01_v01", "K4_spielfeld_collision_01"}},
    };
    return packages;
}

std::string Audio::musicFile(const std::string& type, int layer) {
    return "game/assets/audio/music/" + type + "_intensity" + std::to_string(layer) + ".mp3";
}

// Dots in a name stand for folders: "ui.click" becomes "game/assets/audio/sounds/ui/click.mp3".
std::string Audio::soundFile(const std::string& name) {
    std::string path = name;
    for (char& c : path)
        if (c == '.') c = '/';
    return "game/assets/audio/sounds/" + path + ".mp3";
}

std::string Audio::voiceoverFile(const std::string& name) { return "game/assets/audio/voiceover/" + name + ".mp3"; }

Audio::Audio(core::application::ModelTablePtr models, std::shared_ptr<audio::Backend> b)
    : Controller(std::move(models)), backend(std::move(b)) {
    takeModel();
    if (!backend)
        backend = std::make_shared<audio::PlatformBackend>(platform::Engine::exists() ? &platform::Engine::current().audio() : nullptr);
}

// Drops a delayed music start that is still waiting; the timer is touched only while a platform
// runtime exists.
Audio::~Audio() {
    if (platform::Runtime::exists()) core::timer().cancel(timerTag());
}

// The object's address keeps the tags of two living controllers apart, so cancelling one's delayed
// music leaves the other's alone.
std::string Audio::timerTag() const { return "audio.music." + std::to_string(reinterpret_cast<std::uintptr_t>(this)); }

void Audio::takeModel() {
    try {
        audioModel = getModel<model::Audio>("audio");
    } catch (const core::ProgrammingError&) {
        audioModel = std::make_shared<model::Audio>();
    }
}

void Audio::init(Callback callback) {
    takeModel();
    if (callback) callback();
}

// A request for the current type only changes the intensity, so the loops run on without a
// restart. An unknown type is turned away before anything is stopped, and the current music
// continues.
void Audio::playMusic(const std::string& type, const std::string& fadeType, int startIntensity) {
    if (musicType && *musicType == type) {
        changeMusicIntensity(startIntensity);
        return;
    }
    if (!MUSIC_INTENSITY_LEVELS().count(type)) {
        debug::print("Audio: no music of type '" + type + "'");
        return;
    }
    // A delayed start left from an earlier request would otherwise replace the music chosen now,
    // up to FADE_DURATION later.
    core::timer().cancel(timerTag());
    if (fadeType == "cross") {
        stopLayers(true);
        startMusic(type, startIntensity, FADE_DURATION);
    } else if (fadeType == "instant") {
        stopLayers(false);
        startMusic(type, startIntensity, 0);
    } else {
        stopLayers(true);
        // The coming music is the current one from now on: a later request compares with it.
        musicType = type;
        musicIntensity = startIntensity;
        std::weak_ptr<Controller> weak = weak_from_this();
        core::timer().performWithDelay(
            FADE_DURATION,
            [weak, type, startIntensity](const platform::TimerEvent&) {
                if (auto self = std::static_pointer_cast<Audio>(weak.lock())) self->startMusic(type, startIntensity, FADE_DURATION);
            },
            timerTag());
    }
}

void Audio::playRandomMusic(const std::vector<std::string>& types, const std::string& fadeType, int startIntensity) {
    if (types.empty()) return;
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, types.size() - 1);
    playMusic(types[pick(random)], fadeType, startIntensity);
}

// Forgets the layers at once; fading channels are left to finish their fade.
void Audio::stopLayers(bool fade) {
    for (const auto& [layer, channel] : musicChannels) {
        if (fade) backend->fadeOut(channel, FADE_DURATION);
        else backend->stop(channel);
    }
    musicChannels.clear();
    ++musicGeneration;  // a start still loading its layers is dropped
}

// Channels go round from 1 to 8, so new layers tend to avoid the ones still fading out: after
// three layers on 1 to 3 the next three get 4 to 6, and the three after that 7, 8 and 1.
int Audio::takeMusicChannel() {
    const int channel = nextMusicChannel;
    nextMusicChannel = channel == MUSIC_LAST ? MUSIC_FIRST : channel + 1;
    return channel;
}

void Audio::startMusic(const std::string& type, int intensity, double fadeInMs) {
    musicType = type;
    musicIntensity = intensity;
    musicChannels.clear();
    const std::uint64_t generation = ++musicGeneration;
    const int levels = MUSIC_INTENSITY_LEVELS().at(type);
    for (int layer = 1; layer <= levels; ++layer) {
        const int channel = takeMusicChannel();
        musicChannels[layer] = channel;
        backend->setVolume(channel, layer == intensity ? model().musicVolume : 0);
    }
    // The layers are decoded off the frame thread and start together once all are there.
    struct Pending {
        std::map<int, audio::ClipPtr> clips;
        int waiting = 0;
    };
    auto pending = std::make_shared<Pending>();
    // Counts down with each reported layer, also for a null clip, so a missing file does not keep
    // the other layers from starting.
    pending->waiting = levels;
    std::weak_ptr<Controller> weak = weak_from_this();
    for (int layer = 1; layer <= levels; ++layer) {
        backend->loadStream(musicFile(type, layer), [weak, pending, layer, generation, fadeInMs](audio::ClipPtr clip) {
            pending->clips[layer] = std::move(clip);
            if (--pending->waiting > 0) return;
            if (auto self = std::static_pointer_cast<Audio>(weak.lock())) self->playLayers(generation, pending->clips, fadeInMs);
        });
    }
}

void Audio::playLayers(std::uint64_t generation, const std::map<int, audio::ClipPtr>& clips, double fadeInMs) {
    if (generation != musicGeneration || !musicType) return;
    for (const auto& [layer, channel] : musicChannels) {
        auto it = clips.find(layer);
        if (it == clips.end() || !it->second) {
            noteMissing(musicFile(*musicType, layer));
            continue;
        }
        // The audible layer may have changed while the layers were loading.
        backend->setVolume(channel, layer == musicIntensity ? model().musicVolume : 0);
        platform::PlayOptions options;
        // The layers loop without end, the silent ones too, so an intensity change needs only
        // volume fades and the layers stay in step.
        options.loops = -1;
        options.fadeInMs = fadeInMs;
        backend->play(channel, it->second, std::move(options));
    }
}

// Cross-fades inside the running type. With "fire" on channels 1 to 3, going from intensity 1 to 3
// fades channel 1 to 0 and channel 3 to the music volume over 2000 ms, while channel 2 stays
// silent. Levels outside 1 to the type's layer count are ignored.
void Audio::changeMusicIntensity(int level) {
    if (!musicType || level == musicIntensity) return;
    const int levels = MUSIC_INTENSITY_LEVELS().at(*musicType);
    if (level < 1 || level > levels) return;
    auto from = musicChannels.find(musicIntensity);
    auto to = musicChannels.find(level);
    if (from != musicChannels.end()) backend->fadeVolume(from->second, 0, FADE_DURATION);
    if (to != musicChannels.end()) backend->fadeVolume(to->second, model().musicVolume, FADE_DURATION);
    musicIntensity = level;
}

void Audio::setMusicVolume(double volume) {
    model().musicVolume = volume;
    // Only the audible layer gets the volume; the others must stay at 0 or several layers would be
    // heard at once.
    auto it = musicChannels.find(musicIntensity);
    if (it != musicChannels.end()) backend->setVolume(it->second, volume);
}

// Each volume goes out as its own call, with the value taken from the model's raw data; the empty
// handlers ignore the answers, so a refusal leaves the local volumes as they are.
void Audio::sendVolumesToServer() {
    const auto raw = model().getRawData();
    const std::pair<int, const char*> settings[] = {{1, "soundVolume"}, {2, "musicVolume"}, {3, "voiceoverVolume"}};
    for (const auto& [id, key] : settings) {
        connection::CallOptions options;
        options.params = nlohmann::json{{"settingGroup", 2}, {"settingId", id}, {"value", raw[key]}};
        options.onSuccess = [](const nlohmann::json&) {};
        options.onError = [](const nlohmann::json&) {};
        connection::game().call("Config.set", std::move(options));
    }
}

void Audio::preloadSoundPackage(const std::string& name) {
    auto it = SOUND_PACKAGES().find(name);
    if (it == SOUND_PACKAGES().end()) return;
    for (const auto& sound : it->second)
        if (!loadedSounds.count(sound)) {
            auto clip = backend->loadSound(soundFile(sound));
            if (!clip) noteMissing(soundFile(sound));
            // A null clip is stored too, so a missing file is looked for once and playSound then
            // stays silent without another load.
            loadedSounds[sound] = std::move(clip);
        }
}

void Audio::noteMissing(const std::string& file) {
    if (missingReported.insert(file).second) debug::print("Audio file missing, playing silence: " + file);
}

// A channel is guarded only while the backend reports it playing: a finished sound frees its
// channel even if the caller still keeps the handle, and a short sound whose handle was dropped
// may be cut off.
bool Audio::isProtected(int channel) const {
    auto it = channels.find(channel);
    if (it == channels.end()) return false;
    const auto& state = it->second;
    return (state.looping || !state.holder.expired()) && backend->isPlaying(channel);
}

// Tries each channel of the pool at most once, 28 - 9 + 1 = 20 for sounds and 4 for voice-overs.
// The turn moves on past skipped channels as well, so the next search starts behind the last one
// tried.
std::optional<int> Audio::takeChannel(Pool& pool) {
    const int size = pool.last - pool.first + 1;
    for (int tried = 0; tried < size; ++tried) {
        const int channel = pool.next;
        pool.next = channel == pool.last ? pool.first : channel + 1;
        if (!isProtected(channel)) return channel;
    }
    return std::nullopt;
}

// Overwriting the channel's state is what makes earlier handles stale, since their play number no
// longer matches. The state refers to the handle weakly, so the callers' copies alone decide
// whether it counts as held.
SoundHandlePtr Audio::claim(int channel, bool looping) {
    auto handle = std::shared_ptr<const SoundHandle>(new SoundHandle(channel, ++nextPlay));
    channels[channel] = ChannelState{handle->play_, looping, handle};
    return handle;
}

// The channel number alone cannot tell, since channels are reused: if play 5 and later play 25
// both ran on channel 9, only the handle with 25 matches.
bool Audio::isCurrent(const SoundHandlePtr& handle) const {
    if (!handle) return false;
    auto it = channels.find(handle->channel_);
    return it != channels.end() && it->second.play == handle->play_;
}

void Audio::playOn(const SoundHandlePtr& handle, const audio::ClipPtr& clip, double volume, SoundOptions options) {
    backend->setVolume(handle->channel_, volume);
    platform::PlayOptions play;
    play.loops = options.loops;
    play.durationMs = options.durationMs;
    play.fadeInMs = options.fadeInMs;
    play.onComplete = std::move(options.onComplete);
    backend->play(handle->channel_, clip, std::move(play));
}

SoundHandlePtr Audio::playSound(const std::string& fileName, SoundOptions options) {
    auto it = loadedSounds.find(fileName);
    if (it == loadedSounds.end()) {
        debug::print("Audiofile '" + fileName + "' not loaded");
        auto clip = backend->loadSound(soundFile(fileName));
        if (!clip) noteMissing(soundFile(fileName));
        it = loadedSounds.emplace(fileName, std::move(clip)).first;
    }
    if (!it->second) return nullptr;
    auto channel = takeChannel(soundPool);
    if (!channel) {
        debug::print("Audio: every sound channel holds a loop or a held sound; '" + fileName + "' is not played");
        return nullptr;
    }
    // Finite repetitions count as looping too: loops of 2 protects the channel just like -1.
    auto handle = claim(*channel, options.loops != 0);
    playOn(handle, it->second, model().soundVolume, std::move(options));
    return handle;
}

// Claims the channel before the file is loaded, so a handle can be returned at once. During the
// load isProtected may find nothing playing there, so another voice-over can take the channel when
// the pool comes round; the callback then sees a different play number and drops its clip.
SoundHandlePtr Audio::playVoiceover(const std::string& fileName, SoundOptions options) {
    auto channel = takeChannel(voiceoverPool);
    if (!channel) {
        debug::print("Audio: every voice-over channel is held; '" + fileName + "' is not played");
        return nullptr;
    }
    auto handle = claim(*channel, options.loops != 0);
    const std::string file = voiceoverFile(fileName);
    std::weak_ptr<Controller> weak = weak_from_this();
    const std::uint64_t play = handle->play_;
    const int ch = *channel;
    auto opts = std::make_shared<SoundOptions>(std::move(options));
    backend->loadStream(file, [weak, ch, play, file, opts](audio::ClipPtr clip) {
        auto self = std::static_pointer_cast<Audio>(weak.lock());
        if (!self) return;
        auto state = self->channels.find(ch);
        if (state == self->channels.end() || state->second.play != play) return;  // reused meanwhile
        if (!clip) {
            self->noteMissing(file);
            return;
        }
        // The handle may be dropped already; the play still goes on under its number.
        auto handle = std::shared_ptr<const SoundHandle>(new SoundHandle(ch, play));
        self->playOn(handle, clip, self->model().voiceoverVolume, std::move(*opts));
    });
    return handle;
}

void Audio::stopSound(const SoundHandlePtr& handle) {
    if (isCurrent(handle)) backend->stop(handle->channel_);
}

void Audio::pauseSound(const SoundHandlePtr& handle) {
    if (isCurrent(handle)) backend->pause(handle->channel_);
}

void Audio::resumeSound(const SoundHandlePtr& handle) {
    if (isCurrent(handle)) backend->resume(handle->channel_);
}

}  // namespace game::controller
