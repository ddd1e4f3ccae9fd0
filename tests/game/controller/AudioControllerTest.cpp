// The audio controller against a recording backend on the manual clock: music layers and fades,
// the sound pool, and the volumes sent to the devserver.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "HttpServer.h"
#include "GameServices.h"
#include "connection/Connection.h"
#include "connection/NetSupport.h"
#include "core/RuntimeFixture.h"
#include "core/TaggedTimer.h"
#include "game/controller/Audio.h"

namespace {

using game::controller::Audio;
using game::controller::SoundOptions;
using game::controller::audio::Clip;
using game::controller::audio::ClipPtr;

// Records every channel operation; streams arrive at the next frame, as the platform's would.
class RecordingBackend : public game::controller::audio::Backend {
public:
    struct Op {
        std::string op;
        int channel = 0;
        std::string file;
        double value = 0;  // volume, or the loops of a play
        double ms = 0;     // fade time, or the fade-in of a play
        bool operator==(const Op&) const = default;
    };

    ClipPtr loadSound(const std::string& path) override {
        loads.push_back(path);
        return missing.count(path) ? nullptr : std::make_shared<Clip>(path);
    }
    void loadStream(const std::string& path, std::function<void(ClipPtr)> onLoaded) override {
        loads.push_back(path);
        ClipPtr clip = missing.count(path) ? nullptr : std::make_shared<Clip>(path);
        core::timer().performWithDelay(0, [clip, onLoaded](const platform::TimerEvent&) { onLoaded(clip); });
    }
    bool play(int channel, const ClipPtr& clip, platform::PlayOptions o) override {
        ops.push_back({"play", channel, clip->file(), static_cast<double>(o.loops), o.fadeInMs});
        playing.insert(channel);
        return true;
    }
    void stop(int channel) override { note("stop", channel), playing.erase(channel); }
    void pause(int channel) override { note("pause", channel); }
    void resume(int channel) override { note("resume", channel); }
    bool isPlaying(int channel) const override { return playing.count(channel) != 0; }
    void setVolume(int channel, double v) override { ops.push_back({"volume", channel, "", v, 0}); }
    void fadeVolume(int channel, double to, double ms) override { ops.push_back({"fadeVolume", channel, "", to, ms}); }
    void fadeOut(int channel, double ms) override { ops.push_back({"fadeOut", channel, "", 0, ms}); }

    // A sound that ran out on its own.
    void finish(int channel) { playing.erase(channel); }
    std::vector<Op> take() { return std::exchange(ops, {}); }

    std::vector<Op> ops;
    std::vector<std::string> loads;
    std::set<std::string> missing;
    std::set<int> playing;

private:
    void note(const char* op, int channel) { ops.push_back({op, channel, "", 0, 0}); }
};

using Op = RecordingBackend::Op;
using Ops = std::vector<Op>;

class AudioController : public coretest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        volumes = std::make_shared<game::model::Audio>();
        volumes->init({{"2", 60}});
        auto models = std::make_shared<core::application::ModelTable>();
        (*models)["audio"] = volumes;
        audio = std::make_shared<Audio>(models, backend);
        audio->init(nullptr);
    }
    static std::string music(const char* type, int layer) { return Audio::musicFile(type, layer); }

    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    std::shared_ptr<game::model::Audio> volumes;
    std::shared_ptr<Audio> audio;
};

TEST_F(AudioController, MusicLayersOnTheirChannelsWithCrossFades) {
    audio->playMusic("main");
    // The default change: nothing fades out, nothing starts for 2000 ms, then a fade-in.
    EXPECT_EQ(backend->take(), Ops{});
    advance(1990);
    EXPECT_EQ(backend->take(), Ops{});
    advance(50);
    EXPECT_EQ(backend->take(), (Ops{{"volume", 1, "", 0.6, 0}, {"volume", 1, "", 0.6, 0}, {"play", 1, music("main", 1), -1, 2000}}));

    audio->playMusic("water", "instant");
    advance(1);
    EXPECT_EQ(backend->take(), (Ops{{"stop", 1, "", 0, 0},
                                    {"volume", 2, "", 0.6, 0}, {"volume", 3, "", 0, 0}, {"volume", 4, "", 0, 0},
                                    {"volume", 2, "", 0.6, 0}, {"play", 2, music("water", 1), -1, 0},
                                    {"volume", 3, "", 0, 0}, {"play", 3, music("water", 2), -1, 0},
                                    {"volume", 4, "", 0, 0}, {"play", 4, music("water", 3), -1, 0}}));
    EXPECT_EQ(audio->getMusicChannels(), (std::map<int, int>{{1, 2}, {2, 3}, {3, 4}}));

    // Twice the same intensity fades once; the silent layers stay at 0 under a volume change.
    audio->changeMusicIntensity(2);
    audio->changeMusicIntensity(2);
    audio->changeMusicIntensity(4);
    EXPECT_EQ(backend->take(), (Ops{{"fadeVolume", 2, "", 0, 2000}, {"fadeVolume", 3, "", 0.6, 2000}}));
    audio->setMusicVolume(0.5);
    EXPECT_EQ(backend->take(), (Ops{{"volume", 3, "", 0.5, 0}}));
    EXPECT_EQ(volumes->getRawData()["musicVolume"], 50);

    // The same type again only changes the intensity, to 1 by default.
    audio->playMusic("water");
    EXPECT_EQ(backend->take(), (Ops{{"fadeVolume", 3, "", 0, 2000}, {"fadeVolume", 2, "", 0.5, 2000}}));

    // A cross-fade: the water layers fade out while fire starts at once on the next channels.
    audio->playMusic("fire", "cross", 3);
    EXPECT_EQ(audio->getMusicType(), "fire");
    advance(1);
    auto ops = backend->take();
    ASSERT_EQ(ops.size(), 12u);
    EXPECT_EQ(Ops(ops.begin(), ops.begin() + 3), (Ops{{"fadeOut", 2, "", 0, 2000}, {"fadeOut", 3, "", 0, 2000}, {"fadeOut", 4, "", 0, 2000}}));
    EXPECT_EQ(ops[11], (Op{"play", 7, music("fire", 3), -1, 2000}));
    EXPECT_EQ(ops[10], (Op{"volume", 7, "", 0.5, 0})) << "layer 3 is the audible one";
    EXPECT_EQ(audio->getMusicChannels(), (std::map<int, int>{{1, 5}, {2, 6}, {3, 7}}));

    // "main" has one layer: no intensity 2 there. Channels wrap from 8 to 1.
    audio->playMusic("main", "instant");
    audio->playMusic("earth", "instant");
    advance(1);
    EXPECT_EQ(audio->getMusicChannels(), (std::map<int, int>{{1, 1}, {2, 2}, {3, 3}}));
    audio->playMusic("main", "instant");
    advance(1);
    backend->take();
    audio->changeMusicIntensity(2);
    EXPECT_EQ(backend->take(), Ops{});
}

TEST_F(AudioController, MusicChangedWhileLayersLoadStartsOnlyTheLast) {
    audio->playMusic("air", "instant");
    audio->playMusic("fire", "instant");  // before air's layers arrived
    advance(1);
    std::vector<std::string> played;
    for (const auto& op : backend->take())
        if (op.op == "play") played.push_back(op.file);
    EXPECT_EQ(played, (std::vector<std::string>{music("fire", 1), music("fire", 2), music("fire", 3)}));

    // A pending default change is dropped by a later one.
    audio->playMusic("main");
    audio->playMusic("earth", "instant");
    advance(2100);
    for (const auto& op : backend->take()) EXPECT_NE(op.file, music("main", 1));
}

TEST_F(AudioController, TheLastMusicRequestWinsOverAPendingFade) {
    // Back to the music that plays while another waits for its fade: the waiting one never starts.
    audio->playMusic("main", "instant");
    advance(1);
    backend->take();
    audio->playMusic("fire");
    advance(500);
    audio->playMusic("main");
    advance(5000);
    std::vector<std::string> played;
    for (const auto& op : backend->take())
        if (op.op == "play") played.push_back(op.file);
    EXPECT_EQ(played, (std::vector<std::string>{music("main", 1)}));
    EXPECT_EQ(audio->getMusicType(), "main");
    ASSERT_EQ(audio->getMusicChannels().size(), 1u);
    EXPECT_TRUE(backend->isPlaying(audio->getMusicChannels().begin()->second));
}

TEST_F(AudioController, SoundChannelsSkipHeldAndLoopingSounds) {
    // A hero meter loop the caller holds, and a loop nobody holds.
    auto meter = audio->playSound("K4_Hero_Health_Meter_LOOP_01", SoundOptions{.loops = -1});
    ASSERT_TRUE(meter);
    EXPECT_EQ(meter->channel(), 9);
    auto purple = audio->playSound("K4_Hero_Purple_Meter_Build_LOOP_01", SoundOptions{.loops = -1})->channel();
    EXPECT_EQ(purple, 10);
    // A short sound whose handle the caller keeps while it plays.
    auto held = audio->playSound("K4_Card_Reveal_v01");
    EXPECT_EQ(held->channel(), 11);
    auto stale = audio->playSound("K4_Card_Laydown_01");
    EXPECT_EQ(stale->channel(), 12);
    backend->finish(12);  // ran out: its channel is free again

    std::vector<int> taken;
    for (int i = 0; i < 20; ++i) taken.push_back(audio->playSound("K4_Card_Dealing_01")->channel());
    std::vector<int> expected;
    for (int c = 13; c <= 28; ++c) expected.push_back(c);
    for (int c : {12, 13, 14, 15}) expected.push_back(c);  // 9, 10 and 11 are skipped
    EXPECT_EQ(taken, expected);

    backend->take();
    audio->stopSound(stale);  // its channel now plays another sound
    audio->pauseSound(stale);
    EXPECT_EQ(backend->take(), Ops{});
    EXPECT_FALSE(audio->isCurrent(stale));
    audio->pauseSound(meter);
    audio->resumeSound(meter);
    audio->stopSound(meter);
    EXPECT_EQ(backend->take(), (Ops{{"pause", 9, "", 0, 0}, {"resume", 9, "", 0, 0}, {"stop", 9, "", 0, 0}}));
    EXPECT_EQ(audio->playSound("K4_Card_Dealing_01")->channel(), 16);

    // With every sound channel holding a loop or a held sound, one more sound plays nowhere.
    std::vector<game::controller::SoundHandlePtr> loops;
    for (int i = 0; i < 18; ++i) {  // all but the purple loop's and the held sound's channels
        auto h = audio->playSound("K4_Little_Cards_01_v01", SoundOptions{.loops = 2});
        ASSERT_TRUE(h) << i;
        loops.push_back(h);
    }
    EXPECT_EQ(audio->playSound("K4_Card_Dealing_01"), nullptr);
    EXPECT_TRUE(audio->isCurrent(loops.front()));
}

TEST_F(AudioController, SoundFilesVolumesAndMissingFiles) {
    volumes->soundVolume = 0.3;
    EXPECT_EQ(Audio::soundFile("a.b"), "game/assets/audio/sounds/a/b.mp3");
    backend->missing = {Audio::soundFile("nothing"), Audio::voiceoverFile("intro"), music("earth", 2)};

    audio->preloadSoundPackage("combat");
    EXPECT_EQ(backend->loads.size(), 22u);
    audio->preloadSoundPackage("combat");
    EXPECT_EQ(backend->loads.size(), 22u) << "loaded once";

    auto h = audio->playSound("K4_Card_Laydown_01", SoundOptions{.loops = 1, .fadeInMs = 100});
    EXPECT_EQ(backend->take(), (Ops{{"volume", h->channel(), "", 0.3, 0}, {"play", h->channel(), Audio::soundFile("K4_Card_Laydown_01"), 1, 100}}));

    EXPECT_EQ(audio->playSound("nothing"), nullptr);
    EXPECT_EQ(audio->playSound("nothing"), nullptr);
    audio->playVoiceover("intro");
    audio->playVoiceover("intro");
    audio->playMusic("earth", "instant");
    advance(1);
    int missingLines = 0;
    for (const auto& line : debugLines) missingLines += line.find("missing") != std::string::npos ? 1 : 0;
    EXPECT_EQ(missingLines, 3) << "each missing file is logged once";
    int plays = 0;
    for (const auto& op : backend->take()) plays += op.op == "play" ? 1 : 0;
    EXPECT_EQ(plays, 2) << "earth's layers 1 and 3; layer 2 is silent";

    volumes->voiceoverVolume = 0.8;
    auto voice = audio->playVoiceover("outro");
    EXPECT_EQ(voice->channel(), 31);
    advance(1);
    EXPECT_EQ(backend->take(), (Ops{{"volume", 31, "", 0.8, 0}, {"play", 31, Audio::voiceoverFile("outro"), 0, 0}}));
}

TEST_F(AudioController, VolumesReachTheServerAsWholePercents) {
    devserver::HttpServer server;
    ASSERT_TRUE(server.start());
    connection::game().setUrl(server.gameUrl());
    audio->setSoundVolume(1);
    audio->setMusicVolume(0.57);
    audio->setVoiceoverVolume(0);
    audio->sendVolumesToServer();
    ASSERT_TRUE(nettest::pumpUntil(*rt, [&] { return server.callsOf("Config.set").size() == 3; }));
    // The requests may arrive in any order; their ids tell the order in which they were sent.
    std::map<std::int64_t, nlohmann::json> sent;
    for (const auto& call : server.callsOf("Config.set")) sent[call.request["id"].get<std::int64_t>()] = call.request["params"];
    std::vector<nlohmann::json> inOrder;
    for (const auto& [id, params] : sent) inOrder.push_back(params);
    const std::vector<nlohmann::json> expected = {{{"settingGroup", 2}, {"settingId", 1}, {"value", 100}},
                                                  {{"settingGroup", 2}, {"settingId", 2}, {"value", 57}},
                                                  {{"settingGroup", 2}, {"settingId", 3}, {"value", 0}}};
    EXPECT_EQ(inOrder, expected);
    // The volumes are the character's state that the next "Init.get" answers.
    auto stored = [&] { return server.gameWorld().snapshotOf(connection::game().session)["config"]["settings"]["audio"]; };
    const nlohmann::json expectedVolumes = {{"1", 100}, {"2", 57}, {"3", 0}};
    ASSERT_TRUE(nettest::pumpUntil(*rt, [&] { return stored() == expectedVolumes; })) << stored();
    server.stop();
}

}  // namespace
