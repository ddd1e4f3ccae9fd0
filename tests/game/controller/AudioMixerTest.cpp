// The audio controller through the real SDL2_mixer (dummy audio driver): layers decoded off the
// frame thread start looping together, sounds play on the sound pool, missing files stay silent.
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/AssetLoader.h"
#include "core/RuntimeFixture.h"
#include "game/controller/Audio.h"
#include "game/controller/audio/PlatformBackend.h"
#include "platform/system/Audio.h"
#include "platform/system/TempDir.h"
#include "support/Wav.h"

namespace {

using game::controller::Audio;

// Runs the controller against a real mixer, fed with WAV files that SetUp writes into a temporary
// resource directory. A request passes from the controller through PlatformBackend to the mixer,
// where decoding takes real time while fades follow the runtime's clock. The test therefore first
// waits for playback with framesUntil and only then advances the clock to check volumes. The
// backend and the asset loader both hold a raw pointer to the mixer, so it is created before them
// and destroyed after them.
class AudioMixer : public coretest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (int layer = 1; layer <= 3; ++layer)
            ASSERT_TRUE(testsupport::writeWav(dir.path() / Audio::musicFile("fire", layer), 400));
        ASSERT_TRUE(testsupport::writeWav(dir.path() / Audio::musicFile("main", 1), 400));
        // K4_Card_Dealing_02 gets no file here; the null sound later in the test depends on that.
        ASSERT_TRUE(testsupport::writeWav(dir.path() / Audio::soundFile("K4_Card_Dealing_01"), 50));
        mixer = std::make_unique<platform::Audio>(*rt, platform::AudioOptions{"dummy", 32, 22050, true});
        ASSERT_TRUE(mixer->isOpen()) << mixer->openError();
        core::AssetLoader::install({.resourceDirectory = dir.path(), .cachesDirectory = dir.path() / "caches", .audio = mixer.get()});
        auto models = std::make_shared<core::application::ModelTable>();
        (*models)["audio"] = std::make_shared<game::model::Audio>();
        audio = std::make_shared<Audio>(models, std::make_shared<game::controller::audio::PlatformBackend>(mixer.get()));
        audio->init(nullptr);
    }
    void TearDown() override {
        // The controller goes first because its backend points at the mixer, and the loader is
        // installed anew without audio before the mixer is destroyed.
        audio.reset();
        core::AssetLoader::install({});
        mixer.reset();
        RuntimeTest::TearDown();
    }
    // Frames go on while the loader thread decodes.
    bool framesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            // The real sleep gives the decoding thread time, which advancing frames alone would
            // not. With 500 rounds of 2 ms, the wait gives up after about a second or a little
            // more.
            SDL_Delay(2);
            rt->advanceFrames(1);
        }
        return done();
    }

    testsupport::TempDir dir{"orv-audio-controller"};
    std::unique_ptr<platform::Audio> mixer;
    std::shared_ptr<Audio> audio;
};

TEST_F(AudioMixer, LayeredMusicAndSoundsOnTheMixer) {
    audio->playMusic("fire", "instant", 2);
    EXPECT_FALSE(mixer->isPlaying(1)) << "the layers are still being decoded";
    ASSERT_TRUE(framesUntil([&] { return mixer->isPlaying(1) && mixer->isPlaying(2) && mixer->isPlaying(3); }));
    EXPECT_DOUBLE_EQ(mixer->volume(1), 0);
    EXPECT_DOUBLE_EQ(mixer->volume(2), 1);
    EXPECT_DOUBLE_EQ(mixer->volume(3), 0);
    int plays = 0;
    for (const auto& e : mixer->record())
        if (e.op == "play") {
            ++plays;
            EXPECT_EQ(e.loops, -1) << e.file;
        }
    EXPECT_EQ(plays, 3);

    audio->changeMusicIntensity(3);
    // The fade between layers takes 2000 ms, so 2100 ms is past its end.
    rt->advance(2100);
    EXPECT_DOUBLE_EQ(mixer->volume(2), 0);
    EXPECT_DOUBLE_EQ(mixer->volume(3), 1);
    EXPECT_TRUE(mixer->isPlaying(1) && mixer->isPlaying(2)) << "silent layers keep looping";

    auto sound = audio->playSound("K4_Card_Dealing_01");
    ASSERT_TRUE(sound);
    // Music uses channels 1 to 8, so the first sound gets 9.
    EXPECT_EQ(sound->channel(), 9);
    EXPECT_TRUE(mixer->isPlaying(9));
    EXPECT_EQ(audio->playSound("K4_Card_Dealing_02"), nullptr) << "missing: silence";

    audio->playMusic("main", "cross");
    // The three "fire" layers hold channels 1 to 3, so "main" starts on channel 4.
    ASSERT_TRUE(framesUntil([&] { return mixer->isPlaying(4); }));
    rt->advance(2100);
    EXPECT_FALSE(mixer->isPlaying(1) || mixer->isPlaying(2) || mixer->isPlaying(3)) << "faded out";
    EXPECT_EQ(mixer->pendingLoads(), 0u);
}

}  // namespace
