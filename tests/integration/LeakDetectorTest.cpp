// The developer leak detector on the platform's registry of live display objects.
#include <gtest/gtest.h>

#include "core/helper/debugHelper.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"
#include "tools/leakDetector/DisplayLeakReporter.h"
#include "tools/leakDetector/DisplayLeakRunner.h"
#include "tools/leakDetector/LeakRunner.h"
#include "tools/leakDetector/SimpleLeakReporter.h"

namespace {
using namespace tools::leakDetector;

// Every test builds its own runtime on a manual clock, so a grace time passes only where a test
// calls rt.advance. The tests start a runner, create and release shapes, stop it and compare what
// it noted with the objects that were left.
struct LeakDetector : ::testing::Test {
    platform::Runtime rt{platform::RuntimeOptions{.manualClock = true}};
    // A kind that is not in the table counts as 0, so a test can expect 0 without first checking
    // for the key. Using find leaves the table as it is.
    std::size_t count(const DisplayAllocationTable& t, const std::string& kind) {
        auto it = t.find(kind);
        return it == t.end() ? 0 : it->second.size();
    }
};

TEST_F(LeakDetector, DisplayRunnerCountsWhatWasCreatedAndNotRemoved) {
    auto before = platform::Rect::create(5, 5);  // made before the run: never noted
    DisplayLeakRunner runner(500);
    runner.start();
    platform::Rect::create(10, 10)->removeSelf();  // created and removed (and released)
    auto circle = platform::Circle::create(4);
    std::vector<std::shared_ptr<platform::Line>> lines;
    for (int i = 0; i < 3; ++i) lines.push_back(platform::Line::create(0, 0, i, i));
    // Removing and releasing the middle line leaves lines[0] and lines[2], hence the count of 2
    // below.
    lines[1]->removeSelf();
    lines[1].reset();
    auto table = runner.stop();
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(count(*table, "Rect"), 0u);
    EXPECT_EQ(count(*table, "Circle"), 1u);
    EXPECT_EQ(count(*table, "Line"), 2u);
    // An entry is an identity rather than the object, so it is compared with identityOf of the
    // circle that is still alive.
    EXPECT_EQ((*table)["Circle"].front(), DisplayLeakRunner::identityOf(*circle));
}

TEST_F(LeakDetector, RemovedObjectStillReferencedAfterTheGraceTimeIsALeak) {
    DisplayLeakRunner runner(500);
    std::vector<Leak> reported;
    // The list is copied out because it arrives by reference.
    runner.onLeakCheck = [&](const std::vector<Leak>& leaks) { reported = leaks; };
    runner.start();
    auto kept = platform::Rect::create(1, 1);
    auto released = platform::Rect::create(2, 2);
    // Both shapes leave the display but are still referenced here; only dropping the reference
    // makes the difference between them.
    kept->removeSelf();
    released->removeSelf();
    runner.stop();
    rt.advance(100);
    released.reset();  // let go within the grace time: no leak
    // 100 + 399 = 499 ms is one short of the grace time of 500, so the check is still open; the
    // next single millisecond closes it.
    rt.advance(399);
    EXPECT_FALSE(runner.leakCheckDone());
    rt.advance(1);
    ASSERT_TRUE(runner.leakCheckDone());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].identity, DisplayLeakRunner::identityOf(*kept));
    EXPECT_EQ(runner.leaks().size(), 1u);
}

TEST_F(LeakDetector, LeakRunnerCountsPerKindAcrossRuns) {
    auto& runner = LeakRunner::instance();
    auto madeBefore = platform::Rect::create(1, 1);
    runner.start();
    auto a = platform::Rect::create(1, 1);
    auto b = platform::Rect::create(1, 1);
    madeBefore.reset();  // made before the run: changes nothing
    b.reset();
    runner.stop();
    EXPECT_EQ(runner.getLeaks(), (ClassLeakTable{{"Rect", 1}}));

    runner.start();
    a.reset();  // made in the earlier run, released in this one
    runner.stop();
    // Counts start at zero with each run. Had the 1 of the earlier run been carried over,
    // releasing a would give 0 instead of -1.
    EXPECT_EQ(runner.getLeaks(), (ClassLeakTable{{"Rect", -1}}));
    // Index 2 is the first line after the rule and the heading.
    EXPECT_EQ(SimpleLeakReporter::report(runner.getLeaks())[2], "Possible Leak: -1 instances of Rect");

    runner.start();
    // Created and released within the run, so the kind balances out and has no entry, not even one
    // with 0.
    platform::Circle::create(1);
    runner.stop();
    EXPECT_TRUE(runner.getLeaks().empty());
    EXPECT_EQ(SimpleLeakReporter::report(runner.getLeaks()),
              (std::vector<std::string>{"---------------------", "[Leak Detector] Result:", "[Leak Detector] no leaks",
                                        "---------------------"}));
}

TEST_F(LeakDetector, VerboseRunRecordsEachObjectLeftWithItsStackAndReleasesItHadNoRecordOf) {
    auto& runner = LeakRunner::instance();
    auto madeBefore = platform::Rect::create(1, 1);
    // The flag selects the verbose mode, which fills the record table and leaves the per-kind
    // counts empty.
    runner.start(true);
    auto kept = platform::Circle::create(3);
    platform::Rect::create(2, 2);  // made and released during the run
    madeBefore.reset();            // released during the run, made before it: no record
    runner.stop();

    const auto& table = runner.getVerboseLeaks();
    ASSERT_EQ(table.records.size(), 1u);
    const auto& [id, record] = *table.records.begin();
    EXPECT_EQ(id.size(), 14u);
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << id;
    EXPECT_EQ(record.name, "Circle");
    // The record refers to the object weakly, so it has to be locked to be compared.
    EXPECT_EQ(record.object.lock(), kept);
    EXPECT_NE(record.stacktrace.find("platform::Circle::create"), std::string::npos) << record.stacktrace;
    // The release of madeBefore finds no creation to match and is listed apart; the temporary Rect
    // matched its own record and left nothing.
    ASSERT_EQ(table._notFound.size(), 1u);
    EXPECT_EQ(table._notFound[0].id.size(), 14u);
    EXPECT_NE(table._notFound[0].id, id);
    EXPECT_NE(table._notFound[0].stacktrace.find('\n'), std::string::npos);  // the stack of the release
    EXPECT_TRUE(runner.getLeaks().empty());

    kept.reset();  // the record does not keep it alive
    EXPECT_TRUE(record.object.expired());

    // Objects made after the run are not recorded; a concise run counts as before.
    auto after = platform::Rect::create(1, 1);
    // Still the one record of the Circle, although that object is gone by now.
    EXPECT_EQ(runner.getVerboseLeaks().records.size(), 1u);
    runner.start();
    auto counted = platform::Rect::create(1, 1);
    runner.stop();
    EXPECT_EQ(runner.getLeaks(), (ClassLeakTable{{"Rect", 1}}));
    EXPECT_TRUE(runner.getVerboseLeaks().records.empty());
}

TEST_F(LeakDetector, ReportersFollowTheirKeysOnRelease) {
    std::vector<std::string> out;
    SimpleLeakReporter simple([&](const std::string& line) { out.push_back(line); });
    // The phase defaults to "up" because the reporters act on the release of a key; "down" has to
    // be asked for.
    auto key = [&](const std::string& name, const std::string& phase = "up") {
        rt.events().dispatchEvent({platform::event::KEY, {{"keyName", name}, {"phase", phase}}});
    };
    key("d");
    EXPECT_TRUE(out.empty());
    key("a", "down");
    EXPECT_TRUE(out.empty());
    key("a");
    key("a");
    EXPECT_EQ(out, (std::vector<std::string>{"[Leak Detector] Starting", "[Leak Detector] Already running"}));
    key("d");
    EXPECT_EQ(out.back(), "---------------------");

    std::vector<std::string> debug;
    core::helper::debugHelper::setEnvironment("dev");
    core::helper::debugHelper::setSink([&](const std::string& line) { debug.push_back(line); });
    {
        // The inner block ends this reporter before the sink is reset. The simple reporter is
        // alive too and hears the same keys, but it writes to out.
        DisplayLeakReporter reporter(100);
        key("a");
        // The first t makes a rectangle, r removes it and the second t makes another, which leaves
        // the one counted below.
        key("t");
        key("r");
        key("t");
        key("d");
        EXPECT_NE(std::find(debug.begin(), debug.end(), "Display objects <Rect>: 1"), debug.end());
        rt.advance(100);  // the first rectangle was removed and is no longer referenced
        EXPECT_EQ(std::count_if(debug.begin(), debug.end(),
                                [](const std::string& l) { return l.find("Leak:") != std::string::npos; }),
                  0);
    }
    // Sink and environment outlive the test, and the sink refers to the local debug vector, so
    // both are put back here.
    core::helper::debugHelper::resetSink();
    core::helper::debugHelper::setEnvironment("live");
}

}  // namespace
