/*
 * Checks Files against a real directory tree, a new one for each test. The tests write through the
 * Files object, read the result back and then list the directory, since a listing also shows
 * leftover temporaries and files that landed in the wrong place. Failures are expected as return
 * values with an error text, not as exceptions. One test lowers a limit of the whole process and
 * must restore it before going on.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "platform/system/Files.h"
#include "platform/system/TempDir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Gives the bare names of the direct entries, subdirectories included. They are sorted because
// directory_iterator promises no order, and a missing directory throws, which fails the test.
std::vector<std::string> listDir(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FilesFixture : public ::testing::Test {
protected:
    // Must be declared before files, whose initialiser reads root.path(). Members are destroyed in
    // reverse order, so the tree is removed after the Files object is gone.
    testsupport::TempDir root{"orv-files"};
    Files files{root.path() / "res", root.path() / "data"};
};

TEST_F(FilesFixture, WriteReplacesWholeFileAndLeavesNoTemporary) {
    ASSERT_TRUE(files.writeText("saves/slot.txt", "first", Directory::Documents));
    ASSERT_TRUE(files.writeText("saves/slot.txt", "second, longer", Directory::Documents));
    EXPECT_EQ(files.readText("saves/slot.txt", Directory::Documents), "second, longer");
    // The listing also shows that the first write made the "saves" directory.
    EXPECT_EQ(listDir(files.documentsDirectory() / "saves"), std::vector<std::string>{"slot.txt"});

    nlohmann::json value = {{"name", "Ünïcødé"}, {"list", {1, 2, 3}}};
    ASSERT_TRUE(files.writeJson("state.json", value, Directory::Caches, 2));
    // Compares parsed values, so the layout of the written text does not matter.
    EXPECT_EQ(files.readJson("state.json", Directory::Caches), value);
    EXPECT_EQ(listDir(files.cachesDirectory()), std::vector<std::string>{"state.json"});
}

// The file-size limit makes the write itself fail (EFBIG), as a full disk would.
TEST_F(FilesFixture, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(files.writeText("keep.txt", "old", Directory::Documents));
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. Keeping the hard limit lets an unprivileged process raise
    // the soft one again.
    rlimit small = saved;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 4096 bytes against a limit of 8. The limit holds for every file the process writes, a
    // redirected test log too, so nothing is checked until it is lifted.
    FileResult r = files.writeText("keep.txt", std::string(4096, 'x'), Directory::Documents);
    // The limit goes first and the signal handling second, so no write can meet the small limit
    // with the default action back in place.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("keep.txt"), std::string::npos) << r.error;
    EXPECT_EQ(files.readText("keep.txt", Directory::Documents), "old");
    EXPECT_EQ(listDir(files.documentsDirectory()), std::vector<std::string>{"keep.txt"});
}

TEST_F(FilesFixture, UnencodableJsonFailsWithoutTouchingTheFile) {
    ASSERT_TRUE(files.writeJson("a.json", {{"v", 1}}, Directory::Documents));
    // The bytes FF and FE never occur in UTF-8, so the JSON library cannot encode this string.
    // That has to surface as a failed result while the earlier file stays.
    FileResult r = files.writeJson("a.json", {{"v", std::string("\xff\xfe")}}, Directory::Documents);
    EXPECT_FALSE(r);
    // The extra parentheses are needed: the preprocessor would take the comma inside the braces as
    // a separator between macro arguments.
    EXPECT_EQ(files.readJson("a.json", Directory::Documents), (nlohmann::json{{"v", 1}}));

    ASSERT_TRUE(files.writeText("broken.json", "{\"v\":", Directory::Documents));
    std::string error;
    EXPECT_FALSE(files.readJson("broken.json", Directory::Documents, &error));
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;

    // A file nested deeper than the bound is refused like a broken one (a downloaded file may be).
    const std::size_t levels = 100000;
    // The brackets balance, so the text is well-formed JSON and only its depth can be the reason
    // to refuse it.
    ASSERT_TRUE(files.writeText("deep.json", std::string(levels, '[') + std::string(levels, ']'), Directory::Caches));
    EXPECT_FALSE(files.readJson("deep.json", Directory::Caches, &error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
}

TEST_F(FilesFixture, NamesFromOutsideStayInsideTheirDirectory) {
    struct Case { std::string name; bool accepted; };
    // What counts is a ".." path component: "a..b.json" merely contains dots and passes, while
    // "dir/.." is refused although it would end up at the base itself. The name with a NUL needs
    // its explicit length, or the string would stop after "a".
    const std::vector<Case> cases = {
        {"a.json", true},          {"dir/sub/a.json", true}, {"./a.json", true},   {"a..b.json", true},
        {"..", false},             {"../a.json", false},     {"dir/../../a", false}, {"dir/..", false},
        {"/etc/passwd", false},    {"", false},              {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        auto p = Files::join(root.path() / "base", c.name);
        EXPECT_EQ(p.has_value(), c.accepted) << "name: " << c.name;
        // The same names go through a real write, so that writeText is held to the same rule as
        // join.
        FileResult w = files.writeText(c.name, "x", Directory::Documents);
        EXPECT_EQ(static_cast<bool>(w), c.accepted) << "name: " << c.name << " " << w.error;
    }
    // Nothing landed outside the documents directory.
    EXPECT_EQ(listDir(files.dataRoot()), std::vector<std::string>{"documents"});
    // From the documents directory, "../a.json" would land in the data root, which the listing
    // above covers. This looks one level higher, and the next line looks for a temporary beside
    // the absolute target.
    EXPECT_FALSE(fs::exists(root.path() / "a.json"));
    EXPECT_FALSE(fs::exists("/etc/passwd.tmp"));
}

TEST_F(FilesFixture, DataDirectoriesAreMadeWhenFirstAskedFor) {
    // Building the Files object makes nothing on disk. Asking for the caches directory then makes
    // that one and not its sibling.
    EXPECT_FALSE(fs::exists(files.dataRoot()));
    EXPECT_TRUE(fs::is_directory(files.cachesDirectory()));
    EXPECT_EQ(listDir(files.dataRoot()), std::vector<std::string>{"caches"});
    EXPECT_FALSE(files.exists("a.json", Directory::Documents));
    EXPECT_TRUE(fs::is_directory(files.documentsDirectory()));
}

TEST_F(FilesFixture, ResourceDirectoryIsReadOnly) {
    fs::create_directories(files.resourceDirectory() / "config");
    // The static call takes a full path and knows no Directory, so it can place a file where
    // writeText and remove must refuse to act.
    ASSERT_TRUE(Files::writeFileAtomic(files.resourceDirectory() / "config" / "c.json", "[1,2]"));
    EXPECT_EQ(files.readJson("config/c.json", Directory::Resource), nlohmann::json::array({1, 2}));
    EXPECT_FALSE(files.writeText("config/c.json", "[]", Directory::Resource));
    EXPECT_FALSE(files.remove("config/c.json", Directory::Resource));
    EXPECT_EQ(files.readText("config/c.json", Directory::Resource), "[1,2]");
    std::string error;
    EXPECT_FALSE(files.readText("config/missing.json", Directory::Resource, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
