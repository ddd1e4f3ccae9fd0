// Sprite sequences on the manual clock (no renderer: frames advance without drawing).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

// Lays the frames out in one row, each 10 wide and 20 high, so sheetOf(3) has frames at x 0, 10
// and 20 on a sheet 30 wide. The sprite and sheet calls below number these frames from 1.
ImageSheetPtr sheetOf(int frames) {
    SheetOptions o;
    for (int i = 0; i < frames; ++i) o.frames.push_back({double(i * 10), 0, 10, 20});
    o.sheetContentWidth = frames * 10;
    o.sheetContentHeight = 20;
    return ImageSheet::create("sheet.png", o);
}

// The listener captures this, so a Recorder must stay where it is and outlive the last event of
// the sprite it is attached to.
struct Recorder {
    std::vector<std::pair<std::string, double>> events;
    void attach(const std::shared_ptr<Sprite>& s) {
        s->addEventListener("sprite", [this](const DisplayEvent& e) {
            events.emplace_back(e.phase, e.time);
            return false;
        });
    }
};

TEST(Sprite, PlaysFramesOnTimeLoopsAndEnds) {
    Runtime rt({.manualClock = true});
    Display d;
    // The sequence covers sheet frames 3 to 6, and 400 ms over four frames gives each 100 ms; two
    // loops end at 800 ms.
    auto s = Sprite::create(sheetOf(6), {{.name = "walk", .start = 3, .count = 4, .time = 400, .loopCount = 2}});
    Recorder r;
    r.attach(s);
    EXPECT_EQ(s->sheetFrame(), 3);
    s->play();
    std::vector<std::pair<double, int>> seen;  // (time, sheet frame) after each 50 ms
    // Eighteen steps of 50 ms reach 900 ms, so the last two samples show the sprite resting after
    // its end.
    for (int i = 1; i <= 18; ++i) {
        rt.advance(50);
        seen.emplace_back(rt.nowMs(), s->sheetFrame());
    }
    // At 50 ms the last runtime frame was at 33.3 ms, still in frame 3; at 100 ms a runtime frame
    // falls exactly on the change to 4. The eighth entry, at 400 ms, is the wrap back to 3.
    const int expectedFrames[] = {3, 4, 4, 5, 5, 6, 6, 3, 3, 4, 4, 5, 5, 6, 6, 6, 6, 6};
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].second, expectedFrames[i]) << "at " << seen[i].first;
    EXPECT_FALSE(s->isPlaying());
    // frame() counts within the sequence, so its fourth frame is sheet frame 6.
    EXPECT_EQ(s->frame(), 4);

    // The start is reported by the first runtime frame, not by play() itself. At 400 and 800 ms
    // "loop" and "ended" come instead of a "next", not along with it.
    const std::vector<std::pair<std::string, double>> expected = {
        {"began", 1000.0 / 30}, {"next", 100}, {"next", 200}, {"next", 300}, {"loop", 400},
        {"next", 500}, {"next", 600}, {"next", 700}, {"ended", 800}};
    ASSERT_EQ(r.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.events[i].first, expected[i].first) << i;
        EXPECT_NEAR(r.events[i].second, expected[i].second, 1e-6) << i;
    }
}

TEST(Sprite, BounceGoesThereAndBackAndEndsOnTheFirstFrame) {
    Runtime rt({.manualClock = true});
    // The time covers the forward pass: 300 ms over three frames is 100 ms each. A bounce loop
    // shows 1, 2, 3, 2 and so lasts 400 ms; after two loops, at 800 ms, the sprite settles on
    // frame 1.
    auto s = Sprite::create(sheetOf(3), {{.name = "b", .frames = {1, 2, 3}, .time = 300, .loopCount = 2,
                                          .loopDirection = LoopDirection::Bounce}});
    s->play();
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        rt.advance(100);
        frames.push_back(s->sheetFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 2, 1, 2, 3, 2, 1, 1}));
    EXPECT_FALSE(s->isPlaying());
}

TEST(Sprite, PauseHoldsTheFrameAndPlayGoesOnFromIt) {
    Runtime rt({.manualClock = true});
    auto s = Sprite::create(sheetOf(4), {{.name = "a", .count = 4, .time = 400}, {.name = "b", .frames = {4, 2}, .time = 200}});
    s->play();
    rt.advance(150);
    EXPECT_EQ(s->frame(), 2);
    s->pause();
    rt.advance(1000);
    EXPECT_EQ(s->frame(), 2);
    s->play();
    // The held frame gets its full 100 ms again from play() at 1150 ms. The last runtime frame in
    // this step is at 1233.3 ms, 83.3 ms on; the next, at 1266.7 ms, makes the change. Counting
    // the time shown before the pause would reach frame 3 too early.
    rt.advance(99);  // frames update at the runtime's frames (every 33.3 ms)
    EXPECT_EQ(s->frame(), 2);
    rt.advance(40);
    EXPECT_EQ(s->frame(), 3);

    // Switching sequence stops playback and goes to the new sequence's first frame, which its list
    // maps to sheet frame 4.
    s->setSequence("b");
    EXPECT_EQ(s->sequence(), "b");
    EXPECT_EQ(s->sheetFrame(), 4);
    EXPECT_FALSE(s->isPlaying());
    s->setFrame(2);
    EXPECT_EQ(s->sheetFrame(), 2);
    s->setFrame(9);  // clamped
    EXPECT_EQ(s->frame(), 2);
    EXPECT_THROW(s->setSequence("missing"), std::invalid_argument);

    // Endless by default: still going after many passes.
    s->setFrame(1);
    s->play();
    // About fifty passes of the 200 ms sequence.
    rt.advance(10'050);
    EXPECT_TRUE(s->isPlaying());
}

TEST(Sprite, WithoutATimeItShowsOneFramePerRuntimeFrame) {
    Runtime rt({.manualClock = true});
    auto s = Sprite::create(sheetOf(5), {{.name = "f", .count = 5}});
    s->play();
    // Starting on frame 1, three runtime frames give 1 + 3 = 4.
    rt.advanceFrames(3);
    EXPECT_EQ(s->frame(), 4);
}

TEST(Sprite, ARemovedSpriteStopsAndSendsNothingMore) {
    Runtime rt({.manualClock = true});
    auto s = Sprite::create(sheetOf(4), {{.name = "a", .count = 4, .time = 400}});
    Recorder r;
    r.attach(s);
    s->play();
    rt.advance(150);
    // Taken after some events have come in, so that a late "next" or an "ended" sent by the
    // removal would change the count.
    const auto before = r.events.size();
    s->removeSelf();
    rt.advance(1000);
    EXPECT_EQ(r.events.size(), before);
    EXPECT_FALSE(s->isPlaying());
}

TEST(Sprite, ASpriteThatOutlivesItsRuntimeLeavesTheNextRuntimeAlone) {
    // The optional builds both runtimes in the same storage, so neither the address nor a hook
    // number can tell the old runtime from the new one.
    std::optional<Runtime> rt;
    rt.emplace(RuntimeOptions{.manualClock = true});
    auto old = Sprite::create(sheetOf(4), {{.name = "a", .count = 4, .time = 400}});
    old->play();
    rt.reset();
    rt.emplace(RuntimeOptions{.manualClock = true});  // same place, hook numbers start again
    auto current = Sprite::create(sheetOf(4), {{.name = "a", .count = 4, .time = 400}});
    current->play();
    // If the old sprite gave up its hook by number alone, it would take the current sprite's hook
    // and leave that sprite on frame 1.
    old->pause();
    rt->advance(150);
    EXPECT_EQ(current->frame(), 2);
}

TEST(Sprite, BadSequencesAreRefused) {
    EXPECT_THROW(Sprite::create(sheetOf(2), {}), std::invalid_argument);
    // Start 2 with count 2 needs sheet frame 3, one past the end of a two-frame sheet.
    EXPECT_THROW(Sprite::create(sheetOf(2), {{.name = "a", .start = 2, .count = 2}}), std::invalid_argument);
    // Sheet frames count from 1, so 0 is out of range.
    EXPECT_THROW(Sprite::create(sheetOf(2), {{.name = "a", .frames = {0}}}), std::invalid_argument);
}

TEST(ImageSheet, ReadsFramesFromARecord) {
    const auto sheet = ImageSheet::fromJson("s.png", nlohmann::json::parse(R"({
        "frames": [{"x": 0, "y": 0, "width": 10, "height": 12, "name": "a"},
                   {"x": 10, "y": 0, "width": 6, "height": 8, "sourceX": 2, "sourceY": 1, "sourceWidth": 10, "sourceHeight": 12}],
        "sheetContentWidth": 16, "sheetContentHeight": 12})"));
    EXPECT_EQ(sheet->frameCount(), 2);
    EXPECT_EQ(sheet->frameIndex("a"), 1);
    EXPECT_EQ(sheet->frameIndex("b"), std::nullopt);
    EXPECT_TRUE(sheet->frame(2)->trimmed());
    // The second frame stores a 6 by 8 cut-out of a 10 by 12 picture; the full width is that of
    // the picture, 10.
    EXPECT_EQ(sheet->frame(2)->fullWidth(), 10);
    EXPECT_EQ(sheet->frame(3), nullptr);
    // A frame without y, width and height is reported as invalid_argument, the same type as for a
    // record that is not an object.
    EXPECT_THROW(ImageSheet::fromJson("s.png", nlohmann::json::parse(R"({"frames": [{"x": 0}]})")), std::invalid_argument);
    EXPECT_THROW(ImageSheet::fromJson("s.png", nlohmann::json::array()), std::invalid_argument);
}

}  // namespace
