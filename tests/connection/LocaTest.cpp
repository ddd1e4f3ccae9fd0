// Localisation against the devserver's "Loca.get" and real cache files.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "HttpServer.h"
#include "NetSupport.h"
#include "connection/Connection.h"
#include "gameconfig.h"
#include "loca/Loca.h"

using devserver::RpcReply;
using loca::Loca;
using nlohmann::json;

namespace {

// Runs Loca against a local HTTP server and real cache files, and checks the places where a result
// shows: the request parameters, the table in memory and the files on disk. The server tests seed
// or leave out cache files, construct a Loca, wait for init and then compare. Seeding has to come
// before construction, because cached texts are already served before init is called. Locale
// parsing, merging of differences and text lookup are checked by direct calls that need no answer
// from the server. Cache directories carry a random suffix so that runs do not meet, and the test
// side removes them again.
std::filesystem::path freshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("orv-loca-" + name + "-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before a Loca opens it. An existing file is truncated, not appended to.
void writeFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

struct LocaTest : ::testing::Test {
    platform::Runtime rt{{.manualClock = true}};
    devserver::HttpServer server;
    connection::Connection lobby;
    std::filesystem::path cache;
    nettest::DebugCapture debug;
    // Copied while the fixture is constructed, which is before SetUp changes the environment.
    // TearDown writes it back, so the global configuration does not leak into the next test.
    GameConfig savedConfig = gameconfig();

    void SetUp() override {
        gameconfig().environment = "dev";
        ASSERT_TRUE(server.start());
        lobby.setUrl(server.lobbyUrl());
        cache = freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        std::filesystem::remove_all(cache);
        gameconfig() = savedConfig;
    }

    loca::LocaOptions options(const std::string& locale) { return {cache, locale, false}; }
    // Waits for the callback and checks that it came exactly once. The clock does not move here,
    // since pumpUntil only steps the loop. An ASSERT in this helper leaves the helper, not the
    // calling test, which then goes on to its own checks.
    void initAndWait(Loca& l) {
        int done = 0;
        l.init([&] { ++done; });
        ASSERT_TRUE(nettest::pumpUntil(rt, [&] { return done == 1; }));
        // The condition never holds, so this just keeps the loop running for 30 ms more and the
        // result is ignored. A second, late callback would raise the count to 2 and fail the next
        // check.
        nettest::pumpUntil(rt, [] { return false; }, 30);
        ASSERT_EQ(done, 1);
    }
    // Lists the params of the recorded calls in the order the server returns them; tests use
    // back() for the latest request and the whole list to prove that no other request was made.
    std::vector<json> locaParams() {
        std::vector<json> out;
        for (const auto& c : server.callsOf("Loca.get")) out.push_back(c.request["params"]);
        return out;
    }
};

TEST_F(LocaTest, FirstRunWritesTheCacheAndASecondRunAsksWithItsChecksum) {
    {
        Loca l("lobby", lobby, options("de_DE"));
        // The cache directory is still empty, so a lookup before init gives the key between
        // asterisks.
        EXPECT_EQ(l.get("general", "cancel"), "*cancel*");
        initAndWait(l);
        EXPECT_EQ(l.get("general", "cancel"), "Abbrechen");
    }
    // The extra parentheses keep the preprocessor from splitting the macro arguments at the commas
    // inside the braces. The checksum is empty because no cache existed.
    EXPECT_EQ(locaParams(), (std::vector<json>{{{"language", "de"}, {"checksum", ""}}}));
    EXPECT_EQ(readFile(cache / "lobby_de.md5"), "de-2");
    EXPECT_EQ(json::parse(readFile(cache / "lobby_de.json"))["general"]["retry"], "Nochmal");
    EXPECT_TRUE(debug.contains("wordcount 44"));

    // The first object went out of scope above, so this one can have its texts only from the two
    // files it left on disk.
    Loca again("lobby", lobby, options("de_DE"));
    EXPECT_EQ(again.get("general", "cancel"), "Abbrechen");  // from the cache, before init
    initAndWait(again);
    EXPECT_EQ(locaParams().back(), json({{"language", "de"}, {"checksum", "de-2"}}));
    EXPECT_EQ(again.get("general", "cancel"), "Abbrechen");
}

TEST_F(LocaTest, DifferencesAreAppliedToTheCachedTable) {
    // The seeded table differs from the expected one in three ways, one for each kind of change:
    // "retry" has another text, "obsolete" has to go and "maintenance" is absent.
    writeFile(cache / "lobby_de.json",
              R"({"general":{"ok":"OK","cancel":"Abbrechen","retry":"Wieder"},"obsolete":{"old":"weg"}})");
    writeFile(cache / "lobby_de.md5", "de-1");
    Loca l("lobby", lobby, options("de_DE"));
    initAndWait(l);
    EXPECT_EQ(locaParams().back(), json({{"language", "de"}, {"checksum", "de-1"}}));
    const json expected = {{"general", {{"ok", "OK"}, {"cancel", "Abbrechen"}, {"retry", "Nochmal"}}},
                           {"maintenance", {{"countdown", "Wartung in #minutes Minuten"}}}};
    EXPECT_EQ(l.table(), expected);  // "obsolete" lost its last key; "missing" was never created
    EXPECT_EQ(l.checksum(), "de-2");
    // Compared as parsed JSON, so spacing and key order in the file do not matter.
    EXPECT_EQ(json::parse(readFile(cache / "lobby_de.json")), expected);
    EXPECT_EQ(readFile(cache / "lobby_de.md5"), "de-2");
    EXPECT_EQ(l.get("maintenance", "countdown", {{"minutes", 5}}), "Wartung in 5 Minuten");
}

TEST_F(LocaTest, RefusedLanguageFallsBackToUs) {
    writeFile(cache / "lobby_us.json", R"({"general":{"ok":"Okay"}})");
    writeFile(cache / "lobby_us.md5", "us-0");
    Loca l("lobby", lobby, options("fr_FR"));
    EXPECT_EQ(l.get("general", "ok"), "Okay");  // the "us" cache until the answer
    initAndWait(l);
    // Two requests are expected in this order: "fr" without a checksum, as it has no cache, then
    // "us" with the checksum of the seeded file.
    EXPECT_EQ(locaParams(), (std::vector<json>{{{"language", "fr"}, {"checksum", ""}},
                                               {{"language", "us"}, {"checksum", "us-0"}}}));
    // The fallback changes the texts but not the reported language, which stays "fr". Nothing is
    // stored under that name either.
    EXPECT_EQ(l.getLanguage(), "fr");
    EXPECT_EQ(l.get("general", "ok"), "OK");
    EXPECT_EQ(readFile(cache / "lobby_us.md5"), "us-2");
    EXPECT_FALSE(std::filesystem::exists(cache / "lobby_fr.json"));
}

TEST_F(LocaTest, OnlyACompleteCacheCountsAndOtherwiseTheWholeTableIsAsked) {
    struct Case {
        std::string name;
        std::optional<std::string> table, checksum;
    };
    // An unset member means that the file is absent. The texts "x" would show up in the lookup if
    // a rejected table were used, and "de-2" would show up in the request if a rejected checksum
    // were sent. Bytes that are not UTF-8 matter because nlohmann::json refuses to serialise them
    // by default.
    const std::vector<Case> cases = {
        {"checksum without table", std::nullopt, "de-2"},
        {"table without checksum", R"({"general":{"ok":"x"}})", std::nullopt},
        {"table that does not decode", R"({"general":)", "de-2"},
        {"table that is no object", "[1,2]", "de-2"},
        // A checksum this client cannot have written: both files are ignored.
        {"checksum that is no UTF-8", R"({"general":{"cancel":"x"}})", std::string("de-\xff\xfe\xc0\x80")},
        {"checksum with a control character", R"({"general":{"cancel":"x"}})", std::string("de-2\n")},
        {"checksum far too long", R"({"general":{"cancel":"x"}})", std::string(100000, 'a')},
        {"table nested too deep", R"({"general":)" + nettest::nestedJson(200000) + "}", "de-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before ended with a complete cache on disk. Without removing both files, a
        // case that writes only one of them would find the other and count as complete.
        std::filesystem::remove(cache / "lobby_de.json");
        std::filesystem::remove(cache / "lobby_de.md5");
        if (c.table) writeFile(cache / "lobby_de.json", *c.table);
        if (c.checksum) writeFile(cache / "lobby_de.md5", *c.checksum);
        Loca l("lobby", lobby, options("de_DE"));
        initAndWait(l);
        EXPECT_EQ(locaParams().back(), json({{"language", "de"}, {"checksum", ""}}));
        EXPECT_EQ(l.get("general", "cancel"), "Abbrechen");
        EXPECT_EQ(readFile(cache / "lobby_de.md5"), "de-2");
        EXPECT_EQ(json::parse(readFile(cache / "lobby_de.json"))["general"]["cancel"], "Abbrechen");
    }
}

TEST_F(LocaTest, AnswerWithCompleteAndDiffAppliesOnlyComplete) {
    // The diff would add "extra" to category "a". The table must come out as {"a":{"k":"whole"}},
    // so an "extra" in it shows that the diff was applied on top of the complete table.
    server.addMethod("Loca.get", [](const auto&) {
        return RpcReply::success({{"complete", {{"a", {{"k", "whole"}}}}},
                                  {"diff", {{{"added", {{"a", {{"extra", "no"}}}}}}}},
                                  {"checksum", "c1"}});
    });
    Loca l("game", lobby, options("de_DE"));
    initAndWait(l);
    EXPECT_EQ(l.table(), json({{"a", {{"k", "whole"}}}}));
    EXPECT_EQ(readFile(cache / "game_de.md5"), "c1");
}

// An answer nested 200,000 deep is a connection error: init ends with the held table.
TEST_F(LocaTest, DeeplyNestedAnswerKeepsTheHeldTable) {
    writeFile(cache / "game_de.json", R"({"general":{"ok":"Jawohl"}})");
    writeFile(cache / "game_de.md5", "de-1");
    for (const char* member : {"complete", "diff"}) {
        SCOPED_TRACE(member);
        server.addMethod("Loca.get", [member](const auto&) {
            // Assembled as text. For "complete" the body is
            // {"success":true,"result":{"checksum":"c9","complete":[[...1...]]}}, with 200,000
            // brackets on each side.
            return RpcReply::raw(200, std::string(R"({"success":true,"result":{"checksum":"c9",")") + member + R"(":)" +
                                          nettest::nestedJson(200000) + "}}");
        });
        Loca l("game", lobby, options("de_DE"));
        initAndWait(l);
        EXPECT_EQ(l.table(), json({{"general", {{"ok", "Jawohl"}}}}));
        // Still "de-1", so "c9" was not stored with a table it does not belong to. The files also
        // stay as seeded for the second round.
        EXPECT_EQ(readFile(cache / "game_de.md5"), "de-1");
    }
}

TEST_F(LocaTest, UnreachableServerFinishesInitWithTheCachedTable) {
    writeFile(cache / "lobby_de.json", R"({"general":{"ok":"Jawohl"}})");
    writeFile(cache / "lobby_de.md5", "de-1");
    // Replaces the URL from SetUp with a port that was bound once and closed again, so connecting
    // fails. Init must still call back, once.
    lobby.setUrl("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/lobby");
    Loca l("lobby", lobby, options("de_DE"));
    initAndWait(l);
    EXPECT_EQ(l.get("general", "ok"), "Jawohl");
    EXPECT_EQ(readFile(cache / "lobby_de.md5"), "de-1");
}

TEST_F(LocaTest, UnreachableServerWithoutCacheFinishesInitWithTheFallbackTexts) {
    lobby.setUrl("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/lobby");
    Loca l("lobby", lobby, options("de_DE"));
    initAndWait(l);
    EXPECT_EQ(l.table(), json::object());
    // Without parameters the fallback text comes back as it is, "#n" included; without a fallback
    // the key is shown between asterisks.
    EXPECT_EQ(l.get("general", "ok", nullptr, std::string("Ok #n")), "Ok #n");
    EXPECT_EQ(l.get("general", "ok"), "*ok*");
    // A failed first run must leave neither file, or the next run could take an empty table for a
    // cache.
    EXPECT_FALSE(std::filesystem::exists(cache / "lobby_de.json"));
    EXPECT_FALSE(std::filesystem::exists(cache / "lobby_de.md5"));
}

TEST_F(LocaTest, DeviceLanguageEntersFileNamesOnlyAsTwoLowerCaseLetters) {
    // The language becomes part of a file name such as lobby_de.json, so anything but two letters
    // a to z, ending there or followed by "_" or "-", gives "us". "deu_DE" fails on its third
    // letter, "d/_x" on the slash, and the last entry because its first letter is two non-ASCII
    // bytes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"de_DE", "de"}, {"en-US", "en"}, {"fr", "fr"},  {"DE_de", "us"},     {"d", "us"},
        {"", "us"},      {"../x", "us"},  {"deu_DE", "us"}, {"d/_x", "us"}, {"\xc3\xa9s_ES", "us"},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(Loca::languageFromLocale(locale, false), language) << locale;
    // With true as the second argument the locale is ignored, even a valid one.
    EXPECT_EQ(Loca::languageFromLocale("de_DE", true), "us");
}

TEST(LocaMerge, DifferencesInListOrder) {
    struct Case {
        std::string name;
        json table, diffs, expected;
    };
    // In the first case {} becomes {"c":{"k":"v"}}, then loses "k" and with it the emptied "c".
    // For "deleted" only the keys count, as the values "" and true both delete. "changed" also
    // adds a new key such as "n", but only to a category that exists.
    const std::vector<Case> cases = {
        {"added then deleted", json::object(),
         {{{"added", {{"c", {{"k", "v"}}}}}}, {{"deleted", {{"c", {{"k", ""}}}}}}}, json::object()},
        {"deleting the last key drops the category", {{"c", {{"k", "v"}}}, {"d", {{"x", "y"}}}},
         {{{"deleted", {{"c", {{"k", true}}}}}}}, {{"d", {{"x", "y"}}}}},
        {"changed skips a missing category", {{"c", {{"k", "v"}}}},
         {{{"changed", {{"c", {{"k", "w"}, {"n", "new"}}}, {"missing", {{"k", "v"}}}}}}},
         {{"c", {{"k", "w"}, {"n", "new"}}}}},
        {"deleted skips a missing category", {{"c", {{"k", "v"}}}}, {{{"deleted", {{"zz", {{"k", ""}}}}}}},
         {{"c", {{"k", "v"}}}}},
        {"malformed members change nothing", {{"c", {{"k", "v"}}}},
         {{{"added", 5}}, {{"changed", {{"c", "text"}}}}, "diff", {{"deleted", {{"c", 1}}}}}, {{"c", {{"k", "v"}}}}},
    };
    for (const auto& c : cases) {
        // Works on a copy because mergeDiff edits the table in place and the cases are const. The
        // differences build on one another in list order.
        json table = c.table;
        for (const auto& d : c.diffs) Loca::mergeDiff(table, d);
        EXPECT_EQ(table, c.expected) << c.name;
    }
}

TEST(LocaGet, LookupFallbacksAndPlaceholders) {
    platform::Runtime rt{{.manualClock = true}};
    // Needs no URL, because init is never called and the texts come from the cache alone.
    connection::Connection none;
    const auto dir = freshDir("get");
    {
        std::ofstream(dir / "x_us.json")
            << R"({"c":{"7":"seven","range":"#amount of #amountMax","pct":"#value done","self":"#a and #b"}})";
        // The table counts only together with a checksum file, so this one is needed although its
        // content is not checked.
        std::ofstream(dir / "x_us.md5") << "s";
    }
    Loca l("x", none, {dir, "", true});
    struct Case {
        std::string key;
        json params;
        std::optional<std::string> fallback;
        std::string expected;
    };
    // The longer name has to win: nlohmann::json keeps keys sorted, so "amount" comes before
    // "amountMax", and replacing in that order would turn "#amount of #amountMax" into "5 of
    // 5Max". That result is right only when "amountMax" is not given. Inserted values are not
    // searched again, so "#b" given for "a" stays "#b" while the "#b" of the text becomes "B".
    // Fallback texts have their placeholders filled too.
    const std::vector<Case> cases = {
        {"7", nullptr, std::nullopt, "seven"},
        {"range", {{"amount", 5}, {"amountMax", 10}}, std::nullopt, "5 of 10"},
        {"range", {{"amountMax", 10}, {"amount", 5}}, std::nullopt, "5 of 10"},
        {"range", {{"amount", 5}}, std::nullopt, "5 of 5Max"},
        {"pct", {{"value", "50% #amount"}, {"amount", 1}}, std::nullopt, "50% #amount done"},
        {"pct", {{"value", 2.5}}, std::nullopt, "2.5 done"},
        {"self", {{"a", "#b"}, {"b", "B"}}, std::nullopt, "#b and B"},
        {"missing", nullptr, std::nullopt, "*missing*"},
        {"missing", {{"version", "1.2"}}, "No version #version server", "No version 1.2 server"},
    };
    for (const auto& c : cases) EXPECT_EQ(l.get("c", c.key, c.params, c.fallback), c.expected) << c.key;
    // A number as key is looked up by its decimal text, so 7 finds "7".
    EXPECT_EQ(l.get("c", 7), "seven");
    EXPECT_EQ(l.get("nocategory", 12), "*12*");
    // This test does not use the fixture, so no TearDown removes its directory.
    std::filesystem::remove_all(dir);
}

}  // namespace
