/*
 * Plays sounds on a fixed set of mixer channels and reports their ends and finished loads from a
 * frame hook. Two other threads feed that hook: the mixer's own notes ended channels in finished_,
 * and the loader puts decoded files in loadDone_, each list under its own mutex. Callers count
 * channels from 1, the mixer from 0. The device is opened once, by the constructor or on the first
 * load; without it volumes are still kept but nothing sounds. Each channel's volume is a tween
 * target, so fades are ordinary transitions on it.
 */
#include "platform/system/Audio.h"
#include "platform/runtime/SharedLibrary.h"
#include "platform/runtime/TracedError.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform {

namespace {

Audio* liveAudio = nullptr;  // the mixer is process-wide: one service at a time

#ifndef ORV_MIXER_LIBRARY
#define ORV_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif

// The mixer library's functions. It is opened when the first audio service starts rather than
// linked: it brings some fourteen codec and sound-server libraries that the program's start, and
// every symbol look-up of the libraries loaded after it, would otherwise pay for.
struct Mixer {
    // decltype takes the pointer types from the header without referring to the functions, so the
    // program needs no link to the library.
    decltype(&Mix_Init) Init;
    decltype(&Mix_Quit) Quit;
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_ChannelFinished) ChannelFinished;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_Paused) Paused;
    decltype(&Mix_Volume) Volume;
};

// Set once by loadMixer(), before any chunk exists; the library stays loaded for the process.
const Mixer* mixer = nullptr;

// Opens the mixer library once; false (with the reason) when it or one of its functions is missing.
bool loadMixer(std::string* error) {
    // The static's initialiser runs once, even with several threads calling; a failure is kept, so
    // later calls report the same reason without trying again.
    static const std::string failure = [] {
        SharedLibrary lib(ORV_MIXER_LIBRARY);
        static Mixer m;
        lib.find(m.Init, "Mix_Init");
        lib.find(m.Quit, "Mix_Quit");
        lib.find(m.OpenAudio, "Mix_OpenAudio");
        lib.find(m.CloseAudio, "Mix_CloseAudio");
        lib.find(m.QuerySpec, "Mix_QuerySpec");
        lib.find(m.AllocateChannels, "Mix_AllocateChannels");
        lib.find(m.ChannelFinished, "Mix_ChannelFinished");
        lib.find(m.LoadWAV_RW, "Mix_LoadWAV_RW");
        lib.find(m.FreeChunk, "Mix_FreeChunk");
        lib.find(m.PlayChannelTimed, "Mix_PlayChannelTimed");
        lib.find(m.HaltChannel, "Mix_HaltChannel");
        lib.find(m.Pause, "Mix_Pause");
        lib.find(m.Resume, "Mix_Resume");
        lib.find(m.Playing, "Mix_Playing");
        lib.find(m.Paused, "Mix_Paused");
        lib.find(m.Volume, "Mix_Volume");
        if (lib.error().empty()) mixer = &m;
        return lib.error();
    }();
    if (error) *error = failure;
    return failure.empty();
}

constexpr int AUDIO_HOOK_ORDER = -50;

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64 and 1.7 is clamped to 128.
int mixVolume(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }

}  // namespace

// The volume of one channel as a tweenable property "volume".
class Audio::ChannelVolume final : public Tweenable {
public:
    explicit ChannelVolume(int mixChannel) : mixChannel_(mixChannel) {}
    bool tweenGet(std::string_view property, double& out) const override {
        if (property != "volume") return false;
        out = value_;
        return true;
    }
    bool tweenSet(std::string_view property, double value) override {
        if (property != "volume") return false;
        set(value);
        return true;
    }
    bool tweenAlive() const override { return alive_; }
    void set(double v) {
        // The exact level is kept here, since the mixer knows just the whole steps 0 to 128 and a
        // slow fade read back from it would lose its fractions.
        value_ = std::clamp(v, 0.0, 1.0);
        if (open_ && alive_) mixer->Volume(mixChannel_, mixVolume(value_));
    }
    double value() const { return value_; }
    // The mixer takes the volume set so far.
    void deviceOpened() {
        open_ = true;
        set(value_);
    }
    // After this a tween still holding the object can no longer reach the mixer, which may be
    // closed by then.
    void kill() { alive_ = false; }
    std::uint64_t generation = 0;  // bumped by every play, so a fade's end knows its play

private:
    int mixChannel_;
    bool open_ = false;
    double value_ = 1;
    bool alive_ = true;
};

Sound::~Sound() {
    // A service that closed first has freed the chunk and set chunk_ to null, so it is not freed
    // twice.
    if (chunk_) mixer->FreeChunk(chunk_);
}

std::size_t Sound::bytes() const { return chunk_ ? chunk_->alen : 0; }

double Sound::durationMs() const {
    if (!chunk_ || frequency_ <= 0 || bytesPerFrame_ <= 0) return 0;
    // At 44100 frames a second and 4 bytes a frame, 176400 bytes give 1000 ms.
    return 1000.0 * static_cast<double>(chunk_->alen) / bytesPerFrame_ / frequency_;
}

Audio::Audio(Runtime& runtime, AudioOptions options) : runtime_(runtime), options_(std::move(options)) {
    if (liveAudio) throw LogicError("Audio: only one audio service can exist at a time");
    if (options_.channels <= 0) throw std::invalid_argument("Audio: channel count must be positive");
    channels_.resize(static_cast<std::size_t>(options_.channels));
    for (int i = 0; i < options_.channels; ++i) {
        channels_[static_cast<std::size_t>(i)].volume = std::make_shared<ChannelVolume>(i);
        channels_[static_cast<std::size_t>(i)].volume->set(1);
    }
    liveAudio = this;
    hook_ = runtime_.addFrameHook(AUDIO_HOOK_ORDER, [this](double) {
        deliverLoaded();
        deliverFinished();
    });
    if (!options_.openLater) open();
}

void Audio::open() {
    // One attempt per service: after a failure openError_ keeps the reason and later calls return
    // here.
    if (tried_) return;
    tried_ = true;
    // The hint is read when the audio subsystem starts, so it has to come first.
    if (!options_.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, options_.driver.c_str());
    if (!loadMixer(&openError_)) return;  // no mixer: the service stays silent
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        openError_ = SDL_GetError();
        return;
    }
    // Noted apart from open_, so the destructor also ends the subsystem when the device itself
    // could not be opened.
    subsystemStarted_ = true;
    mixer->Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mixer->OpenAudio(options_.frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        openError_ = SDL_GetError();
        return;
    }
    open_ = true;
    // Channels have to exist before they can take the volumes handed over next.
    mixer->AllocateChannels(options_.channels);
    for (auto& ch : channels_) ch.volume->deviceOpened();
    mixer->ChannelFinished(&Audio::onChannelFinished);
}

// The hook goes first and then the loader is joined, so no frame delivers and no file is decoded
// while the rest is taken down. Loads and completions not yet delivered are dropped without a
// call.
Audio::~Audio() {
    runtime_.removeFrameHook(hook_);
    if (loader_.joinable()) {
        {
            std::lock_guard lock(loadMutex_);
            // Set under the lock so that the loader cannot test the flag, miss the change and then
            // sleep through the wake-up.
            stopLoader_ = true;
        }
        loadWake_.notify_all();
        loader_.join();
    }
    for (auto& job : loadDone_)
        if (job.chunk) mixer->FreeChunk(job.chunk);
    loadDone_.clear();
    for (auto& ch : channels_) {
        runtime_.transitions().cancelTarget(ch.volume.get());
        ch.volume->kill();
    }
    if (open_) {
        // Taken off first, so halting the channels does not call back into a service being
        // destroyed.
        mixer->ChannelFinished(nullptr);
        mixer->HaltChannel(-1);
        // Handles may outlive the mixer: free their chunks while it is still open.
        for (auto& w : sounds_) {
            if (auto s = w.lock()) {
                mixer->FreeChunk(s->chunk_);
                s->chunk_ = nullptr;
            }
        }
        mixer->CloseAudio();
        mixer->Quit();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    liveAudio = nullptr;
}

// The mixer passes only the channel number, so the service is found through liveAudio.
void Audio::onChannelFinished(int mixChannel) {
    // Runs on the mixer's thread (or inside a halt): only note it.
    Audio* a = liveAudio;
    if (!a) return;
    std::lock_guard lock(a->finishedMutex_);
    a->finished_.push_back(mixChannel);
}

void Audio::deliverFinished() {
    std::vector<int> done;
    {
        std::lock_guard lock(finishedMutex_);
        // Swapped out so the completions run without the lock: one that calls play() or stop() can
        // halt a channel, and the halt takes the same mutex.
        done.swap(finished_);
    }
    for (int mixChannel : done) {
        if (mixChannel < 0 || mixChannel >= options_.channels) continue;
        auto& plays = channels_[static_cast<std::size_t>(mixChannel)].plays;
        if (plays.empty()) continue;
        // On one channel, ends come in the order the plays began. When play() interrupts a sound,
        // the list holds the stopped one and the new one, and the halt's note takes the stopped
        // one from the front.
        Playing p = std::move(plays.front());
        plays.pop_front();
        if (p.onComplete) {
            AudioCompletion c{mixChannel + 1, !p.stopped};
            runtime_.guard([&] { p.onComplete(c); }, "audio completion");
        }
    }
}

SoundPtr Audio::load(const std::filesystem::path& file, SoundKind kind) {
    open();
    if (!open_) return nullptr;
    return wrap(mixer->LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1), file, kind);
}

SoundPtr Audio::wrap(Mix_Chunk* chunk, const std::filesystem::path& file, SoundKind kind) {
    if (!chunk) return nullptr;
    SoundPtr s(new Sound(chunk, file.string(), kind));
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (mixer->QuerySpec(&freq, &format, &channels)) {
        s->frequency_ = freq;
        // The mixer converts chunks to the device's format, so that format gives the frame size: 2
        // channels of 16 bits make 4 bytes.
        s->bytesPerFrame_ = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    }
    // The list holds weak references for the destructor; dead ones are cleared here so it does not
    // grow with each load.
    std::erase_if(sounds_, [](const std::weak_ptr<Sound>& w) { return w.expired(); });
    sounds_.push_back(s);
    return s;
}

// Streams are decoded whole as well: the mixer's own music stream is single, and layered music
// needs several streams on channels at once.
SoundPtr Audio::loadSound(const std::filesystem::path& file) { return load(file, SoundKind::Sound); }
SoundPtr Audio::loadStream(const std::filesystem::path& file) { return load(file, SoundKind::Stream); }

void Audio::loadStreamAsync(const std::filesystem::path& file, std::function<void(SoundPtr)> onLoaded) {
    const std::uint64_t id = ++nextLoad_;
    loadCallbacks_[id] = std::move(onLoaded);
    open();
    std::lock_guard lock(loadMutex_);
    // Without a device or a file name the request still goes through loadDone_, so the callback
    // comes with null from the frame hook and not from inside this call.
    if (!open_ || file.empty()) {
        loadDone_.push_back({id, file, nullptr});
        return;
    }
    loadQueue_.push_back({id, file, nullptr});
    if (!loader_.joinable())
        loader_ = std::thread([this] {
            loaderLoop();
            SDL_TLSCleanup();  // SDL's per-thread error text of a failed load
        });
    loadWake_.notify_one();
}

// The loader thread: decodes one file after the other.
void Audio::loaderLoop() {
    std::unique_lock lock(loadMutex_);
    for (;;) {
        loadWake_.wait(lock, [this] { return stopLoader_ || !loadQueue_.empty(); });
        if (stopLoader_) return;
        LoadJob job = std::move(loadQueue_.front());
        loadQueue_.pop_front();
        lock.unlock();
        job.chunk = mixer->LoadWAV_RW(SDL_RWFromFile(job.file.c_str(), "rb"), 1);
        lock.lock();
        // The destructor may have set the flag during the decoding; the chunk is in no list yet,
        // so it is freed here.
        if (stopLoader_) {
            if (job.chunk) mixer->FreeChunk(job.chunk);
            return;
        }
        loadDone_.push_back(std::move(job));
    }
}

void Audio::deliverLoaded() {
    std::vector<LoadJob> done;
    {
        std::lock_guard lock(loadMutex_);
        done.swap(loadDone_);
    }
    for (auto& job : done) {
        SoundPtr sound = wrap(job.chunk, job.file, SoundKind::Stream);
        auto it = loadCallbacks_.find(job.id);
        if (it == loadCallbacks_.end()) continue;
        auto callback = std::move(it->second);
        // Erased before the call, because the callback may start another load and change the map.
        loadCallbacks_.erase(it);
        if (callback) runtime_.guard([&] { callback(sound); }, "audio load");
    }
}

Audio::Channel& Audio::at(int channel) {
    if (channel < 1 || channel > options_.channels)
        throw std::out_of_range("Audio: no channel " + std::to_string(channel) + " (1.." + std::to_string(options_.channels) + ")");
    return channels_[static_cast<std::size_t>(channel - 1)];
}

const Audio::Channel& Audio::at(int channel) const { return const_cast<Audio*>(this)->at(channel); }

void Audio::log(AudioRecordEntry e) {
    if (options_.keepRecord) record_.push_back(std::move(e));
}

void Audio::cancelFade(int channel) { runtime_.transitions().cancelTarget(at(channel).volume.get()); }

void Audio::markStopped(int channel) {
    auto& ch = at(channel);
    // Has to run before the halt, after which the channel no longer counts as playing. A play that
    // ended by itself keeps its flag false and is reported as completed.
    if (!open_ || !mixer->Playing(channel - 1)) return;
    // The play that the mixer is about to end is the newest one.
    if (!ch.plays.empty()) ch.plays.back().stopped = true;
}

int Audio::play(int channel, const SoundPtr& sound, PlayOptions options) {
    auto& ch = at(channel);
    if (!sound || !sound->chunk_ || !open_) return 0;
    cancelFade(channel);
    markStopped(channel);
    mixer->HaltChannel(channel - 1);
    double level = ch.volume->value();
    ++ch.volume->generation;
    // Set before the play starts, so nothing is heard at the full level ahead of the fade.
    if (options.fadeInMs > 0) ch.volume->set(0);
    else ch.volume->set(level);
    int ticks = options.durationMs < 0 ? -1 : static_cast<int>(std::lround(options.durationMs));
    if (mixer->PlayChannelTimed(channel - 1, sound->chunk_, options.loops, ticks) < 0) {
        ch.volume->set(level);
        return 0;
    }
    // Added only after the mixer took the play, or a refused one would be matched with the end of
    // a later play.
    ch.plays.push_back(Playing{sound, std::move(options.onComplete), false});
    log({"play", channel, sound->file(), options.loops, level, options.fadeInMs});
    if (options.fadeInMs > 0) {
        TransitionParams p;
        p.properties = {{"volume", level}};
        p.time = options.fadeInMs;
        runtime_.transitions().to(ch.volume, std::move(p));
    }
    return channel;
}

void Audio::stop(int channel) {
    auto& ch = at(channel);
    log({"stop", channel, {}, 0, ch.volume->value(), 0});
    cancelFade(channel);
    if (!open_) return;
    markStopped(channel);
    mixer->HaltChannel(channel - 1);
}

void Audio::pause(int channel) {
    auto& ch = at(channel);
    log({"pause", channel, {}, 0, ch.volume->value(), 0});
    // The fade is held along with the sound, or it would go on and could end while nothing is
    // heard.
    runtime_.transitions().pauseTarget(ch.volume.get());
    if (open_) mixer->Pause(channel - 1);
}

void Audio::resume(int channel) {
    auto& ch = at(channel);
    log({"resume", channel, {}, 0, ch.volume->value(), 0});
    runtime_.transitions().resumeTarget(ch.volume.get());
    if (open_) mixer->Resume(channel - 1);
}

bool Audio::isPlaying(int channel) const {
    at(channel);
    return open_ && mixer->Playing(channel - 1) != 0;
}

bool Audio::isPaused(int channel) const {
    at(channel);
    // The mixer counts a paused channel as playing, so both questions are needed to leave out an
    // idle one.
    return open_ && mixer->Playing(channel - 1) != 0 && mixer->Paused(channel - 1) != 0;
}

void Audio::setVolume(int channel, double volume) {
    auto& ch = at(channel);
    // A running fade would otherwise overwrite the new volume at its next step.
    cancelFade(channel);
    ch.volume->set(volume);
    log({"volume", channel, {}, 0, ch.volume->value(), 0});
}

double Audio::volume(int channel) const { return at(channel).volume->value(); }

// At level 0.8 and 400 ms the volume glides to 0, the channel is halted and the level goes back to
// 0.8. With nothing playing the volume is left alone.
void Audio::fadeOut(int channel, double ms) {
    auto& ch = at(channel);
    log({"fadeOut", channel, {}, 0, 0, ms});
    cancelFade(channel);
    if (!open_ || !mixer->Playing(channel - 1)) return;
    double level = ch.volume->value();
    std::uint64_t generation = ch.volume->generation;
    auto end = [this, channel, level, generation] {
        auto& c = at(channel);
        // A newer play has raised the generation, so an end belonging to the older one must not
        // halt it.
        if (c.volume->generation != generation) return;
        markStopped(channel);
        mixer->HaltChannel(channel - 1);
        c.volume->set(level);  // the channel keeps its level for the next play
    };
    if (ms <= 0) {
        end();
        return;
    }
    TransitionParams p;
    p.properties = {{"volume", 0.0}};
    p.time = ms;
    p.onComplete = end;
    runtime_.transitions().to(ch.volume, std::move(p));
}

void Audio::fadeVolume(int channel, double to, double ms) {
    auto& ch = at(channel);
    to = std::clamp(to, 0.0, 1.0);
    log({"fadeVolume", channel, {}, 0, to, ms});
    cancelFade(channel);
    if (ms <= 0) {
        ch.volume->set(to);
        return;
    }
    TransitionParams p;
    p.properties = {{"volume", to}};
    p.time = ms;
    runtime_.transitions().to(ch.volume, std::move(p));
}

}  // namespace platform
