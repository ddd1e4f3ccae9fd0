/*
 * Checks Device through its public calls: splitting locale names, the identifier stored on disk,
 * the filter on URLs to open, and the badge, awake and exit state. Each test builds its Device
 * objects from a DeviceSettings value, leaving unset fields at their defaults. The identifier test
 * makes several Device objects in turn over one temporary data root, so that each stands for a new
 * run of the program. The locale test changes LC_ALL for the whole process and puts it back before
 * checking anything.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/system/Device.h"
#include "platform/system/Files.h"
#include "platform/system/TempDir.h"

using namespace platform;

namespace {

DeviceSettings keptIn(const std::filesystem::path& root) {
    DeviceSettings s;
    s.dataRoot = root;
    return s;
}

TEST(Device, LocaleSplitsIntoLanguageAndCountry) {
    struct Case { std::string name, language, country; };
    // A dash separates like an underscore and the country comes out in capitals, so "pt-br" gives
    // "pt" and "BR". An encoding or an "@" modifier is dropped. The names without a real language
    // ("C", "POSIX", empty) give "en" with no country, while plain "fr" keeps its language.
    const std::vector<Case> cases = {
        {"de_DE.UTF-8", "de", "DE"}, {"en_US", "en", "US"},     {"pt-br", "pt", "BR"}, {"sr_RS@latin", "sr", "RS"},
        {"fr", "fr", ""},            {"C.UTF-8", "en", ""},      {"POSIX", "en", ""},   {"", "en", ""},
    };
    for (const auto& c : cases) {
        std::string language, country;
        Device::parseLocale(c.name, language, country);
        EXPECT_EQ(language, c.language) << c.name;
        EXPECT_EQ(country, c.country) << c.name;
    }
}

TEST(Device, LocaleSettingWinsOverTheEnvironment) {
    const char* lcAll = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the text that getenv pointed to. The pointer itself is
    // used later only to tell an unset variable from an empty one.
    std::string savedLcAll = lcAll ? lcAll : "";
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    DeviceSettings s;
    s.locale = "de_DE";
    Device set(s);
    // Both devices are built while LC_ALL is French and questioned after it is restored, so the
    // locale has to be read during construction.
    Device fromEnv{DeviceSettings{}};
    if (lcAll) ::setenv("LC_ALL", savedLcAll.c_str(), 1);
    else ::unsetenv("LC_ALL");

    EXPECT_EQ(set.language(), "de");
    EXPECT_EQ(set.country(), "DE");
    EXPECT_EQ(set.locale(), "de_DE");
    EXPECT_EQ(fromEnv.language(), "fr");
    EXPECT_EQ(fromEnv.country(), "FR");
    EXPECT_EQ(set.platformName(), "linux");
    EXPECT_EQ(set.deviceType(), "desktop");
    EXPECT_TRUE(set.isSimulator());
}

TEST(Device, IdentifierIsMadeOnceAndKeptInTheDataRoot) {
    testsupport::TempDir root{"orv-device"};
    std::string id;
    {
        // This device is gone before the next one is built, so an equal identifier further down
        // can come only from the data root.
        Device d{keptIn(root.path())};
        id = d.deviceIdentifier();
    }
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(Device{keptIn(root.path())}.deviceIdentifier(), id);

    testsupport::TempDir other{"orv-device"};
    // A second root must give another identifier, which rules out one derived from the machine or
    // the user.
    EXPECT_NE(Device{keptIn(other.path())}.deviceIdentifier(), id);

    // A damaged file is replaced by a new identifier, which then stays.
    ASSERT_TRUE(Files::writeFileAtomic(root.path() / "deviceIdentifier", "garbage\n"));
    std::string fresh = Device{keptIn(root.path())}.deviceIdentifier();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, "garbage");
    // Had the replacement been kept in memory only, this new device would find the damaged file
    // again and make a third identifier.
    EXPECT_EQ(Device{keptIn(root.path())}.deviceIdentifier(), fresh);
}

TEST(Device, OnlyWebAndMailUrlsAreOpened) {
    struct Case { std::string url; bool opened; };
    const std::vector<Case> cases = {
        {"https://example.org/legal?lang=de", true}, {"http://127.0.0.1:8180/", true}, {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:support@example.org", true},        {"file:///etc/passwd", false},     {"javascript:alert(1)", false},
        {"ftp://example.org/", false},               {"https://exa mple.org", false},   {"https://a\nb", false},
        {"--help", false},                           {"https:", false},                 {"https://", false},
        {"", false},                                 {"http:example.org", false},
    };
    Device d{DeviceSettings{}};
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(d.openUrl(c.url), c.opened) << c.url;
        if (c.opened) expected.push_back(c.url);
    }
    // One device serves all the cases, so this list shows that accepted URLs are recorded
    // unchanged and in order, and that refused ones leave no entry.
    EXPECT_EQ(d.openedUrls(), expected);
}

TEST(Device, BadgeAwakeAndExit) {
    Runtime runtime{RuntimeOptions{true, 30}};
    Device d{DeviceSettings{}};
    d.setIconBadge(3);
    EXPECT_EQ(d.iconBadge(), 3);
    d.setScreenAwake(true);
    EXPECT_TRUE(d.screenAwake());
    EXPECT_FALSE(runtime.quitting());
    // The call takes no runtime, yet the local one must start quitting, so a Runtime has to exist
    // by this point.
    d.requestExit();
    EXPECT_TRUE(runtime.quitting());
}

}  // namespace
