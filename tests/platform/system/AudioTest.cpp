/*
 * Checks the audio service on SDL's dummy driver, so no sound hardware is needed. Fades and
 * completions are driven by the runtime's manual clock and frames, while playback and background
 * decoding run in real time, so those tests wait in short, bounded loops. Other checks compare the
 * service's record of calls. Each test writes its own WAV files to a temporary directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <dlfcn.h>

#include "platform/runtime/Runtime.h"
#include "platform/system/Audio.h"
#include "platform/system/Files.h"
#include "platform/system/TempDir.h"
#include "support/Wav.h"

using namespace platform;

namespace {

// ASSERT can be used here because the function returns void; a failure ends this helper but not
// its caller.
void writeWav(const std::filesystem::path& path, double ms, int rate = 22050) {
    ASSERT_TRUE(testsupport::writeWav(path, ms, rate)) << path;
}

// With `loops` at -1 a sound repeats without end, with 0 it plays once.
PlayOptions playing(int loops, double fadeInMs = 0, std::function<void(const AudioCompletion&)> onComplete = {}) {
    PlayOptions o;
    o.loops = loops;
    o.fadeInMs = fadeInMs;
    o.onComplete = std::move(onComplete);
    return o;
}

class AudioFixture : public ::testing::Test {
protected:
    // Runs before the first fixture object is built. SetUp() would be too late, as the Audio
    // member has opened its device by then.
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        writeWav(dir.path() / "layer1.wav", 300);
        writeWav(dir.path() / "layer2.wav", 300);
        writeWav(dir.path() / "layer3.wav", 300);
        writeWav(dir.path() / "blip.wav", 40);
        ASSERT_TRUE(audio.isOpen()) << audio.openError();
    }
    std::string file(const char* name) const { return (dir.path() / name).string(); }

    // Declared first and so destroyed last: the sound files exist as long as the service that
    // reads them.
    testsupport::TempDir dir{"orv-audio"};
    Runtime runtime{RuntimeOptions{true, 30}};
    // Channels run from 1 to 32, and numbers outside that range throw. It needs the runtime and is
    // destroyed before it.
    Audio audio{runtime, AudioOptions{"dummy", 32, 22050, true}};
};

TEST_F(AudioFixture, LoopingLayersCrossFadeAndFadeOut) {
    std::vector<SoundPtr> layers;
    for (const char* name : {"layer1.wav", "layer2.wav", "layer3.wav"}) {
        layers.push_back(audio.loadStream(file(name)));
        ASSERT_NE(layers.back(), nullptr) << name;
    }
    for (int i = 0; i < 3; ++i) {
        // Uses channels 2 to 4 and makes just the first layer audible. The others loop at volume
        // 0, so a later cross-fade finds them already playing.
        audio.setVolume(2 + i, i == 0 ? 0.8 : 0);
        EXPECT_EQ(audio.play(2 + i, layers[static_cast<std::size_t>(i)], playing(-1)), 2 + i);
    }
    for (int ch : {2, 3, 4}) EXPECT_TRUE(audio.isPlaying(ch)) << ch;

    // Both fades are linear over 2000 ms: after 1000 the falling channel is at 0.8 / 2 = 0.4, and
    // so is the rising one.
    audio.fadeVolume(2, 0, 2000);
    audio.fadeVolume(3, 0.8, 2000);
    runtime.advance(1000);
    EXPECT_NEAR(audio.volume(2), 0.4, 0.03);
    EXPECT_NEAR(audio.volume(3), 0.4, 0.03);
    runtime.advance(1100);
    EXPECT_DOUBLE_EQ(audio.volume(2), 0);
    EXPECT_DOUBLE_EQ(audio.volume(3), 0.8);
    for (int ch : {2, 3, 4}) EXPECT_TRUE(audio.isPlaying(ch)) << "layers keep looping, audible or not: " << ch;

    // Unlike a fade to volume 0, this stops the channel at its end. Half way, at 250 of 500 ms,
    // the level is 0.4.
    audio.fadeOut(3, 500);
    runtime.advance(250);
    EXPECT_TRUE(audio.isPlaying(3));
    EXPECT_NEAR(audio.volume(3), 0.4, 0.03);
    runtime.advance(300);
    EXPECT_FALSE(audio.isPlaying(3));
    EXPECT_DOUBLE_EQ(audio.volume(3), 0.8) << "the channel keeps its level for the next play";

    // One entry for each call, in call order, and none for the steps of a fade. A play entry holds
    // the channel's volume at that time, 0.8 for the first layer and 0 for the others.
    const std::vector<AudioRecordEntry> expected = {
        {"volume", 2, "", 0, 0.8, 0},
        {"play", 2, file("layer1.wav"), -1, 0.8, 0},
        {"volume", 3, "", 0, 0, 0},
        {"play", 3, file("layer2.wav"), -1, 0, 0},
        {"volume", 4, "", 0, 0, 0},
        {"play", 4, file("layer3.wav"), -1, 0, 0},
        {"fadeVolume", 2, "", 0, 0, 2000},
        {"fadeVolume", 3, "", 0, 0.8, 2000},
        {"fadeOut", 3, "", 0, 0, 500},
    };
    EXPECT_EQ(audio.record(), expected);
}

TEST_F(AudioFixture, FadeInRisesToTheChannelVolume) {
    auto s = audio.loadSound(file("layer1.wav"));
    audio.setVolume(9, 0.6);
    // Drops the entry of setVolume(), so that the record holds the play call alone.
    audio.clearRecord();
    audio.play(9, s, playing(-1, 1200));
    EXPECT_DOUBLE_EQ(audio.volume(9), 0);
    runtime.advance(600);
    EXPECT_NEAR(audio.volume(9), 0.3, 0.03);
    runtime.advance(700);
    EXPECT_DOUBLE_EQ(audio.volume(9), 0.6);
    ASSERT_EQ(audio.record().size(), 1u);
    // The record shows the level the fade leads to, 0.6, although volume() starts at 0 and passes
    // 0.3 at 600 of 1200 ms.
    EXPECT_EQ(audio.record()[0], (AudioRecordEntry{"play", 9, file("layer1.wav"), -1, 0.6, 1200}));
}

// A file that cannot be loaded gives a null sound, and playing that returns 0, records nothing and
// never calls back. A wrong channel number is a different matter and throws even with a null
// sound.
TEST_F(AudioFixture, MissingFileIsSilent) {
    auto s = audio.loadSound(file("nothing-here.mp3"));
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(audio.loadStream(file("nothing-here.mp3")), nullptr);
    bool called = false;
    EXPECT_EQ(audio.play(10, s, playing(0, 0, [&](const AudioCompletion&) { called = true; })), 0);
    EXPECT_FALSE(audio.isPlaying(10));
    runtime.advanceFrames(2);
    EXPECT_FALSE(called);
    EXPECT_TRUE(audio.record().empty());
    EXPECT_THROW(audio.play(0, s), std::out_of_range);
    EXPECT_THROW(audio.stop(33), std::out_of_range);
}

TEST_F(AudioFixture, CompletionTellsStoppedFromFinished) {
    auto loop = audio.loadSound(file("layer1.wav"));
    auto blip = audio.loadSound(file("blip.wav"));
    std::vector<std::pair<int, bool>> done;
    auto note = [&](const AudioCompletion& c) { done.emplace_back(c.channel, c.completed); };

    audio.play(12, loop, playing(-1, 0, note));
    // Replacing a sound ends it as not completed, just as stop() does, hence two entries with
    // false.
    audio.play(12, loop, playing(-1, 0, note));  // replaces the first
    audio.stop(12);
    EXPECT_TRUE(done.empty()) << "completions arrive on the runtime's frame, not inside the call";
    runtime.advanceFrames(1);
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{12, false}, {12, false}}));

    // A short sound runs out on the mixer's own clock.
    done.clear();
    audio.play(13, blip, playing(0, 0, note));
    // The sound lasts 40 ms of real time, which the manual clock cannot move. The loop waits at
    // most 300 * 10 ms = 3 s, and each frame gives the service a chance to deliver the completion.
    for (int i = 0; i < 300 && done.empty(); ++i) {
        SDL_Delay(10);
        runtime.advanceFrames(1);
    }
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{13, true}}));
}

}  // namespace

namespace {

TEST_F(AudioFixture, StreamsDecodeOffTheFrameThread) {
    std::vector<std::pair<std::string, bool>> arrived;
    audio.loadStreamAsync(file("layer1.wav"), [&](SoundPtr s) { arrived.emplace_back("layer1", s != nullptr); });
    audio.loadStreamAsync(file("nothing-here.mp3"), [&](SoundPtr s) { arrived.emplace_back("missing", s != nullptr); });
    audio.loadStreamAsync("", [&](SoundPtr s) { arrived.emplace_back("no path", s != nullptr); });
    EXPECT_TRUE(arrived.empty()) << "never inside the call";
    // Waits in real time for the loads, at most about 1 s, and runs a frame each round because
    // results are delivered there.
    for (int i = 0; i < 500 && arrived.size() < 3; ++i) {
        SDL_Delay(2);
        runtime.advanceFrames(1);
    }
    // The loads may finish in any order, so the results are sorted before the comparison.
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, (std::vector<std::pair<std::string, bool>>{{"layer1", true}, {"missing", false}, {"no path", false}}));
    EXPECT_EQ(audio.pendingLoads(), 0u);
}

TEST(AudioService, LoadsStillRunningAtShutdownAreDropped) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::TempDir dir{"orv-audio-shutdown"};
    ASSERT_TRUE(testsupport::writeWav(dir.path() / "long.wav", 20000));
    Runtime runtime{RuntimeOptions{true, 30}};
    bool called = false;
    {
        Audio audio{runtime, AudioOptions{"dummy", 32, 22050, false}};
        // Four files of 20 s each make it likely that decoding is still going on when the inner
        // block ends and the service is destroyed.
        for (int i = 0; i < 4; ++i) audio.loadStreamAsync(dir.path() / "long.wav", [&](SoundPtr) { called = true; });
    }
    // Gives a result left in the runtime's queue the chance to arrive; none may, since the service
    // is gone.
    runtime.advanceFrames(2);
    EXPECT_FALSE(called);
}

// A service that opens later keeps the volumes set before; its first load opens the device, and
// the mixer then plays at those volumes.
TEST(AudioService, OpenedByTheFirstLoadPlaysAtTheVolumesSetBefore) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::TempDir dir{"orv-audio-later"};
    ASSERT_TRUE(testsupport::writeWav(dir.path() / "loop.wav", 300));
    Runtime runtime{RuntimeOptions{true, 30}};
    AudioOptions o{"dummy", 32, 22050, false};
    // Puts off the opening of the device until the first load. A volume set in between must be
    // kept by the service, as there is no mixer yet to hold it.
    o.openLater = true;
    Audio audio{runtime, o};
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no device before the first load";
    audio.setVolume(3, 0.25);
    EXPECT_FALSE(audio.isPlaying(3));
    SoundPtr loop = audio.loadSound(dir.path() / "loop.wav");
    ASSERT_NE(loop, nullptr) << audio.openError();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(audio.play(3, loop, playing(-1)), 3);
    EXPECT_TRUE(audio.isPlaying(3));
    EXPECT_DOUBLE_EQ(audio.volume(3), 0.25);
    // The mixer's own level of the channel: the service opened the library, so it is loaded.
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr);
    // Asks the mixer itself, since volume() would just return the service's own number.
    auto mixVolume = reinterpret_cast<int (*)(int, int)>(dlsym(lib, "Mix_Volume"));
    ASSERT_NE(mixVolume, nullptr);
    // The mixer counts channels from 0, so the service's channel 3 is 2 here. A volume of -1 asks
    // for the level without changing it, and 0.25 * 128 = 32.
    EXPECT_EQ(mixVolume(2, -1), 32) << "a quarter of the mixer's 128";
    EXPECT_EQ(mixVolume(3, -1), 128) << "a channel left alone stays at full volume";
    // Gives back the reference taken by dlopen(); the service's own use keeps the library loaded.
    dlclose(lib);
}

}  // namespace
