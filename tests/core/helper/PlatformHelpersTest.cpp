/*
 * Checks how raw device facts become the names the client uses, and how resource files are read.
 * The device functions take a plain facts structure, so a table can stand for many devices on one
 * machine; a separate case fills the facts from a real device object. The file cases work in a
 * temporary directory that is created before each test and deleted after it, and they watch the
 * reports written for failed reads.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "../RuntimeFixture.h"
#include "core/helper/deviceHelper.h"
#include "core/helper/ioHelper.h"

namespace {

namespace dev = core::helper::deviceHelper;
using dev::DeviceFacts;

TEST(DeviceHelper, FactsAsTheClientNamesThem) {
    struct Case {
        const char* name;
        DeviceFacts facts;
        std::string locale, deviceName, deviceType, country;
        std::optional<std::string> platform;
    };
    // The two sizes sit on either side of the tablet limit: on Android 5.9 still counts as a phone
    // and 6.0 already as a tablet.
    const platform::PhysicalDisplaySize small{5.9, 3.5}, large{6.0, 3.5};
    // The simulator row ignores the given name, locale and country and expects fixed values. The
    // Windows row replaces only the locale: it_IT gives "us", while the country still comes out as
    // "it".
    const Case cases[] = {
        {"simulator", {"simulator", "linux", "desktop", "x86_64", "fr_CA", "CA", {}}, "us", "iPad", "simulator", "de", "iOS"},
        {"iPad", {"device", "ios", "iPad", "iPad8,1", "de_DE", "DE", {}}, "de", "iPad", "tablet", "de", "iOS"},
        {"iPhone", {"device", "ios", "iPhone", "iPhone12,1", "en_GB", "GB", {}}, "en", "iPhone", "phone", "gb", "iOS"},
        {"Android 5.9 inch", {"device", "android", "Pixel", "arm64", "pl_PL", "PL", small}, "pl", "Pixel", "phone", "pl", "android"},
        {"Android 6.0 inch", {"device", "android", "Tab", "arm64", "pl_PL", "PL", large}, "pl", "Tab", "tablet", "pl", "android"},
        {"Windows desktop", {"device", "win32", "PC", "x86_64", "it_IT", "IT", {}}, "us", "PC", "device", "it", "Windows"},
        {"macOS desktop", {"device", "macos", "Mac", "arm64", "es_ES", "ES", {}}, "es", "Mac", "device", "es", "OSX"},
        {"other desktop", {"device", "linux", "desktop", "x86_64", "nl_NL", "NL", {}}, "nl", "desktop", "device", "nl", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dev::getLocale(c.facts), c.locale);
        EXPECT_EQ(dev::getDeviceName(c.facts), c.deviceName);
        EXPECT_EQ(dev::getDeviceType(c.facts), c.deviceType);
        EXPECT_EQ(dev::getCountry(c.facts), c.country);
        EXPECT_EQ(dev::getPlatform(c.facts), c.platform);
        EXPECT_EQ(dev::isTablet(c.facts), c.deviceType == "tablet");
    }
    // The iPad gives its model identifier, but the Android device gives its plain name and not
    // "arm64".
    EXPECT_EQ(dev::getDeviceNameExtended(cases[1].facts), "iPad8,1");
    EXPECT_EQ(dev::getDeviceNameExtended(cases[3].facts), "Pixel");
}

TEST(DeviceHelper, ReadsTheRealDevice) {
    platform::DeviceSettings s;
    s.dataRoot = std::filesystem::temp_directory_path() / "orv-h6-device";
    // The encoding suffix must not leak into the results: language and country are cut out as "fr"
    // and "ca".
    s.locale = "fr_CA.UTF-8";
    s.simulator = false;
    s.model = "desktop";
    platform::Device device(s);
    auto facts = dev::factsOf(device);
    EXPECT_EQ(dev::getLocale(facts), "fr");
    EXPECT_EQ(dev::getCountry(facts), "ca");
    EXPECT_EQ(dev::getDeviceType(facts), "device");
    EXPECT_FALSE(dev::isSimulator(facts));
}

class IoHelperTest : public coretest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files.
        root = std::filesystem::temp_directory_path() / ("orv-h6-io-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "res" / "game" / "config");
        std::ofstream(root / "res" / "game" / "config" / "color.json") << "{\"white\":\"FFFFFF\"}";
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        RuntimeTest::TearDown();
    }
    std::filesystem::path root;
};

TEST_F(IoHelperTest, ReadsWholeFilesAndReportsMissingOnes) {
    platform::Files files(root / "res", root / "data");
    EXPECT_EQ(core::helper::ioHelper::readFile(files, "game/config/color.json"), "{\"white\":\"FFFFFF\"}");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(core::helper::ioHelper::readFile(files, "game/config/missing.json"), std::nullopt);
    ASSERT_EQ(reports.size(), 1u);
    // rfind with start position 0 is a prefix test, so the rest of the title is left open; the
    // full path is checked in the content.
    EXPECT_EQ(reports[0].title.rfind("error reading campaign: ", 0), 0u);
    EXPECT_EQ(reports[0].content, (root / "res" / "game" / "config" / "missing.json").string());
    // A path that climbs out of the resource root gives no value and adds a second report, just
    // like a missing file.
    EXPECT_EQ(core::helper::ioHelper::readFile(files, "../outside.json"), std::nullopt);
    EXPECT_EQ(reports.size(), 2u);
}

}  // namespace
