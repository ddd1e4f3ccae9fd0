#pragma once
// Playback on numbered channels (1..channelCount) through SDL2_mixer. Sounds and streams are
// decoded into memory and play on channels, so several streams (music layers) can loop side by
// side and stay aligned. Volumes are 0..1 per channel; fades run on the runtime's transitions,
// so they follow the manual clock in tests. A file that cannot be loaded gives a null handle and
// playing a null handle does nothing: a missing sound is silent.
// Decoding a long stream takes longer than a frame, so loadStreamAsync() decodes on a loader thread
// of its own and hands the result over on the runtime's thread at a later frame. Decoded audio is
// held whole in memory: at 44.1 kHz stereo 16-bit a minute of a stream takes about 10 MB.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Runtime.h"

struct Mix_Chunk;

namespace platform {

enum class SoundKind { Sound, Stream };

class Sound {
public:
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    const std::string& file() const { return file_; }
    SoundKind kind() const { return kind_; }
    double durationMs() const;
    // The decoded size in memory.
    std::size_t bytes() const;

private:
    friend class Audio;
    Sound(Mix_Chunk* chunk, std::string file, SoundKind kind) : chunk_(chunk), file_(std::move(file)), kind_(kind) {}
    Mix_Chunk* chunk_;
    std::string file_;
    SoundKind kind_;
    int frequency_ = 44100, bytesPerFrame_ = 4;
};
using SoundPtr = std::shared_ptr<Sound>;

struct AudioCompletion {
    int channel = 0;
    bool completed = false;  // false when it was stopped, faded out or replaced
};

struct PlayOptions {
    int loops = 0;           // further repetitions after the first; -1 repeats without end
    double durationMs = -1;  // < 0: to the end
    double fadeInMs = 0;     // from silence to the channel's volume
    std::function<void(const AudioCompletion&)> onComplete;  // on the runtime thread
};

struct AudioOptions {
    std::string driver;   // SDL audio driver ("dummy" for tests); empty: SDL's choice
    int channels = 32;
    int frequency = 44100;
    bool keepRecord = false;  // keep a log of play, stop, pause, resume, volume and fade calls
    bool openLater = false;   // open the device at the first load or open() rather than at once
};

// One call as it was made.
struct AudioRecordEntry {
    std::string op;       // "play", "stop", "pause", "resume", "volume", "fadeOut", "fadeVolume"
    int channel = 0;
    std::string file;     // "play" only
    int loops = 0;        // "play" only
    double volume = 0;    // the channel volume at play time, or the level set or faded to
    double timeMs = 0;    // fade time ("play": the fade-in)
    bool operator==(const AudioRecordEntry&) const = default;
};

class Audio {
public:
    // Opens the audio device (unless `openLater`); without one the service stays silent (every
    // load is null). The service must not outlive the runtime.
    explicit Audio(Runtime& runtime, AudioOptions options = {});
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the device if that was not tried yet; the first load does so as well. Until then
    // nothing plays and volumes are kept for the device.
    void open();
    bool isOpen() {
        open();
        return open_;
    }
    const std::string& openError() {
        open();
        return openError_;
    }
    int channelCount() const { return options_.channels; }

    SoundPtr loadSound(const std::filesystem::path& file);
    SoundPtr loadStream(const std::filesystem::path& file);
    // Decodes the stream off the runtime's thread; onLoaded gets it (null when it cannot be loaded)
    // on the runtime's thread at a later frame, never inside this call.
    void loadStreamAsync(const std::filesystem::path& file, std::function<void(SoundPtr)> onLoaded);
    // Asynchronous loads not yet handed over.
    std::size_t pendingLoads() const { return loadCallbacks_.size(); }

    // Plays on `channel`, replacing what played there; returns the channel, or 0 when nothing
    // plays (null handle, no device). Channels outside 1..channelCount throw std::out_of_range.
    int play(int channel, const SoundPtr& sound, PlayOptions options = {});
    void stop(int channel);
    void pause(int channel);
    void resume(int channel);
    bool isPlaying(int channel) const;  // true also while paused
    bool isPaused(int channel) const;

    void setVolume(int channel, double volume);  // ends a running fade of that channel
    double volume(int channel) const;
    // Fades the channel to silence over `ms`, then stops it.
    void fadeOut(int channel, double ms);
    // Fades the volume to `to` over `ms`; the channel goes on playing.
    void fadeVolume(int channel, double to, double ms);

    const std::vector<AudioRecordEntry>& record() const { return record_; }
    void clearRecord() { record_.clear(); }

private:
    class ChannelVolume;
    struct Playing {
        SoundPtr sound;
        std::function<void(const AudioCompletion&)> onComplete;
        bool stopped = false;
    };
    struct Channel {
        std::shared_ptr<ChannelVolume> volume;
        std::deque<Playing> plays;  // started and not yet reported finished, oldest first
    };

    SoundPtr load(const std::filesystem::path& file, SoundKind kind);
    SoundPtr wrap(Mix_Chunk* chunk, const std::filesystem::path& file, SoundKind kind);
    void loaderLoop();
    void deliverLoaded();
    Channel& at(int channel);
    const Channel& at(int channel) const;
    void log(AudioRecordEntry e);
    void cancelFade(int channel);
    void markStopped(int channel);
    void deliverFinished();
    static void onChannelFinished(int mixChannel);

    Runtime& runtime_;
    AudioOptions options_;
    bool tried_ = false;  // open() ran
    bool open_ = false;
    bool subsystemStarted_ = false;
    std::string openError_;
    std::vector<Channel> channels_;
    std::vector<std::weak_ptr<Sound>> sounds_;
    std::vector<AudioRecordEntry> record_;
    Runtime::HookId hook_ = 0;

    // Filled on the mixer's thread, emptied on the runtime's.
    std::mutex finishedMutex_;
    std::vector<int> finished_;

    // Asynchronous loads: the callbacks stay on the runtime's thread, the loader sees ids and files.
    struct LoadJob {
        std::uint64_t id = 0;
        std::filesystem::path file;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::uint64_t, std::function<void(SoundPtr)>> loadCallbacks_;
    std::uint64_t nextLoad_ = 0;
    std::mutex loadMutex_;
    std::condition_variable loadWake_;
    std::deque<LoadJob> loadQueue_;   // waiting for the loader
    std::vector<LoadJob> loadDone_;   // decoded, waiting for a frame
    bool stopLoader_ = false;
    std::thread loader_;
};

}  // namespace platform
