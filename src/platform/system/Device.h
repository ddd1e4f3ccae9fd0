#pragma once
// Facts about the machine the client runs on, and the small device services: URL opening, the
// application icon badge, the screen-awake flag and the exit request.
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

struct DeviceSettings {
    std::filesystem::path dataRoot;   // the device identifier is kept here
    std::string locale;               // "de_DE"; empty: from LC_ALL, LC_MESSAGES or LANG
    std::string targetStore = "none"; // the build's target store
    std::string model = "desktop";
    bool simulator = true;            // the desktop build runs as the simulator
    // Physical display size in inches; unset: asked from SDL's video subsystem when it runs.
    std::optional<double> displayWidthInches, displayHeightInches;
    // Hand opened URLs to the desktop's opener (xdg-open) when a display is there.
    bool launchUrls = false;
};

struct PhysicalDisplaySize {
    double widthInches = 0;
    double heightInches = 0;
};

class Device {
public:
    explicit Device(DeviceSettings settings = {});
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    std::string platformName() const { return "linux"; }
    const std::string& model() const { return settings_.model; }
    std::string architecture() const;  // the machine's hardware name ("x86_64")
    std::string deviceType() const { return "desktop"; }
    std::string environment() const { return settings_.simulator ? "simulator" : "device"; }
    bool isSimulator() const { return settings_.simulator; }
    const std::string& locale() const { return locale_; }    // "de_DE"
    // Whether the locale came from the settings (the command line) rather than the environment.
    bool localeGiven() const { return !settings_.locale.empty(); }
    const std::string& language() const { return language_; }  // "de"
    const std::string& country() const { return country_; }    // "DE"; empty when the locale has none
    const std::string& targetStore() const { return settings_.targetStore; }
    std::optional<PhysicalDisplaySize> physicalDisplaySize() const;

    // A random id made on first use and kept in the data root, so it stays the same across runs.
    const std::string& deviceIdentifier();

    // Opens http, https and mailto URLs; any other scheme is refused (false). Every accepted URL
    // is recorded; with `launchUrls` and a display it goes to xdg-open as a single argument.
    bool openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    void setIconBadge(int number) { iconBadge_ = number; }
    int iconBadge() const { return iconBadge_; }

    void setScreenAwake(bool awake);
    bool screenAwake() const { return screenAwake_; }

    // Asks the runtime to quit after the current frame.
    void requestExit();

    // Splits a locale name ("de_DE.UTF-8@euro") into language and country.
    static void parseLocale(const std::string& name, std::string& language, std::string& country);
    static bool isOpenableUrl(const std::string& url);

private:
    void reapChildren();

    DeviceSettings settings_;
    std::string locale_, language_, country_;
    std::string deviceIdentifier_;
    std::vector<std::string> openedUrls_;
    std::vector<pid_t> children_;
    int iconBadge_ = 0;
    bool screenAwake_ = false;
};

}  // namespace platform
